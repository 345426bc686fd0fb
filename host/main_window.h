#pragma once

#include "apple_browser_settings.h"
#include "plugins/file_chooser_plugin.h"
#include "web_auth_session.h"

#include <QIcon>
#include <QQuickWindow>

#include <functional>
#include <optional>

class AppleBrowserBridge;
class ChannelRegistry;

// App's entry routine as the host runs it: 0 when App runs in the window, else the exit code.
using AppEntryRoutine = std::function<int(QQuickWindow *window, ChannelRegistry *channels)>;
using PluginRegistrant = std::function<void(ChannelRegistry &channels, QWindow *window)>;

struct MainWindowOptions {
    AppEntryRoutine entry;           // empty: the routine of libApp.so beside the program
    PluginRegistrant keychainPlugin; // empty: the system keychain
    FileChooserPlugin::Chooser fileChooser; // empty: the file-open panel
    std::optional<AppleBrowserSettings> appleBrowserSettings; // none: the build's, checked at set-up
    WebAuthSessionFactory webAuthSessions; // empty: sign-in in the user's browser
};

// The one main window: it hosts App and installs the platform plugins on the host's channels.
class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    static inline const QSize minimumContentSize{960, 640};
    static inline const QSize initialContentSize{1280, 820};

    explicit MainWindow(ChannelRegistry &channels, MainWindowOptions options = {});
    ~MainWindow() override;

    // Checks the host's settings, runs App's entry routine, then gives the window its title, icon,
    // sizes and place, registers the plugins and installs the browser sign-in channel. Returns 0
    // when the window is ready to be shown, otherwise the exit code (start-up stops; nothing is
    // shown).
    int setUp();

    // The browser sign-in channel's name once installed, else empty.
    const QString &appleBrowserChannel() const { return m_appleBrowserChannel; }
    // The browser sign-in in progress, or null.
    WebAuthSession *appleBrowserSession() const;

    // The program's icon, at every size it is drawn in.
    static QIcon programIcon();

    // Where a window of this size stands centred in the available area; a window larger than the
    // area keeps its top-left corner inside it.
    static QPoint centredPosition(const QRect &available, const QSize &size);

    // The routine resolved from libApp.so beside the program; empty (with the reason) on failure.
    static AppEntryRoutine loadAppEntry(QString *error);
    // Runs the preparing routine of libApp.so beside the program, before any window is made.
    static void prepareApp();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void registerPlugins();
    void installAppleBrowserChannel();

    ChannelRegistry &m_channels;
    MainWindowOptions m_options;
    QString m_appleBrowserChannel;
    AppleBrowserSettings m_appleBrowserSettings;
    AppleBrowserBridge *m_appleBrowser = nullptr; // a child of the window
};

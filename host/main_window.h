#pragma once

#include "plugins/file_chooser_plugin.h"

#include <QQuickWindow>

#include <functional>

class ChannelRegistry;

// App's entry routine as the host runs it: 0 when App runs in the window, else the exit code.
using AppEntryRoutine = std::function<int(QQuickWindow *window, ChannelRegistry *channels)>;
using PluginRegistrant = std::function<void(ChannelRegistry &channels, QWindow *window)>;

struct MainWindowOptions {
    AppEntryRoutine entry;           // empty: the routine of libApp.so beside the program
    PluginRegistrant keychainPlugin; // empty: the system keychain
    FileChooserPlugin::Chooser fileChooser; // empty: the file-open panel
};

// The one main window: it hosts App and installs the platform plugins on the host's channels.
class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    static inline const QSize minimumContentSize{960, 640};
    static inline const QSize initialContentSize{1280, 820};

    explicit MainWindow(ChannelRegistry &channels, MainWindowOptions options = {});
    ~MainWindow() override;

    // Runs App's entry routine, then gives the window its title, sizes and place, registers the
    // plugins and installs the browser sign-in channel. Returns 0 when the window is ready to be
    // shown, otherwise the exit code (start-up stops; nothing is shown).
    int setUp();

    // The browser sign-in channel's name once installed, else empty.
    const QString &appleBrowserChannel() const { return m_appleBrowserChannel; }

    // Where a window of this size stands centred in the available area; a window larger than the
    // area keeps its top-left corner inside it.
    static QPoint centredPosition(const QRect &available, const QSize &size);

    // The routine resolved from libApp.so beside the program; empty (with the reason) on failure.
    static AppEntryRoutine loadAppEntry(QString *error);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void registerPlugins();
    void installAppleBrowserChannel();

    ChannelRegistry &m_channels;
    MainWindowOptions m_options;
    QString m_appleBrowserChannel;
};

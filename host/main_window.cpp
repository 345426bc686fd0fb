#include "main_window.h"

#include "apple_browser_bridge.h"
#include "browser_web_auth_session.h"
#include "platform/app_entry.h"
#include "platform/apple_browser_channel.h"
#include "platform/channel_registry.h"
#include "plugins/keychain_plugin.h"
#include "plugins/share_plugin.h"
#include "plugins/sign_in_plugins.h"
#include "plugins/url_launcher_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QIconEngine>
#include <QImageReader>
#include <QLibrary>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <cstdio>

MainWindow::MainWindow(ChannelRegistry &channels, MainWindowOptions options)
    : m_channels(channels), m_options(std::move(options))
{
}

MainWindow::~MainWindow()
{
    // Ends a sign-in in progress while the window it stands over still exists.
    delete m_appleBrowser;
}

namespace {

// libApp.so beside the program, kept loaded for the life of the program.
QLibrary &appLibrary()
{
    static QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libApp.so")));
    return library;
}

} // namespace

AppEntryRoutine MainWindow::loadAppEntry(QString *error)
{
    auto entry = reinterpret_cast<VelmoraAppEntry>(appLibrary().resolve(VELMORA_APP_ENTRY_SYMBOL));
    if (!entry) {
        if (error)
            *error = appLibrary().errorString();
        return {};
    }
    return entry;
}

void MainWindow::prepareApp()
{
    // A library that cannot be loaded is reported by setUp().
    if (auto prepare = reinterpret_cast<VelmoraAppPrepare>(appLibrary().resolve(VELMORA_APP_PREPARE_SYMBOL)))
        prepare(initialContentSize);
}

int MainWindow::setUp()
{
    // Calls that App makes while it starts wait until the plugins below are there to answer them.
    m_channels.holdCalls();

    QString settingsError;
    const std::optional<AppleBrowserSettings> settings =
        m_options.appleBrowserSettings ? m_options.appleBrowserSettings : AppleBrowserSettings::fromBuild(&settingsError);
    if (!settings) {
        std::fprintf(stderr, "%s\n", qPrintable(settingsError));
        m_channels.releaseCalls();
        return 1;
    }
    m_appleBrowserSettings = *settings;

    AppEntryRoutine entry = m_options.entry;
    if (!entry) {
        QString error;
        entry = loadAppEntry(&error);
        if (!entry) {
            std::fprintf(stderr, "Cannot load App: %s\n", qPrintable(error));
            m_channels.releaseCalls();
            return 1;
        }
    }
    if (const int code = entry(this, &m_channels); code != 0) {
        m_channels.releaseCalls();
        return code;
    }

    setTitle(QStringLiteral("Вельмора"));
    setIcon(programIcon());
    setMinimumSize(minimumContentSize);
    resize(initialContentSize);
    if (QScreen *target = screen())
        setPosition(centredPosition(target->availableGeometry(), size()));

    registerPlugins();
    installAppleBrowserChannel();

    m_channels.releaseCalls();
    return 0;
}

void MainWindow::registerPlugins()
{
    FileChooserPlugin::registerWith(m_channels, this, m_options.fileChooser);
    if (m_options.keychainPlugin)
        m_options.keychainPlugin(m_channels, this);
    else
        KeychainPlugin::registerWith(m_channels, this);
    SignInPlugins::registerGoogle(m_channels);
    SharePlugin::registerWith(m_channels, this);
    SignInPlugins::registerApple(m_channels);
    UrlLauncherPlugin::registerWith(m_channels, this);
}

void MainWindow::installAppleBrowserChannel()
{
    m_appleBrowserChannel = AppleBrowserChannel::name;
    m_appleBrowser = new AppleBrowserBridge(m_appleBrowserSettings,
                                            m_options.webAuthSessions ? m_options.webAuthSessions
                                                                      : BrowserWebAuthSession::factory(),
                                            this);
    QPointer<AppleBrowserBridge> bridge = m_appleBrowser;
    m_channels.setHandler(m_appleBrowserChannel, [bridge](const QString &method, const QVariant &arguments, ChannelReply reply) {
        // A call that arrives after the window is gone stays unanswered.
        if (!bridge)
            return;
        bridge->handle(method, arguments, std::move(reply));
    });
}

WebAuthSession *MainWindow::appleBrowserSession() const
{
    return m_appleBrowser ? m_appleBrowser->session() : nullptr;
}

namespace {

// The program's icon, read only when something first draws it: the offscreen and most desktop
// shells never ask before the first frame, and eight pictures up to 512 px are not free.
class ProgramIconEngine final : public QIconEngine {
public:
    static constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> out;
        for (int size : sizes)
            out << QSize(size, size);
        return out;
    }
    QString key() const override { return QStringLiteral("velmora-program-icon"); }
    QIconEngine *clone() const override { return new ProgramIconEngine; }

private:
    const QIcon &icon()
    {
        if (m_icon.isNull()) {
            for (int size : sizes) {
                // Named, so that no other image plugin is asked.
                QImageReader reader(QStringLiteral(":/velmora/icons/%1.png").arg(size), "png");
                m_icon.addPixmap(QPixmap::fromImage(reader.read()));
            }
        }
        return m_icon;
    }

    QIcon m_icon;
};

} // namespace

QIcon MainWindow::programIcon() { return QIcon(new ProgramIconEngine); }

QPoint MainWindow::centredPosition(const QRect &available, const QSize &size)
{
    const int x = available.x() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.y() + std::max(0, (available.height() - size.height()) / 2);
    return {x, y};
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QQuickWindow::resizeEvent(event);
    // The minimum is only a hint to the window manager; a resize that ignores it is undone.
    const QSize minimum = minimumSize();
    const QSize wanted = event->size().expandedTo(minimum);
    if (wanted != event->size())
        resize(wanted);
}

#include "app_delegate.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <future>

#include <cstdio>
#include <cstdlib>

AppDelegate::AppDelegate(MainWindowOptions options, QObject *parent) : QObject(parent), m_options(std::move(options)) {}

AppDelegate::~AppDelegate() = default;

int AppDelegate::run()
{
    QGuiApplication::setQuitOnLastWindowClosed(shouldTerminateAfterLastWindowClosed());
    if (!m_options.entry) {
        // Reading the system's fonts (the font configuration and the list of every face) is
        // independent of App: a worker does it while the library loads and App prepares its
        // engine, whose own worker adds the launch faces once the list is read. The window is made
        // once both are done (the future waits as it goes).
        auto warm = std::async(std::launch::async, [] { QFontDatabase::families(); });
        MainWindow::prepareApp();
    }
    m_window = std::make_unique<MainWindow>(m_channels, m_options);
    if (const int code = m_window->setUp(); code != 0)
        return code;
    // The start-up benchmark's probe: report the first frame on stdout the moment it is shown and
    // end the process there, so that a profile of the run holds the start-up alone. Only the
    // benchmark sets this variable.
    if (qEnvironmentVariableIsSet("VELMORA_PROBE_FIRST_FRAME")) {
        QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, this, [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }, Qt::DirectConnection);
    }
    m_window->show();
    return QGuiApplication::exec();
}

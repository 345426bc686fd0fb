#include "platform/app_entry.h"
#include "platform/channel_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QQuickWindow>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Вельмора"));

    QQuickWindow window;
    window.setTitle(QStringLiteral("Вельмора"));
    window.setMinimumSize(QSize(960, 640));
    window.resize(1280, 820);

    ChannelRegistry channels;

    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libApp.so")));
    auto entry = reinterpret_cast<VelmoraAppEntry>(library.resolve(VELMORA_APP_ENTRY_SYMBOL));
    if (!entry) {
        std::fprintf(stderr, "Cannot load App: %s\n", qPrintable(library.errorString()));
        return 1;
    }
    if (const int code = entry(&window, &channels); code != 0)
        return code;

    if (QScreen *screen = window.screen())
        window.setPosition(screen->availableGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
    // The start-up benchmark's probe: report the first frame on stdout and quit. Only the benchmark
    // sets this variable.
    if (qEnvironmentVariableIsSet("VELMORA_PROBE_FIRST_FRAME")) {
        QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }, Qt::QueuedConnection);
    }
    window.show();
    return app.exec();
}

// The program entry of Вельмора: the application object, then the delegate runs the rest. Started
// by the desktop with a sign-in callback URL, it only hands that URL to the running program.

#include "app_delegate.h"
#include "apple_browser_settings.h"
#include "auth_callback_server.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>

#include <cstdio>
#include <cstring>

namespace {

// The desktop's URL-scheme handler passes the URL as the only argument.
bool isSignInCallback(int argc, char *argv[])
{
    if (argc != 2)
        return false;
    const std::optional<AppleBrowserSettings> settings = AppleBrowserSettings::fromBuild(nullptr);
    return settings && QUrl(QString::fromLocal8Bit(argv[1]), QUrl::StrictMode).scheme() == settings->callbackScheme;
}

int forwardSignInCallback(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The URL carries the sign-in's code: it is never printed.
    if (AuthCallbackServer::forward(QByteArray(argv[1], qsizetype(std::strlen(argv[1])))))
        return 0;
    std::fputs("Вельмора: no sign-in is waiting for this answer\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (isSignInCallback(argc, argv))
        return forwardSignInCallback(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Вельмора"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.20"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setWindowIcon(MainWindow::programIcon());

    // Qt's own dialogs (the file-open panel) speak Russian like the rest of the program.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    AppDelegate delegate;
    return delegate.run();
}

// The program entry of Вельмора: the application object, then the delegate runs the rest.

#include "app_delegate.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Вельмора"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.20"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));

    // Qt's own dialogs (the file-open panel) speak Russian like the rest of the program.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    AppDelegate delegate;
    return delegate.run();
}

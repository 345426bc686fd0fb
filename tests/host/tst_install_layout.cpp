/*
 * Runs the real "cmake --install" once into a temporary prefix, then examines the files it left
 * there. The install happens in initTestCase, which Qt Test runs before the other tests, and if it
 * fails they are skipped. They share nothing but the prefix folder and only read from it. The
 * expected URL scheme comes from the build's own settings, so the desktop entry is checked against
 * the program it was installed with.
 */
#include "apple_browser_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// What "cmake --install" leaves in a prefix: the program, its library, the desktop entry and the
// icon where a desktop looks for them. The test runs beside the programs, in the build folder.
class TestInstallLayout : public QObject {
    Q_OBJECT
    QTemporaryDir m_prefix;

    // Joins the path to the prefix without looking at the disk, so each caller has to check that
    // the file exists.
    QString installed(const QString &path) const { return QDir(m_prefix.path()).filePath(path); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString build = QCoreApplication::applicationDirPath();
        // "cmake --install" needs a configured build tree. The cache file proves that the test
        // sits at its root, and the folder is printed when it does not.
        QVERIFY2(QFileInfo::exists(QDir(build).filePath(QStringLiteral("CMakeCache.txt"))), qPrintable(build));
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        QVERIFY(!cmake.isEmpty());
        QProcess install;
        // Both output streams are merged so that the failure message below also shows what cmake
        // wrote to its error stream.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(cmake, {QStringLiteral("--install"), build, QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    void programAndDesktopEntry()
    {
        const QFileInfo program(installed(QStringLiteral("lib/velmora/Вельмора")));
        QVERIFY(program.isExecutable());
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("lib/velmora/libApp.so"))));

        const QString entry = installed(QStringLiteral("share/applications/velmora.desktop"));
        const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validate.isEmpty(), "desktop-file-validate is missing: run scripts/install-deps");
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, {entry});
        QVERIFY(check.waitForFinished(10000));
        const QByteArray complaints = check.readAll();
        // A clean exit is not enough: a warning or hint printed with exit code 0 fails the test
        // too.
        QVERIFY2(check.exitCode() == 0 && complaints.isEmpty(), complaints.constData());

        // Keys of the main group, read as the desktop reads them (QSettings would strip the quotes).
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QHash<QString, QString> desktop;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        // Each line is cut at its first "=", so a value may contain more of them: "A=b=c" gives
        // key "A" and value "b=c". Blank lines have no "=" and are passed over. A second group
        // header fails the comparison, since its keys would mix with the main ones.
        for (const QString &line : lines) {
            if (line.startsWith(u'['))
                QCOMPARE(line, QStringLiteral("[Desktop Entry]"));
            else if (const qsizetype equals = line.indexOf(u'='); equals > 0)
                desktop.insert(line.left(equals), line.mid(equals + 1));
        }
        QCOMPARE(desktop.value(QStringLiteral("Icon")), QStringLiteral("velmora"));
        // The entry starts the program installed in this prefix, with the URL it is given.
        QCOMPARE(desktop.value(QStringLiteral("Exec")),
                 u'"' + program.absoluteFilePath() + QStringLiteral("\" %u"));
        const QString scheme = AppleBrowserSettings::fromBuild(nullptr)->callbackScheme;
        QCOMPARE(desktop.value(QStringLiteral("MimeType")), QStringLiteral("x-scheme-handler/") + scheme + u';');
    }

    void iconAtEverySize()
    {
        // Both "%1" marks take the same number, so 16 gives the folder "16x16". A missing or
        // unreadable file gives an empty format and fails there.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/velmora.png").arg(size));
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("png"));
            QCOMPARE(reader.size(), QSize(size, size));
        }
        // A vector icon has no fixed pixel size to compare, so being readable is enough.
        QImageReader scalable(installed(QStringLiteral("share/icons/hicolor/scalable/apps/velmora.svg")));
        QVERIFY2(scalable.canRead(), qPrintable(scalable.errorString()));
    }
};

QTEST_MAIN(TestInstallLayout)
#include "tst_install_layout.moc"

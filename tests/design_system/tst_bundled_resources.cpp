#include "design_system/velmora_fonts.h"
#include "presentation_v4/profile_avatar_catalog.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QTextLayout>
#include <QtTest>

namespace {

QImage load(const QString &path)
{
    QImageReader reader(QStringLiteral(":/Velmora/") + path);
    const QImage image = reader.read();
    if (image.isNull())
        qWarning("%s: %s", qPrintable(path), qPrintable(reader.errorString()));
    return image;
}

bool opaqueAt(const QImage &image, double x, double y)
{
    return qAlpha(image.pixel(int(x), int(y))) > 200;
}

} // namespace

class TestBundledResources : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyNamedPictureIsBundled_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("square");
        QTest::newRow("logo") << "assets/production_visuals/v4/velmora_flitbird.png" << true;
        QTest::newRow("empty arena") << "assets/production_visuals/v4/empty_arena_flitbird.png" << false;
        QTest::newRow("home player") << "assets/production_visuals/avatar_home_v3.png" << true;
        for (int k = 1; k <= 5; ++k) {
            const QString path = QStringLiteral("assets/production_visuals/avatar_lobby_%1_v2.png").arg(k);
            QTest::newRow(qPrintable(path)) << path << true;
        }
        for (const ProfileAvatarOption &option : profileAvatarOptions())
            QTest::newRow(qPrintable(option.key)) << option.asset << true;
    }
    void everyNamedPictureIsBundled()
    {
        QFETCH(QString, path);
        QFETCH(bool, square);
        const QImage image = load(path);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 256);
        QCOMPARE(image.width() == image.height(), square);
    }

    // Pictures that are drawn enlarged and cut to a circle: nothing transparent may show.
    void playerPicturesFillTheirSquare()
    {
        QStringList players{QStringLiteral("assets/production_visuals/avatar_home_v3.png")};
        for (int k = 1; k <= 5; ++k)
            players << QStringLiteral("assets/production_visuals/avatar_lobby_%1_v2.png").arg(k);
        for (const QString &path : players) {
            const QImage image = load(path);
            QVERIFY2(opaqueAt(image, 0, 0) && opaqueAt(image, image.width() - 1, image.height() - 1), qPrintable(path));
        }
        for (const ProfileAvatarOption &option : profileAvatarOptions()) {
            const QImage image = load(option.asset);
            QVERIFY2(opaqueAt(image, 2, 2) && opaqueAt(image, image.width() / 2, image.height() - 3), qPrintable(option.key));
        }
    }

    // The mascot's sheet: three square cells; each wing's root sits on its pin, and the body
    // covers the shoulder the wings turn about.
    void mascotSheetLinesUp()
    {
        const QImage sheet = load(QStringLiteral("assets/production_visuals/v4/auth_flitbird_rig.png"));
        QVERIFY(!sheet.isNull());
        QCOMPARE(sheet.width(), 3 * sheet.height());
        const double c = sheet.height();
        QVERIFY(opaqueAt(sheet, 0.6 * c, 0.46 * c));
        QVERIFY(opaqueAt(sheet, c + 0.79 * c, 0.68 * c));
        QVERIFY(opaqueAt(sheet, 2 * c + 0.70 * c, 0.63 * c));
        QVERIFY(!opaqueAt(sheet, c + 2, 2) && !opaqueAt(sheet, 3 * c - 2, c - 2));
    }

    void fontsResolve()
    {
        QVERIFY(registerVelmoraFonts());
        QVERIFY(registerVelmoraFonts()); // once per process, harmless again
        QCOMPARE(QFontInfo(QFont(VelmoraFonts::sans)).family(), QStringLiteral("Inter"));
        QFont black(VelmoraFonts::sans);
        black.setWeight(QFont::Black);
        QCOMPARE(QFontInfo(black).family(), QStringLiteral("Inter"));
        QCOMPARE(QFontInfo(black).weight(), int(QFont::Black));
        QCOMPARE(QFontInfo(QFont(VelmoraFonts::cyrillicFallback)).family(), QStringLiteral("Noto Sans"));
        QVERIFY(QFontMetricsF(QFont(VelmoraFonts::sans)).inFont(QChar(u'Ж')));
    }

    // Icons are named by ligature: the name shapes to a single glyph.
    void iconNamesShapeToOneGlyph()
    {
        QVERIFY(registerVelmoraFonts());
        QFont icons(VelmoraFonts::icons);
        icons.setPixelSize(24);
        QCOMPARE(QFontInfo(icons).family(), VelmoraFonts::icons);
        QTextLayout layout(QStringLiteral("arrow_forward"), icons);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const auto runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().glyphIndexes().size(), 1);
    }
};

QTEST_MAIN(TestBundledResources)
#include "tst_bundled_resources.moc"

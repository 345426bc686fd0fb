#include "design_system/arena_theme.h"
#include "design_system/velmora_fonts.h"
#include "presentation_v4/profile_avatar_catalog.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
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

namespace {

// The faces (family/style, family in lower case) the glyph runs of a laid-out text are drawn with,
// in the order of the text.
QStringList glyphFaces(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    std::sort(runs.begin(), runs.end(), [](const QGlyphRun &a, const QGlyphRun &b) {
        return a.positions().value(0).x() < b.positions().value(0).x();
    });
    QStringList faces;
    for (const QGlyphRun &run : runs) {
        const QString face = run.rawFont().familyName().toLower() + u'/' + run.rawFont().styleName();
        if (!faces.contains(face))
            faces.append(face);
    }
    return faces;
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
        // A theme text laid out before the fonts are registered does not keep a stale match.
        glyphFaces(ArenaTheme::instance()->font(14), QStringLiteral("Aa"));
        QVERIFY(registerVelmoraFonts());
        QVERIFY(registerVelmoraFonts()); // once per process, harmless again
        QCOMPARE(QFontInfo(QFont(VelmoraFonts::sans)).family(), QStringLiteral("Inter"));
        QCOMPARE(QFontInfo(QFont(VelmoraFonts::cyrillicFallback)).family(), QStringLiteral("Noto Sans"));
        QCOMPARE(VelmoraFonts::fallbackChain().first(), VelmoraFonts::cyrillicFallback);
        QCOMPARE(VelmoraFonts::fallbackChain().last(), QStringLiteral("sans-serif"));
    }

    // What the glyphs are drawn with, not what was asked for: each weight on its own Inter face,
    // Latin and Cyrillic alike, through the theme's fonts.
    void themeTextsRenderInInter_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("face");
        QTest::newRow("400") << 400 << "Regular";
        QTest::newRow("500") << 500 << "Medium";
        QTest::newRow("600") << 600 << "Semi Bold";
        QTest::newRow("700") << 700 << "Bold";
        QTest::newRow("800") << 800 << "Extra Bold";
        QTest::newRow("900") << 900 << "Black";
    }
    void themeTextsRenderInInter()
    {
        QFETCH(int, weight);
        QFETCH(QString, face);
        QVERIFY(registerVelmoraFonts());
        for (const QString &text : {QStringLiteral("Velmora 2048"), QStringLiteral("Вельмора ЖЩЁ")}) {
            const QStringList faces = glyphFaces(ArenaTheme::instance()->font(20, weight), text);
            QCOMPARE(faces, QStringList{QStringLiteral("inter/") + face});
        }
    }

    // Every named style renders in Inter at its own weight; a glyph that Inter lacks comes from
    // Noto Sans, the next family of the chain.
    void namedStylesAndTheFallback()
    {
        QVERIFY(registerVelmoraFonts());
        const ArenaThemeData theme = arenaTheme(false);
        const QHash<int, QString> faces{{400, QStringLiteral("Regular")}, {700, QStringLiteral("Bold")},
                                       {800, QStringLiteral("Extra Bold")}, {900, QStringLiteral("Black")}};
        for (const ArenaTextStyle *style : {&theme.displayLarge, &theme.headlineLarge, &theme.headlineMedium,
                                            &theme.titleLarge, &theme.titleMedium, &theme.bodyMedium}) {
            const QStringList shown = glyphFaces(style->font(), QStringLiteral("Турнир 1"));
            QCOMPARE(shown, QStringList{QStringLiteral("inter/") + faces.value(style->weight)});
        }
        // U+0500 (Komi De) is in Noto Sans, not in Inter.
        const QStringList mixed = glyphFaces(theme.bodyMedium.font(), QStringLiteral("Ж") + QChar(0x0500));
        QCOMPARE(mixed, QStringList({QStringLiteral("inter/Regular"), QStringLiteral("noto sans/Regular")}));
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

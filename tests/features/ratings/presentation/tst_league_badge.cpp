// League names and badge pictures: the tables, and the badge view with its picture or fallback.
#include "features/ratings/presentation/league_badge.h"
#include "qml_harness.h"

#include <QtTest>

using OptionalText = std::optional<QString>;
// Needed for the optional columns of badgeAsset_data, where an absent key and an empty key are
// separate inputs.
Q_DECLARE_METATYPE(OptionalText)

class TestLeagueBadge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("children") << QVariant("children") << "Детская лига" << "ДЛ";
        QTest::newRow("young adult") << QVariant("young_adult") << "Молодёжная лига" << "МЛ";
        QTest::newRow("premier a") << QVariant("premier_a") << "Премьер-лига «А»" << "ПЛ-А";
        QTest::newRow("premier b") << QVariant("premier_b") << "Премьер-лига «Б»" << "ПЛ-Б";
        QTest::newRow("super") << QVariant("super") << "Суперлига" << "Супер";
        QTest::newRow("masters") << QVariant("masters") << "Лига мастеров" << "ЛМ";
        // The lookup is case sensitive: "PREMIER_A" misses "premier_a", gets the general name, and
        // its short name is the code itself.
        QTest::newRow("upper case") << QVariant("PREMIER_A") << "Лига" << "PREMIER_A";
        QTest::newRow("unknown") << QVariant("platinum") << "Лига" << "platinum";
        // An invalid QVariant and a number both give the general name. Their shortName column is a
        // filler, because names() skips that comparison for them.
        QTest::newRow("absent") << QVariant() << "Лига" << "";
        QTest::newRow("a number") << QVariant(3) << "Лига" << "";
    }
    void names()
    {
        QFETCH(QVariant, code);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QCOMPARE(publicLeagueName(code), name);
        // shortLeagueName takes a QString, so it is tried just with codes that really are strings;
        // a number would otherwise be converted to "3" and checked as a code.
        if (code.typeId() == QMetaType::QString)
            QCOMPARE(shortLeagueName(code.toString()), shortName);
    }

    void badgeAsset_data()
    {
        QTest::addColumn<OptionalText>("badgeKey");
        QTest::addColumn<QString>("code");
        QTest::addColumn<OptionalText>("path");
        // Builds the expected path from a tier, for example "gold" gives
        // "assets/league_badges/gold.png".
        const auto path = [](const char *tier) {
            return OptionalText(QStringLiteral("assets/league_badges/") + QLatin1String(tier) + QStringLiteral(".png"));
        };
        // The key wins over the code: "school" alone would lead to bronze, as the row with the
        // platinum key shows.
        QTest::newRow("league-gold") << OptionalText("league-gold") << "school" << path("gold");
        // Surrounding white space, line breaks included, is trimmed, and the "league-" prefix may
        // be missing.
        QTest::newRow("gold with spaces") << OptionalText("  gold \n") << "" << path("gold");
        // The prefix counts at the start alone. "top-league-elite" is therefore not a tier, and
        // with an empty code nothing is left to try.
        QTest::newRow("prefix in the middle") << OptionalText("top-league-elite") << "" << OptionalText();
        // A key that names no tier does not end the search; the code is tried next, and "school"
        // maps to bronze.
        QTest::newRow("key not a tier, code in the table") << OptionalText("platinum") << "school" << path("bronze");
        // The code may itself be a tier name, here used as it stands; the next three rows go
        // through the league table instead.
        QTest::newRow("no key, code is a tier") << OptionalText() << "diamond" << path("diamond");
        QTest::newRow("no key, premier a") << OptionalText() << "premier_a" << path("diamond");
        QTest::newRow("no key, masters") << OptionalText() << "masters" << path("legendary");
        QTest::newRow("no key, children") << OptionalText() << "children" << path("novice");
        QTest::newRow("no key, code outside the table") << OptionalText() << "platinum" << OptionalText();
        QTest::newRow("empty key and code") << OptionalText("") << "" << OptionalText();
    }
    void badgeAsset()
    {
        QFETCH(OptionalText, badgeKey);
        QFETCH(QString, code);
        QFETCH(OptionalText, path);
        QCOMPARE(leagueBadgeAsset(badgeKey, code), path);
    }

    // Every tier's picture is bundled and drawn; a code without a tier draws the octagon.
    void badgesDrawPictureOrFallback()
    {
        // The width must hold the first row: seven tiers and the plain badge take 8 × 84 plus 7
        // gaps of 12, which is 756, and the left offset of 16 makes 772.
        QmlHarness harness(QSize(820, 200));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "R4Background {\n"
            "  Row { x: 16; y: 16; spacing: 12\n"
            "    Repeater { model: Leagues.badgeTiers; LeagueBadge { objectName: 'badge_' + modelData; badgeKey: 'league-' + modelData; size: 84 } }\n"
            "    LeagueBadge { objectName: 'badge_none'; code: 'platinum'; size: 84 }\n"
            "  }\n"
            "  Row { x: 16; y: 116; spacing: 12\n"
            "    LeagueBadge { code: 'school'; size: 44 }\n"
            "    LeagueBadge { code: 'school'; size: 52 }\n"
            "    LeagueBadge { code: 'school'; size: 60 }\n"
            "    LeagueBadge { code: 'unknown'; size: 52 }\n"
            "  }\n"
            "}\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        harness.settle();
        // The tiers are written out here instead of read from Leagues.badgeTiers, so one dropped
        // from that list leaves its badge unfound and fails the test.
        for (const QString &tier : QStringList{"novice", "bronze", "silver", "gold", "elite", "diamond", "legendary"}) {
            QQuickItem *badge = harness.findInScene(QStringLiteral("badge_") + tier);
            QVERIFY2(badge && badge->property("showsPicture").toBool(), qPrintable(tier));
            QQuickItem *picture = badge->findChild<QQuickItem *>(QStringLiteral("leagueBadgePicture"));
            // showsPicture is read once, but the image status is waited for, because the picture
            // may become ready later than the badge.
            QVERIFY(QmlHarness::waitFor([&] { return picture->property("status").toInt() == 1; })); // Image.Ready
        }
        // "platinum" has no entry in the tier table, so this badge has no picture to ask for at
        // all.
        QQuickItem *none = harness.find(QStringLiteral("badge_none"));
        QVERIFY(!none->property("showsPicture").toBool());
        QQuickItem *fallback = none->findChild<QQuickItem *>(QStringLiteral("leagueBadgeFallback"));
        QVERIFY(fallback->isVisible());
        // The QRgb constructor of QColor ignores the alpha byte and makes the colour opaque, so
        // the fallback must be fully opaque too.
        QCOMPARE(fallback->property("color").value<QColor>(), QColor(0xFF00F0FF));
        QCOMPARE(fallback->width(), 84.0);
        harness.screenshot(QStringLiteral("league-badges"));
    }

    // A picture that cannot be loaded falls back to the octagon.
    void missingPictureFallsBack()
    {
        QmlHarness harness(QSize(120, 120));
        QQuickItem *root = harness.loadText("import QtQuick\nimport Velmora\nLeagueBadge { size: 52; code: 'school' }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QQuickItem *picture = root->findChild<QQuickItem *>(QStringLiteral("leagueBadgePicture"));
        // Swaps in a file that does not exist after the badge was built with a valid code, so the
        // fallback here comes from the load error and not from a missing tier.
        picture->setProperty("source", QUrl(QStringLiteral("qrc:/Velmora/assets/league_badges/missing.png")));
        // The failure is waited for, since the status of an image need not change at the moment
        // its source is set.
        QVERIFY(QmlHarness::waitFor([&] { return !root->property("showsPicture").toBool(); }));
        QVERIFY(root->findChild<QQuickItem *>(QStringLiteral("leagueBadgeFallback"))->isVisible());
    }
};

QTEST_MAIN(TestLeagueBadge)
#include "tst_league_badge.moc"

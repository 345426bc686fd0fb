// The game modes' titles and banners, and the banner as the live game page loads it.
#include "features/gameplay/presentation/game_presentation_registry.h"
#include "qml_harness.h"

#include <QtTest>

// Checks which title and banner a module id leads to, first by calling the registry from C++ and
// then from QML. The table rows feed resolve(), which compares the title and the banner flag of
// each. bannerLoadsFromQml() takes the id that has a banner and lets a Loader build it, since the
// colour and the text can be read only from a live item.
class TestGamePresentationRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolve_data()
    {
        // The id is a QVariant rather than a QString so that a row can hold an invalid value or a
        // number.
        QTest::addColumn<QVariant>("moduleId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("banner");
        QTest::newRow("quick choice") << QVariant(QStringLiteral("quick-choice")) << "Быстрый выбор" << true;
        QTest::newRow("marathon") << QVariant(QStringLiteral("erudit-marathon")) << "Dozura-лото (марафон)" << false;
        // Ids match by their exact text: another letter case or a leading space is enough to fall
        // back to the general title without a banner, just as an empty, absent or non-text id
        // does.
        QTest::newRow("other case") << QVariant(QStringLiteral("Quick-Choice")) << "Игровой турнир" << false;
        QTest::newRow("padded") << QVariant(QStringLiteral(" quick-choice")) << "Игровой турнир" << false;
        QTest::newRow("empty") << QVariant(QString()) << "Игровой турнир" << false;
        QTest::newRow("absent") << QVariant() << "Игровой турнир" << false;
        QTest::newRow("not a text") << QVariant(7) << "Игровой турнир" << false;
    }
    void resolve()
    {
        QFETCH(QVariant, moduleId);
        QFETCH(QString, title);
        QFETCH(bool, banner);
        const GamePresentation presentation = GamePresentationRegistry::create(nullptr, nullptr)->resolve(moduleId);
        QCOMPARE(presentation.title, title);
        QCOMPARE(presentation.hasBanner(), banner);
    }

    // What the live game page does: resolve in QML and load the banner when there is one.
    void bannerLoadsFromQml()
    {
        QmlHarness harness(QSize(520, 120));
        // With x at 16 and a width of 488 the banner leaves 16 on the right of the 520 wide
        // window.
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "R4Background {\n"
            "  property var presentation: GamePresentationRegistry.resolve('quick-choice')\n"
            "  property string title: presentation.title\n"
            "  Loader { objectName: 'banner'; x: 16; y: 16; width: 488; active: parent.presentation.hasBanner;"
            " source: parent.presentation.banner }\n"
            "}\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QCOMPARE(root->property("title").toString(), QStringLiteral("Быстрый выбор"));
        // The item exists only once the Loader has built it, so nothing is read from it before
        // this wait.
        QVERIFY(QmlHarness::waitFor([&] { return harness.find(QStringLiteral("consecutiveCorrectBanner")); }));
        QQuickItem *banner = harness.find(QStringLiteral("consecutiveCorrectBanner"));
        // The border is an object of its own, so the colour is read in two steps; the expected
        // value is ARGB with full alpha.
        QCOMPARE(banner->property("border").value<QObject *>()->property("color").value<QColor>(), QColor(0xFF7B61FF));
        QCOMPARE(harness.find(QStringLiteral("consecutiveCorrectBannerText"))->property("text").toString(),
                 QStringLiteral("Бонус за серию правильных ответов активен"));
        harness.settle();
        harness.screenshot(QStringLiteral("game-mode-banner"));
    }
};

QTEST_MAIN(TestGamePresentationRegistry)
#include "tst_game_presentation_registry.moc"

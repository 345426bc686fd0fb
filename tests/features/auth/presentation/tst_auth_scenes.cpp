/*
 * Loads the animated sign-in scenes as QML in a test window and checks them at chosen moments of a
 * hand-driven clock. Small inline pages go through QmlHarness, the C++ timeline and bird objects
 * are then looked up under the page's root, and positions, opacity and completion are compared as
 * the clock is stepped forward. init() installs a fresh clock before a page is loaded, since the
 * animations are timed by it. Picture loading and frames take real time instead, so the tests wait
 * for those with waitFor() or settle().
 */
#include "features/auth/presentation/auth_flitbird.h"
#include "features/auth/presentation/auth_intro_timeline.h"
#include "features/auth/presentation/auth_landing_timeline.h"
#include "features/auth/presentation/auth_reveal_timeline.h"
#include "flitbird_test_pictures.h"
#include "manual_clock.h"
#include "platform/announcer.h"
#include "qml_harness.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QtTest>

namespace {
// Each scene inside a page that counts what it reports.
QByteArray page(const QByteArray &scene)
{
    // The counter sits on the root item, so a handler inside the scene can write dones++ by plain
    // scope lookup and the test reads it back with root()->property("dones").
    return "import QtQuick\nimport Velmora\nItem {\n    property int dones: 0\n" + scene + "\n}\n";
}

// Reduced motion is bound to a root property so that a test can pass it as an initial property. It
// then holds from the first evaluation, before an entrance could start.
const QByteArray kIntro = page(R"(
    property bool initialReducedMotion: false
    AuthIntro { anchors.fill: parent; reducedMotion: initialReducedMotion; onDone: dones++ }
)");

const QByteArray kLanding = page(R"(
    property bool initialReducedMotion: false
    Rectangle { anchors.fill: parent; color: "#101624" }
    AuthBrandLanding { anchors.centerIn: parent; reducedMotion: initialReducedMotion }
)");

// Setting second swaps the Loader from the red 300x200 rectangle to the blue 300x100 one, which
// changes both the content and its height while the same AuthReveal stays in place.
const QByteArray kReveal = page(R"(
    property bool initialReducedMotion: false
    property bool second: false
    AuthReveal {
        id: reveal
        width: 300; height: 200
        reducedMotion: initialReducedMotion
        Loader {
            objectName: "revealContent"
            sourceComponent: second ? b : a
            Component { id: a; Rectangle { width: 300; height: 200; color: "red" } }
            Component { id: b; Rectangle { width: 300; height: 100; color: "blue" } }
        }
    }
)");

// One accessibility event, copied field by field inside the delivery hook, so the test keeps no
// pointer to the event itself.
struct Announcement {
    QAccessible::Event type;
    QObject *object;
    QString text;
};
} // namespace

class TestAuthScenes : public QObject {
    Q_OBJECT
private:
    // Owned by the fixture: made in init() and deleted in cleanup(), so time starts afresh for
    // each test function and data row.
    ManualClock *m_clock = nullptr;

    // Searches the whole tree below the root and gives nullptr for no match as well as for
    // several, so a scene that builds a second bird or timeline fails the caller's check.
    template<typename T>
    static T *findOne(QmlHarness &harness)
    {
        const QList<T *> found = harness.root()->findChildren<T *>();
        return found.size() == 1 ? found.first() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_clock = new ManualClock();
        m_clock->install();
        // Emitting the signal by hand reports an active application to its listeners without
        // depending on the platform to activate a window.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }
    void cleanup()
    {
        delete m_clock;
        m_clock = nullptr;
    }

    // Two widths show that the flight is measured in window widths and not in fixed pixels: it
    // starts at -1280 or -960 and ends at 1280 or 960.
    void introFliesInShowsTheWordmarkAndEndsOnce_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x820") << QSize(1280, 820);
        QTest::newRow("960x640") << QSize(960, 640);
    }
    // Walks one intro through 640, 1600, 2400 and 3700 ms of clock time. The steps are written as
    // differences because advance() adds to the current time.
    void introFliesInShowsTheWordmarkAndEndsOnce()
    {
        QFETCH(QSize, size);
        FlitbirdTestPictures pictures;
        QmlHarness harness(size);
        QVERIFY2(harness.loadText(kIntro), qPrintable(harness.lastErrors()));
        auto *timeline = findOne<AuthIntroTimeline>(harness);
        auto *bird = findOne<AuthFlitbird>(harness);
        QVERIFY(timeline && bird);
        QVERIFY(QmlHarness::waitFor([&] { return timeline->isRunning(); }, 3000));
        QVERIFY(bird->isBeating());
        QCOMPARE(timeline->birdX(), -qreal(size.width())); // waiting one width to the left
        QQuickItem *wordmark = harness.find(QStringLiteral("introWordmark"));
        QVERIFY(wordmark);

        const QString tag = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        m_clock->advance(640);
        harness.settle(20);
        // At 640 ms the bird has covered more than half of its way in: for a width of 1280 it must
        // be between -640 and 0, with the wordmark still hidden.
        QVERIFY(timeline->birdX() < 0 && timeline->birdX() > -size.width() / 2.0);
        QCOMPARE(wordmark->opacity(), 0.0);
        harness.screenshot(QStringLiteral("auth_intro_midflight") + tag);

        m_clock->advance(1600 - 640);
        harness.settle(20);
        QCOMPARE(wordmark->opacity(), 1.0);
        QCOMPARE(timeline->birdX(), 0.0);
        harness.screenshot(QStringLiteral("auth_intro_settled") + tag);

        // The scene holds its settled picture up to 2400 ms, and done must not have been reported
        // yet.
        m_clock->advance(2400 - 1600);
        QCOMPARE(wordmark->opacity(), 1.0);
        QCOMPARE(harness.root()->property("dones").toInt(), 0);

        m_clock->advance(1300);
        harness.settle(20);
        QVERIFY(timeline->isCompleted());
        QCOMPARE(harness.root()->property("dones").toInt(), 1);
        QCOMPARE(wordmark->opacity(), 0.0);
        QCOMPARE(timeline->birdX(), qreal(size.width())); // gone to the right
        // Another second past the end must not report done again.
        m_clock->advance(1000);
        QCOMPARE(harness.root()->property("dones").toInt(), 1);
    }

    // With only the logo available the bird fails to load its sheet, yet the timeline must still
    // start and report done once, or the player would be stuck on the intro.
    void introRunsAndEndsWithoutItsSheet()
    {
        FlitbirdTestPictures pictures(FlitbirdTestPictures::LogoOnly);
        QmlHarness harness;
        QVERIFY2(harness.loadText(kIntro), qPrintable(harness.lastErrors()));
        auto *timeline = findOne<AuthIntroTimeline>(harness);
        QVERIFY(QmlHarness::waitFor([&] { return timeline->isRunning(); }, 3000));
        QVERIFY(findOne<AuthFlitbird>(harness)->hasFailed());
        m_clock->advance(3600);
        QCOMPARE(harness.root()->property("dones").toInt(), 1);
    }

    // The page is built by hand here, not with loadText(), so that both signals are connected
    // before the item enters the window and the order of first frame and done can be recorded.
    void introUnderReducedMotionEndsAfterItsFirstFrameWithoutMoving()
    {
        FlitbirdTestPictures pictures;
        QmlHarness harness;
        QQmlComponent component(&harness.engine());
        component.setData(kIntro, QUrl(QStringLiteral("qrc:/Velmora/test/Intro.qml")));
        // Declared after the harness, so the page is destroyed before the engine and window it
        // uses.
        std::unique_ptr<QObject> root(component.createWithInitialProperties({{"initialReducedMotion", true}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *timeline = root->findChild<AuthIntroTimeline *>();
        auto *bird = root->findChild<AuthFlitbird *>();
        QVERIFY(timeline && bird);
        QStringList order;
        // A threaded render loop emits frameSwapped off the main thread. With this as context the
        // lambda runs in the test's own thread, so the list is not touched from two threads.
        connect(&harness.window(), &QQuickWindow::frameSwapped, this, [&order] { order << "frame"; });
        connect(timeline, &AuthIntroTimeline::done, this, [&order] { order << "done"; });

        auto *item = qobject_cast<QQuickItem *>(root.get());
        // Only now does the item belong to a window and can be drawn, which is why the order list
        // is still empty just below.
        item->setParentItem(harness.window().contentItem());
        item->setSize(harness.window().size());
        QVERIFY(order.isEmpty()); // not before a frame has been shown
        QVERIFY(QmlHarness::waitFor([&] { return order.contains("done"); }, 3000));
        QCOMPARE(order.first(), QStringLiteral("frame"));
        QVERIFY(QmlHarness::waitFor([&] { return bird->isLoaded(); }, 3000));
        // 4000 ms is longer than the whole animated intro, so a timeline that had started by
        // mistake would have moved or reported done a second time by now.
        m_clock->advance(4000);
        harness.settle(50);
        QCOMPARE(order.count("done"), 1);
        QCOMPARE(root->property("dones").toInt(), 1);

        QVERIFY(!timeline->isRunning());
        QCOMPARE(timeline->value(), 0.0);
        QVERIFY(bird->isLoaded());
        QVERIFY(!bird->isBeating());
        QCOMPARE(bird->phase(), 0.0);
    }

    // Follows the brand landing from its start one width to the left, at scale 1.25, to rest at 0
    // and scale 1.0. Both flying and beating must stop once it has arrived.
    void landingComesInOnceThenItsWingsStop()
    {
        FlitbirdTestPictures pictures;
        QmlHarness harness;
        QVERIFY2(harness.loadText(kLanding), qPrintable(harness.lastErrors()));
        auto *landing = findOne<AuthLandingTimeline>(harness);
        auto *bird = findOne<AuthFlitbird>(harness);
        QVERIFY(landing && bird);
        QVERIFY(QmlHarness::waitFor([&] { return landing->isStarted(); }, 3000));
        QCOMPARE(landing->birdX(), -1280.0);
        QCOMPARE(landing->birdScale(), 1.25);
        QVERIFY(bird->isFlying() && bird->isBeating());
        m_clock->advance(550);
        // After 550 ms more than three quarters of the way is done, so the bird is between -320
        // and 0. The next step brings the total to 1110 ms, past the end.
        QVERIFY(landing->birdX() > -1280.0 / 4 && landing->birdX() < 0);
        m_clock->advance(560);
        QVERIFY(landing->isCompleted());
        QCOMPARE(landing->birdX(), 0.0);
        QCOMPARE(landing->birdScale(), 1.0);
        QVERIFY(!bird->isFlying());
        QVERIFY(!bird->isBeating());
        landing->birdReady(); // never a second landing
        QVERIFY(landing->isCompleted() && !bird->isBeating());
        harness.screenshot(QStringLiteral("auth_brand_landing"));
    }

    // Reduced motion gives a landing that is completed without ever being started. It is checked
    // right after loading and again once the sheet has arrived, because the sheet becoming ready
    // is what could set the bird flying.
    void landingUnderReducedMotionStandsAtItsEnd()
    {
        FlitbirdTestPictures pictures;
        QmlHarness harness;
        QVERIFY2(harness.loadText(kLanding, {{"initialReducedMotion", true}}), qPrintable(harness.lastErrors()));
        auto *landing = findOne<AuthLandingTimeline>(harness);
        auto *bird = findOne<AuthFlitbird>(harness);
        QVERIFY(landing->isCompleted());
        QCOMPARE(landing->birdX(), 0.0);
        QCOMPARE(landing->birdRotation(), 0.0);
        QVERIFY(QmlHarness::waitFor([&] { return bird->isLoaded(); }, 3000));
        QVERIFY(!bird->isFlying() && !bird->isBeating());
        QVERIFY(!landing->isStarted());
    }

    void revealFadesInOnceAndNotUnderReducedMotion()
    {
        QmlHarness harness;
        QVERIFY2(harness.loadText(kReveal), qPrintable(harness.lastErrors()));
        auto *entrance = findOne<AuthRevealTimeline>(harness);
        QQuickItem *holder = harness.find(QStringLiteral("revealHolder"));
        QVERIFY(entrance && holder);
        QCOMPARE(holder->opacity(), 0.0);
        QCOMPARE(entrance->offsetY(), 24.0);
        m_clock->advance(544); // ease-out: most of the way after half the time
        // A cubic ease-out is at 1 - 0.5^3 = 0.875 at half time, inside this window, while a
        // linear fade would be at 0.5.
        QVERIFY(holder->opacity() > 0.85 && holder->opacity() < 0.9);
        m_clock->advance(600);
        QCOMPARE(holder->opacity(), 1.0);
        QCOMPARE(entrance->offsetY(), 0.0);
        harness.root()->setProperty("second", true); // other content: no second entrance
        harness.settle();
        m_clock->advance(100);
        QCOMPARE(holder->opacity(), 1.0);

        // A second harness has its own page, so the still variant is at full opacity and offset 0
        // from the start, without the clock being moved.
        QmlHarness still;
        QVERIFY2(still.loadText(kReveal, {{"initialReducedMotion", true}}), qPrintable(still.lastErrors()));
        QQuickItem *stillHolder = still.find(QStringLiteral("revealHolder"));
        QCOMPARE(stillHolder->opacity(), 1.0);
        QCOMPARE(findOne<AuthRevealTimeline>(still)->offsetY(), 0.0);
    }

    void loadingSceneAnnouncesItsMessage()
    {
        FlitbirdTestPictures pictures;
        QList<Announcement> announced;
        // The hook writes into a local list, so it has to be removed before that list goes out of
        // scope. Removing it before the checks also keeps later events out of the expected count
        // of two.
        Announcer::setDeliveryForTesting([&announced](QAccessibleEvent *event, const QString &text) {
            announced.append({event->type(), event->object(), text});
        });
        QmlHarness harness;
        QVERIFY2(harness.loadModuleFile(QStringLiteral("features/auth/presentation/AuthLoadingScene.qml")),
                 qPrintable(harness.lastErrors()));
        QQuickItem *message = harness.find(QStringLiteral("loadingMessage"));
        QVERIFY(message);
        harness.screenshot(QStringLiteral("auth_loading_scene"));
        Announcer::setDeliveryForTesting({});

        const QString text = QStringLiteral("Открываем ваш игровой мир…");
        QCOMPARE(message->property("text").toString(), text);
        // The message is announced twice on the same item with the same text, first as a name
        // change and then as an alert. The order is part of the check.
        QCOMPARE(announced.size(), 2);
        QCOMPARE(announced[0].type, QAccessible::NameChanged);
        QCOMPARE(announced[1].type, QAccessible::Alert);
        for (const Announcement &a : announced) {
            QCOMPARE(a.object, message);
            QCOMPARE(a.text, text);
        }
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(message);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), text);
        auto *logo = harness.find(QStringLiteral("loadingLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->property("status").toInt(), 1); // Image.Ready
    }
};

// The scenes need a window and qGuiApp, so this main creates a GUI application.
QTEST_MAIN(TestAuthScenes)
#include "tst_auth_scenes.moc"

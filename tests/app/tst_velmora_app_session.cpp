// The root with its real session controller: the version check, the sign-in flow, the way into
// the guest journey, sign-in with the player's display settings, and sign-out from deep inside.
#include "../features/auth/auth_fixture.h"
#include "app/navigator.h"
#include "app/velmora_app_state.h"
#include "core/async/run_detached.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "qml_harness.h"

#include <QtTest>

// Drives the real root through one session from start to sign-out. The service is faked and app
// time moves only by hand, so screens are awaited by polling what is visible or how deep the
// navigator is.
class TestVelmoraAppSession : public QObject {
    Q_OBJECT
private:
    // A name that isn't in the scene yet counts as not shown, so a wait can poll for an item
    // before it exists.
    static bool shown(QmlHarness &harness, const char *name)
    {
        QQuickItem *item = harness.findInScene(QString::fromLatin1(name));
        return item && item->isVisible();
    }

private Q_SLOTS:
    void signInAndOutThroughTheRoot()
    {
        ManualClock clock;
        // Installed before the dependencies and the scene are built, so that they start under
        // manual time.
        clock.install();
        TestPlatform platform;
        FakeService service;
        const AppConfig config = configFor(service);
        AppDependencies dependencies(config);
        // The scope is given a pointer to a local object, so it must be set before the root loads
        // and is reset at the end of the test.
        DependenciesScope::instance()->setDependencies(&dependencies);
        service.setAnswer("GET", QStringLiteral("/compatibility"), FakeResponse::json(R"({"status":"COMPATIBLE"})"));
        // The time handed to the token answer is 600,000 ms ahead of the manual clock, far past
        // the 3,700 ms the test advances.
        service.setAnswer("POST", QStringLiteral("/v1/auth/login"),
                          FakeResponse::json(tokenAnswer(QStringLiteral("A1"), QStringLiteral("R1"), clock.nowMs() + 600'000)));
        service.setAnswer("GET", QStringLiteral("/v1/player/profile"),
                          FakeResponse::json(R"({"id":"p1","settings":{"highContrast":true}})"));
        service.setAnswer("POST", QStringLiteral("/v1/auth/logout"), FakeResponse::json("{}"));

        {
            // The inner block destroys the scene while the dependencies and the service it works
            // with still exist; only then is the scope cleared.
            QmlHarness harness;
            QVERIFY2(harness.loadModuleFile(QStringLiteral("app/VelmoraApp.qml")), qPrintable(harness.lastErrors()));
            auto *state = harness.root()->findChild<VelmoraAppState *>();
            QVERIFY(state && state->controller()->auth());

            // Nothing stored: the intro once, then the sign-in card.
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "authIntro"); }));
            QObject *timeline = harness.findInScene(QStringLiteral("authIntro"))->findChild<QObject *>(QStringLiteral("introTimeline"));
            // Manual time moves only once the timeline reports that it is running. The 3000 limits
            // this wait and isn't part of the animation.
            QVERIFY(QmlHarness::waitFor([&] { return timeline->property("running").toBool(); }, 3000));
            clock.advance(3700);
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "authCard"); }));

            QVERIFY(harness.click(harness.findInScene(QStringLiteral("guestButton"))));
            // Depth 2 alone isn't enough: the stack must also have stopped being busy, so the
            // click on the back button doesn't fall into the page change.
            QVERIFY(QmlHarness::waitFor([&] {
                return shown(harness, "guestJourney") && Navigator::instance()->depth() == 2
                    && !Navigator::instance()->stack()->property("busy").toBool();
            }));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("guestBack"))));
            QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 1; }));

            QVERIFY(harness.type(harness.findInScene(QStringLiteral("emailField")), QStringLiteral("kid@example.org")));
            QVERIFY(harness.type(harness.findInScene(QStringLiteral("passwordField")), QStringLiteral("pw")));
            harness.pressKey(Qt::Key_Return);
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "productShell"); }));
            // The shell can be visible before the profile answer has been applied, so the setting
            // gets a wait of its own.
            QVERIFY(QmlHarness::waitFor([&] { return state->preferences()->highContrast(); }));
            // A1 is the first token of the login answer above, which shows that the profile was
            // asked for after sign-in with that answer.
            QCOMPARE(service.requestsTo(QStringLiteral("/v1/player/profile")).first().header("authorization"),
                     QByteArray("Bearer A1"));

            // Two more pages on the root give depth 3, so sign-out has to unwind more than one
            // page to get back to 1.
            for (int i = 0; i < 2; ++i)
                Navigator::instance()->push(QVariant::fromValue(Navigator::Page::GuestJourney));
            QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 3; }));
            // Sign-out is a coroutine and this slot can't await it; it's started detached and its
            // outcome is polled for on the next line.
            runDetached(state->controller()->auth()->logout());
            QVERIFY(QmlHarness::waitFor([&] { return Navigator::instance()->depth() == 1 && shown(harness, "authCard"); }));
            // The display setting belonged to the signed-in player and must go with the session,
            // while the intro must not play a second time.
            QVERIFY(!state->preferences()->highContrast());
            QVERIFY(!shown(harness, "authIntro"));
            QCOMPARE(service.requestsTo(QStringLiteral("/v1/auth/logout")).size(), 1);
        }
        DependenciesScope::instance()->setDependencies(nullptr);
    }
};

QTEST_MAIN(TestVelmoraAppSession)
#include "tst_velmora_app_session.moc"

// The root: the version gate's pages against the fake service, and the answers to the session's
// status changes (preferences restored or reset, the page stack popped after sign-out).
#include "app/app_runtime.h"
#include "app/navigator.h"
#include "app/root_session.h"
#include "app/velmora_app_state.h"
#include "core/config/app_config.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"
#include "design_system/arena_window_media.h"
#include "fake_service.h"
#include "qml_harness.h"

#include <QQuickItem>
#include <QtTest>

#include <optional>

namespace {

using Status = RootSession::Status;

// A session whose status the tests set by hand. The root creates it through the factory installed
// in initTestCase(), and its fixed token is what the profile request must carry.
class FakeSession : public RootSession {
public:
    using RootSession::RootSession;
    Status status() const override { return m_status; }
    QCoro::Task<QString> validAccessToken() override { co_return QStringLiteral("access-1"); }
    // The status is stored before the signal goes out, so a listener that reads status() sees the
    // new value. The signal is sent even when the status is the same, which is how a silent token
    // refresh is imitated.
    void set(Status status)
    {
        m_status = status;
        Q_EMIT changed();
    }

private:
    // Starting in loading makes the first set() to another status a real change for the root.
    Status m_status = Status::loading;
};

// Not owned here: the parent given to the factory owns the session. It is filled in while the root
// loads, so it can be used right after loadRoot(), and cleanup() clears it.
FakeSession *lastSession = nullptr;

// False both for an item that is hidden and for one that does not exist, so a negative check does
// not tell the two apart.
bool visible(QmlHarness &harness, const char *name)
{
    QQuickItem *item = harness.findInScene(QString::fromLatin1(name));
    return item && item->isVisible();
}

// A missing item gives an empty string, which then shows up as a mismatch in the comparison.
QString text(QmlHarness &harness, const char *name)
{
    QQuickItem *item = harness.findInScene(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
}

} // namespace

// Each test gets its own service, configuration and dependencies from init(), then prepares the
// service's answers and only then calls loadRoot(), because the root sends its compatibility
// request as it loads.
class TestVelmoraApp : public QObject {
    Q_OBJECT
private:
    FakeService *m_service = nullptr;
    std::optional<AppConfig> m_config;
    AppDependencies *m_dependencies = nullptr;
    std::unique_ptr<QmlHarness> m_harness;

    // Returns null when the QML does not load; the reasons are then in the harness's lastErrors().
    QQuickItem *loadRoot()
    {
        m_harness = std::make_unique<QmlHarness>(QSize(1280, 820));
        return m_harness->loadModuleFile(QStringLiteral("app/VelmoraApp.qml"));
    }
    // Valid only after loadRoot(), since it looks the state object up in the loaded tree.
    VelmoraAppState *state() const { return m_harness->root()->findChild<VelmoraAppState *>(); }
    ArenaPreferences *preferences() const { return state()->preferences(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The factory is static, so installing it once serves all tests, but it must be in place
        // before the first root is loaded.
        VelmoraAppState::setSessionFactory([](const AppDependencies *, QObject *parent) -> RootSession * {
            lastSession = new FakeSession(parent);
            return lastSession;
        });
    }

    void init()
    {
        m_service = new FakeService(this);
        // The base URL is read from the fake service, so the service has to be created before the
        // configuration, and the configuration before the dependencies built from it.
        m_config = AppConfig::fromValues(QStringLiteral("test"), m_service->baseUrl().toString(),
                                         QStringLiteral("ws://127.0.0.1:1/v1/realtime"));
        m_dependencies = new AppDependencies(*m_config, this);
        DependenciesScope::instance()->setDependencies(m_dependencies);
    }

    void cleanup()
    {
        // The order matters: the QML tree goes first because it uses the dependencies, the scope
        // then lets go of its pointer, and only after that are the dependencies and the service
        // deleted. Deleting them here also takes them off this object's child list, so they are
        // not deleted twice.
        m_harness.reset();
        DependenciesScope::instance()->setDependencies(nullptr);
        delete m_dependencies;
        delete m_service;
        m_config.reset();
        lastSession = nullptr;
    }

    void russianLocaleWithTheToolkitsOwnTexts()
    {
        AppRuntime::installRussianLocale(this);
        QCOMPARE(QLocale().name(), QStringLiteral("ru_RU"));
        // The locale alone would not change this text: it comes from Qt's own catalogue, so the
        // check shows that the toolkit's translations are installed too.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        QCOMPARE(QLocale().toString(QDate(2026, 3, 8), QLocale::ShortFormat), QStringLiteral("08.03.2026"));
    }

    // The rows fall into three outcomes: the sign-in flow, the update page, and the failed-check
    // page. Title and message are left empty for the compatible row because the test compares them
    // only on the version page.
    void versionGatePages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("compatible") << 200 << QByteArray(R"({"status":"COMPATIBLE"})") << "authFlow" << "" << "";
        QTest::newRow("another status") << 200 << QByteArray(R"({"status":"UPGRADE_REQUIRED","minimumSupportedVersion":"1.3.0"})")
                                        << "versionStatePage" << "Требуется обновление"
                                        << "Минимальная поддерживаемая версия: 1.3.0";
        // The status is compared with case, so "compatible" counts as another status and leads to
        // the update page. With no minimum version in the answer, a dash takes its place.
        QTest::newRow("lower-case compatible") << 200 << QByteArray(R"({"status":"compatible"})") << "versionStatePage"
                                               << "Требуется обновление" << "Минимальная поддерживаемая версия: —";
        QTest::newRow("no status, no minimum") << 200 << QByteArray("{}") << "versionStatePage"
                                               << "Требуется обновление" << "Минимальная поддерживаемая версия: —";
        // The body alone would pass the gate; the HTTP status of 500 is what makes the check fail.
        QTest::newRow("server error") << 500 << QByteArray(R"({"status":"COMPATIBLE"})") << "versionStatePage"
                                      << "Не удалось проверить версию" << "Подключитесь к сети и повторите проверку.";
        // Valid JSON, but an array has no status to read, so it is a failed check and not a demand
        // to update.
        QTest::newRow("not an object") << 200 << QByteArray(R"(["COMPATIBLE"])") << "versionStatePage"
                                       << "Не удалось проверить версию" << "Подключитесь к сети и повторите проверку.";
        QTest::newRow("not JSON") << 200 << QByteArray("COMPATIBLE") << "versionStatePage"
                                  << "Не удалось проверить версию" << "Подключитесь к сети и повторите проверку.";
    }

    void versionGatePages()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, page);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The answer is held back so that the launch screen can be observed while the check is
        // still running.
        m_service->enqueue("GET", QStringLiteral("/compatibility"), FakeResponse::held());
        QVERIFY2(loadRoot(), qPrintable(m_harness->lastErrors()));
        QVERIFY(m_service->waitForRequests(1));
        QVERIFY(visible(*m_harness, "launchScreen"));

        const RecordedRequest request = m_service->requests().first();
        QCOMPARE(request.target(), QStringLiteral("/compatibility?appVersion=1.1.20&protocolVersion=1.0.0&platform=windows"));
        QCOMPARE(request.header("x-player-version"), QByteArray("1.1.20"));
        // The check runs before anyone has signed in, so it must not carry a token.
        QVERIFY(!request.hasHeader("authorization"));

        QVERIFY(m_service->release(FakeResponse::json(status, body)));
        QVERIFY(QmlHarness::waitFor([&] { return visible(*m_harness, qPrintable(page)); }));
        QVERIFY(!visible(*m_harness, "launchScreen"));
        // The retry button is expected for a status other than 200 or a body that is not an
        // object. For example, 200 with "{}" gives no button, while 500, or 200 with an array,
        // gives one.
        if (page == QLatin1String("versionStatePage")) {
            QCOMPARE(text(*m_harness, "stateTitle"), title);
            QCOMPARE(text(*m_harness, "stateMessage"), message);
            // Only the failed check offers a retry.
            QCOMPARE(visible(*m_harness, "stateAction"), status != 200 || !body.startsWith('{'));
        }
        // Row names contain spaces, which become hyphens in the picture's name: "server error" is
        // saved as "root-server-error".
        m_harness->screenshot(QStringLiteral("root-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    void unreachableServerShowsTheRetryPage()
    {
        // Relies on nothing listening on port 1 of the local machine, so the request fails without
        // any HTTP answer, unlike the server error row above.
        const AppConfig unreachable = AppConfig::fromValues(QStringLiteral("test"), QStringLiteral("http://127.0.0.1:1"),
                                                            QStringLiteral("ws://127.0.0.1:1/v1/realtime"));
        AppDependencies dependencies(unreachable);
        DependenciesScope::instance()->setDependencies(&dependencies);
        QVERIFY2(loadRoot(), qPrintable(m_harness->lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return visible(*m_harness, "stateAction"); }));
        QCOMPARE(text(*m_harness, "stateTitle"), QStringLiteral("Не удалось проверить версию"));
        // The root has to go before the local dependencies it uses. They die when this function
        // returns, which is earlier than cleanup() would drop the harness.
        m_harness.reset();
    }

    void retryShowsTheLaunchScreenAndAsksAgain()
    {
        m_service->enqueue("GET", QStringLiteral("/compatibility"), FakeResponse::json(503, "{}"));
        // Queued answers are used in order: the first request gets the 503, and the retry is held
        // so that the launch screen stays up long enough to be seen.
        m_service->enqueue("GET", QStringLiteral("/compatibility"), FakeResponse::held());
        QVERIFY2(loadRoot(), qPrintable(m_harness->lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return visible(*m_harness, "stateAction"); }));
        QCOMPARE(text(*m_harness, "stateTitle"), QStringLiteral("Не удалось проверить версию"));

        // The objectName belongs to the outer action item; the part that takes the click is the
        // button inside it.
        QVERIFY(m_harness->click(m_harness->findInScene(QStringLiteral("stateAction"))
                                     ->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(m_service->waitForRequests(2));
        QVERIFY(QmlHarness::waitFor([&] { return visible(*m_harness, "launchScreen"); }));
        QCOMPARE(m_service->requests().at(1).target(), m_service->requests().at(0).target());

        QVERIFY(m_service->release(FakeResponse::json(R"({"status":"COMPATIBLE"})")));
        QVERIFY(QmlHarness::waitFor([&] { return visible(*m_harness, "authFlow"); }));
        // One request for the load and one for the retry: passing the gate must not ask again.
        QCOMPARE(m_service->requests().size(), 2);
    }

    void signInRestoresThePlayersSettings()
    {
        m_service->setAnswer("GET", QStringLiteral("/compatibility"), FakeResponse::json(R"({"status":"COMPATIBLE"})"));
        m_service->setAnswer("GET", QStringLiteral("/v1/player/profile"),
                             FakeResponse::json(R"({"id":"p1","settings":{"reducedMotion":true,"highContrast":true}})"));
        QVERIFY2(loadRoot(), qPrintable(m_harness->lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return visible(*m_harness, "authFlow"); }));

        lastSession->set(Status::signedIn);
        // Both flags come from the same answer, so once the first has changed the second can be
        // checked without another wait.
        QVERIFY(QmlHarness::waitFor([&] { return preferences()->highContrast(); }));
        QVERIFY(preferences()->reducedMotion());
        // The window media singleton has to follow the preference, since it holds its own high
        // contrast flag.
        QVERIFY(ArenaWindowMedia::instance()->highContrast());
        const QList<RecordedRequest> profile = m_service->requestsTo(QStringLiteral("/v1/player/profile"));
        QCOMPARE(profile.size(), 1);
        QCOMPARE(profile.first().header("authorization"), QByteArray("Bearer access-1"));

        // A notice that leaves the status as it was (a silent refresh) does nothing.
        const int generation = state()->generation();
        lastSession->set(Status::signedIn);
        // Gives a wrongly sent request time to reach the service before the count is checked.
        m_harness->settle(50);
        QCOMPARE(state()->generation(), generation);
        QCOMPARE(m_service->requestsTo(QStringLiteral("/v1/player/profile")).size(), 1);

        // Any other status turns both flags off at once.
        lastSession->set(Status::offline);
        QVERIFY(!preferences()->highContrast());
        QVERIFY(!preferences()->reducedMotion());
        QVERIFY(!ArenaWindowMedia::instance()->highContrast());
    }

    void lateProfileAnswerIsDropped()
    {
        m_service->setAnswer("GET", QStringLiteral("/compatibility"), FakeResponse::json(R"({"status":"COMPATIBLE"})"));
        // Holding the profile answer lets the status change while the request is still under way.
        m_service->enqueue("GET", QStringLiteral("/v1/player/profile"), FakeResponse::held());
        QVERIFY2(loadRoot(), qPrintable(m_harness->lastErrors()));
        lastSession->set(Status::signedIn);
        // Without this wait the sign-out could come before the request reached the service, and
        // the answer would not be a late one.
        QVERIFY(QmlHarness::waitFor([&] { return m_service->heldCount() == 1; }));
        lastSession->set(Status::signedOut);
        QVERIFY(m_service->release(FakeResponse::json(R"({"settings":{"highContrast":true}})")));
        // A change that must not happen cannot be waited for, so the test allows a fixed time for
        // the dropped answer to be handled.
        m_harness->settle(200);
        QVERIFY(!preferences()->highContrast());
    }

    void profileWithoutSettingsObjectChangesNothing()
    {
        m_service->setAnswer("GET", QStringLiteral("/compatibility"), FakeResponse::json(R"({"status":"COMPATIBLE"})"));
        // Two answers that must both be ignored: settings that are a string instead of an object,
        // then proper settings that arrive with a 500.
        m_service->enqueue("GET", QStringLiteral("/v1/player/profile"), FakeResponse::json(R"({"settings":"highContrast"})"));
        m_service->enqueue("GET", QStringLiteral("/v1/player/profile"), FakeResponse::json(500, R"({"settings":{"highContrast":true}})"));
        QVERIFY2(loadRoot(), qPrintable(m_harness->lastErrors()));
        // Set by hand before signing in, so the test would notice if the unusable answer reset the
        // flags. Going from loading to signed in does not clear them.
        preferences()->apply(QVariantMap{{"reducedMotion", true}});
        lastSession->set(Status::signedIn);
        // The count covers all requests: the compatibility check is the first and the profile the
        // second, so the next sign-in makes three.
        QVERIFY(m_service->waitForRequests(2));
        m_harness->settle(100);
        QVERIFY(preferences()->reducedMotion());
        // A repeated signedIn would be ignored as no change, so the status has to leave it and
        // return for a second profile request. Leaving it also clears the flag set above.
        lastSession->set(Status::verification);
        lastSession->set(Status::signedIn);
        QVERIFY(m_service->waitForRequests(3));
        m_harness->settle(100);
        QVERIFY(!preferences()->highContrast());
    }

    // Signed out, expired and suspended take the user back to the first page; offline and
    // verification keep the open pages.
    void statusChangesPopAfterTheNextFrame_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("pops");
        QTest::newRow("signed in to signed out") << int(Status::signedIn) << int(Status::signedOut) << true;
        // The session already starts in loading, so setting "from" changes nothing in this row,
        // and the sign-out is the first real change.
        QTest::newRow("loading to signed out") << int(Status::loading) << int(Status::signedOut) << true;
        QTest::newRow("to expired") << int(Status::signedIn) << int(Status::expired) << true;
        QTest::newRow("to suspended") << int(Status::signedIn) << int(Status::suspended) << true;
        QTest::newRow("to offline") << int(Status::signedIn) << int(Status::offline) << false;
        QTest::newRow("to verification") << int(Status::signedOut) << int(Status::verification) << false;
    }

    void statusChangesPopAfterTheNextFrame()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, pops);
        m_service->setAnswer("GET", QStringLiteral("/compatibility"), FakeResponse::json(R"({"status":"COMPATIBLE"})"));
        m_service->setAnswer("GET", QStringLiteral("/v1/player/profile"), FakeResponse::json(R"({"settings":{}})"));
        QVERIFY2(loadRoot(), qPrintable(m_harness->lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return visible(*m_harness, "authFlow"); }));
        lastSession->set(Status(from));
        // Lets the reaction to the first status finish before pages are pushed. In the row that
        // starts signed out, that status schedules a pop of its own, which would otherwise remove
        // the pages pushed below.
        m_harness->settle(50);

        // Three pages over the first make a depth of 4, so a return to the first page (1) differs
        // from a single pop (3).
        for (int i = 0; i < 3; ++i)
            Navigator::instance()->push(QVariant::fromValue(Navigator::Page::GuestJourney));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 4; }));
        // The profile's settings are empty, so the flag is raised by hand; otherwise the reset
        // checked below would have nothing to clear.
        preferences()->apply(QVariantMap{{"highContrast", true}});

        lastSession->set(Status(to));
        QVERIFY(!preferences()->highContrast()); // reset at once
        QCOMPARE(Navigator::instance()->depth(), 4); // the pop waits for the next frame
        // Long enough for the next frame to come, and for a wrong pop to show in the rows that
        // must keep their pages.
        m_harness->settle(300);
        QCOMPARE(Navigator::instance()->depth(), pops ? 1 : 4);
        if (pops)
            QVERIFY(visible(*m_harness, "authFlow"));
    }

    void aLaterChangeCancelsThePendingPop()
    {
        m_service->setAnswer("GET", QStringLiteral("/compatibility"), FakeResponse::json(R"({"status":"COMPATIBLE"})"));
        m_service->setAnswer("GET", QStringLiteral("/v1/player/profile"), FakeResponse::json(R"({"settings":{}})"));
        QVERIFY2(loadRoot(), qPrintable(m_harness->lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return visible(*m_harness, "authFlow"); }));
        Navigator::instance()->push(QVariant::fromValue(Navigator::Page::GuestJourney));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 2; }));
        // The two changes follow each other without returning to the event loop, so no frame can
        // come between them. The sign-out schedules a pop and the sign-in must cancel it: the
        // depth stays 2, where a pop that still ran would leave 1.
        lastSession->set(Status::signedOut);
        lastSession->set(Status::signedIn); // before the frame is drawn
        m_harness->settle(300);
        QCOMPARE(Navigator::instance()->depth(), 2);
    }
};

QTEST_MAIN(TestVelmoraApp)
#include "tst_velmora_app.moc"

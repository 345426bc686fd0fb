// The guest journey against the fake services: the public catalogue, the enrolment form (a new
// guest, a stored one, the refusals), the guest lobby's polls on the manual clock and the hand-over
// to the live game with the guest's session.

#include "../../auth/auth_fixture.h"
#include "app/navigator.h"
#include "core/di/app_dependencies.h"
#include "fake_realtime_service.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "qml_harness.h"
#include "task_wait.h"

#include "features/auth/application/auth_controller.h"
#include "features/gameplay/presentation/live_game_screen_state.h"
#include "features/guest/application/guest_session_controller.h"
#include "features/guest/presentation/guest_catalog_model.h"
#include "features/guest/presentation/guest_enrollment_state.h"
#include "features/guest/presentation/guest_journey_state.h"
#include "features/guest/presentation/guest_lobby_state.h"
#include "platform/keychain_channel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QtTest>

namespace {

// An id that must be percent-encoded in a path.
const QString id = QStringLiteral("cup/7");
const QString catalogPath = QStringLiteral("/v1/player/tournaments");
const QString sessionPath = QStringLiteral("/v1/guest/session");
const QString recoverPath = QStringLiteral("/v1/guest/session/recover");
// The slash of the id is encoded here, and recorded requests are compared in this encoded form.
// The keychain key, by contrast, holds the id as it is.
const QString enrollPath = QStringLiteral("/v1/guest/tournaments/cup%2F7/enroll");
const QString lobbyPath = QStringLiteral("/v1/player/tournaments/cup%2F7/lobby");
const QString activePath = QStringLiteral("/v1/player/realtime/active");
const QString statePath = QStringLiteral("/v1/player/game-runtime/sessions/s1");
const QString resultPath = QStringLiteral("/v1/guest/tournaments/cup%2F7/result");

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// The answer to the active-game request while a game runs. The same object is later compared with
// what the live game is launched with, so the lobby must pass it on whole.
QJsonObject game(const QString &tournamentId, const QString &sessionId = QStringLiteral("s1"))
{
    return {{"active", true}, {"tournamentId", tournamentId}, {"sessionId", sessionId},
            {"streams", QJsonArray{"game:" + sessionId}}, {"moduleId", "quick-choice"}};
}

} // namespace

// The guest page over a first page that stands for the sign-in card, with the manual clock.
struct GuestFixture {
    // The order of these members matters. They are built from top to bottom: the configuration
    // reads the addresses of both services, and the controller takes the configuration. They are
    // destroyed in reverse, so the services outlive whatever still talks to them.
    ManualClock clock;
    TestPlatform platform;
    FakeService http;
    FakeRealtimeService realtime;
    AppConfig config = AppConfig::fromValues(QStringLiteral("test"), http.baseUrl().toString(), realtime.url().toString());
    AuthController controller{std::make_shared<AuthApi>(config), SecureSessionStore()};
    std::unique_ptr<QmlHarness> harness;

    // Lays down the answers of a journey that succeeds: two tournaments, a new guest, an accepted
    // enrolment, a lobby and no running game. They stand until replaced with setAnswer, while
    // enqueue puts an answer in front of them for a single request. A test therefore scripts only
    // what differs.
    GuestFixture()
    {
        clock.install();
        // The second tournament has no title and a start that is not a date, so the fallback texts
        // are exercised too.
        serveCatalogue({{"tournaments", QJsonArray{QJsonObject{{"tournamentId", id},
                                                               {"title", "Кубок эрудитов"},
                                                               {"startAt", "2026-03-05T06:07:00Z"}},
                                                   QJsonObject{{"tournamentId", "t2"}, {"startAt", "скоро"}}}}});
        http.setAnswer("POST", sessionPath, session("g1", true));
        http.setAnswer("POST", enrollPath, FakeResponse::json(R"({"status":"REGISTERED"})"));
        http.setAnswer("GET", lobbyPath, FakeResponse::json(json({{"title", "Кубок эрудитов"}, {"participantCount", 12}})));
        http.setAnswer("GET", activePath, FakeResponse::json(R"({"active":false})"));
        harness = std::make_unique<QmlHarness>();
        // The sign-in page is the bottom of the stack, at depth 1. The journey is then at 2, and
        // the form, the lobby or the live game at 3.
        harness->loadPageStack(QStringLiteral("authCard"));
    }

    ~GuestFixture()
    {
        // The pages go first, while the clock and the services they use still exist. Only then is
        // the global clock pointer cleared, ahead of the clock object itself.
        harness.reset();
        Clock::setCurrent(nullptr);
    }

    // A guest session answer; the token lapses an hour after the manual clock's start.
    FakeResponse session(const QByteArray &token, bool withSecret) const
    {
        QJsonObject answer{{"accessToken", QString::fromLatin1(token)}, {"expiresAt", "2026-01-01T01:00:00Z"}};
        if (withSecret)
            answer.insert("recoverySecret", "sec-1");
        return FakeResponse::json(json(answer));
    }

    // The catalogue is requested when the journey opens, so a changed one has to be in place
    // before that.
    void serveCatalogue(const QJsonObject &catalogue) { http.setAnswer("GET", catalogPath, FakeResponse::json(json(catalogue))); }

    // Opens the journey as the sign-in card would, handing it the fixture's own auth controller.
    // The page only borrows that pointer, so it must be gone before the fixture is.
    QQuickItem *openJourney()
    {
        return Navigator::instance()->push(QVariant::fromValue(Navigator::Page::GuestJourney),
                                           {{QStringLiteral("controller"), QVariant::fromValue(&controller)}});
    }

    // Looks the page up by name rather than taking the top one, so it also works while the lobby
    // or the live game covers the journey.
    GuestJourneyState *journey() const
    {
        QQuickItem *page = item("guestJourney");
        return page ? page->findChild<GuestJourneyState *>() : nullptr;
    }

    // The form of the first tournament, opened from its card.
    GuestEnrollmentState *openForm()
    {
        // Each step waits for its page, and any step that fails gives null, which the caller's
        // check of the form then reports.
        if (!openJourney() || !QmlHarness::waitFor([&] { return shows("guestTournament_0"); }))
            return nullptr;
        if (!harness->click(item("guestTournament_0")) || !QmlHarness::waitFor([&] { return topName() == "guestEnrollment"; }))
            return nullptr;
        return top()->findChild<GuestEnrollmentState *>();
    }

    // Clicks the real button inside the join item. True means only that the click was delivered,
    // not that the form acted on it: a busy form ignores it. The form has to be on screen, since
    // the item is used without a null check.
    bool join() { return harness->click(item("guestJoin")->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))); }

    QQuickItem *top() const { return qvariant_cast<QQuickItem *>(harness->root()->property("currentItem")); }
    QString topName() const { return top() ? top()->objectName() : QString(); }
    int depth() const { return harness->root()->property("depth").toInt(); }
    QQuickItem *item(const QString &name) const { return harness->findInScene(name); }
    // An item may be in the scene and yet hidden, so being found is not enough.
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    // Counts from the start of the test, or from the last time the recorded requests were cleared.
    int count(const QString &path) const { return int(http.requestsTo(path).size()); }
    std::optional<QString> stored(const QString &key) const { return platform.keychain.value(KeychainChannel::setGuest, key); }
    // Lets real time and the event loop run without moving the manual clock. It is used before
    // checks that something did not happen, where there is no event to wait for.
    void settle(int ms = 60) const { QTest::qWait(ms); }
};

// The tests of whole screens build a fixture each, so answers, keychain and clock start afresh.
// The rules for start times, rows and names are called directly, without a scene.
class TestGuestJourney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startLine_data()
    {
        QTest::addColumn<QJsonValue>("startAt");
        QTest::addColumn<QString>("expected");
        // The expected text is built through the machine's own time zone, so the rows pass
        // wherever the tests run.
        const QDateTime start(QDate(2026, 3, 5), QTime(6, 7), Qt::UTC);
        const QString local = start.toLocalTime().toString(QStringLiteral("dd.MM · HH:mm"));
        QTest::newRow("UTC") << QJsonValue("2026-03-05T06:07:00Z") << local;
        // 09:07 at +03:00 is 06:07 UTC, the same minute as above; the fraction does not show.
        QTest::newRow("an offset and a long fraction") << QJsonValue("2026-03-05T09:07:00.123456+03:00") << local;
        QTest::newRow("not a date-time") << QJsonValue("скоро") << "Время уточняется";
        // An undefined value is what a JSON object returns for a key it lacks.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "Время уточняется";
        // Only strings are read as times; a number gets the fallback.
        QTest::newRow("a number") << QJsonValue(1772690820000.0) << "Время уточняется";
    }

    void startLine()
    {
        QFETCH(QJsonValue, startAt);
        QFETCH(QString, expected);
        QCOMPARE(GuestCatalogModel::startText(startAt), expected);
    }

    void catalogueRows()
    {
        // Three entries give two rows: the string is skipped, while the object with a numeric
        // title stays and takes the fallback title.
        const QList<GuestCatalogModel::Row> rows = GuestCatalogModel::rowsOf(
            {{"tournaments", QJsonArray{QJsonObject{{"title", "Первый"}}, "not a map", QJsonObject{{"title", 5}}}}});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).title, QStringLiteral("Первый"));
        QCOMPARE(rows.at(1).title, QStringLiteral("Турнир"));
        // A list of the wrong type counts as an empty catalogue, not as an error.
        QVERIFY(GuestCatalogModel::rowsOf({{"tournaments", "none"}}).isEmpty());
    }

    void catalogueLoadsRetriesAndListsTheTournaments()
    {
        GuestFixture f;
        // Holding the answer keeps the page in its loading state long enough to be looked at. It
        // is queued first because opening the page sends the request.
        f.http.enqueue("GET", catalogPath, FakeResponse::held());
        // A guarded pointer turns null when the page is destroyed, which is waited for further
        // down.
        const QPointer<QQuickItem> first = f.openJourney();
        QVERIFY(first);
        QVERIFY(QmlHarness::waitFor([&] { return f.http.heldCount() == 1; }));
        QVERIFY(f.shows("guestCatalogLoading"));
        // Practice needs no session: its card makes its clients on the journey's configuration.
        auto *practiceConfig = f.item("practiceEntry")->property("config").value<AppDependencies *>();
        QVERIFY(practiceConfig);
        QCOMPARE(practiceConfig->apiBaseUrl(), f.http.baseUrl());
        // The catalogue is public, so it is asked for without a token.
        QVERIFY(!f.http.requestsTo(catalogPath).first().hasHeader("authorization"));
        f.http.release(FakeResponse::json(500, "{}"));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("guestCatalogFailed"); }));

        // "Повторить": the failure panel stays until the new answer.
        f.http.enqueue("GET", catalogPath, FakeResponse::held());
        QVERIFY(f.harness->click(f.item("stateAction")->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(QmlHarness::waitFor([&] { return f.http.heldCount() == 1; }));
        // Checked while the second request is still held, so the panel seen here cannot come from
        // a new failure.
        QVERIFY(f.shows("guestCatalogFailed"));
        f.http.release(FakeResponse::json(R"({"tournaments":[]})"));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("guestCatalogEmpty"); }));

        // A later page shows the cards in the catalogue's order.
        Navigator::instance()->pop();
        // A popped page is not destroyed at once. Items are looked up by name, so the old page has
        // to be gone before a second journey opens.
        QTRY_VERIFY(!first);
        // The queued answers are used up by now, so this page gets the fixture's two tournaments.
        QVERIFY(f.openJourney());
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("guestTournament_1"); }));
        QVERIFY(!f.shows("guestCatalogEmpty"));
        QCOMPARE(f.item("guestTournament_0")->findChild<QQuickItem *>("guestTournamentTitle")->property("text").toString(),
                 QStringLiteral("Кубок эрудитов"));
        QCOMPARE(f.item("guestTournament_1")->findChild<QQuickItem *>("guestTournamentStart")->property("text").toString(),
                 QStringLiteral("Время уточняется"));
    }

    // A new guest: the form, the lobby's first poll at once and then every 2 s, and the live game
    // run with the guest's token and the guest's result.
    void newGuestEnrolsWaitsAndIsHandedToTheGame()
    {
        GuestFixture f;
        GuestEnrollmentState *form = f.openForm();
        QVERIFY(form);
        QCOMPARE(f.top()->findChild<QQuickItem *>(QStringLiteral("titleBarTitle"))->property("text").toString(),
                 QStringLiteral("Кубок эрудитов"));
        // Two spaces on each side and three letters make seven: the counter counts what was typed,
        // not the trimmed name.
        QVERIFY(f.harness->type(f.item("guestName"), QStringLiteral("  Лис  ")));
        QVERIFY(f.harness->type(f.item("guestPromo"), QStringLiteral("   ")));
        QCOMPARE(f.text("guestNameCounter"), QStringLiteral("7/40"));

        // Held so that the busy form can be examined before the session exists.
        f.http.enqueue("POST", sessionPath, FakeResponse::held());
        QVERIFY(f.join());
        QVERIFY(QmlHarness::waitFor([&] { return f.http.heldCount() == 1; }));
        QVERIFY(form->busy());
        QCOMPARE(f.item("guestJoin")->property("label").toString(), QStringLiteral("Подключаем…"));
        QVERIFY(!f.item("guestJoin")->property("active").toBool());
        // The click lands but starts nothing; the single session request counted below is the
        // proof.
        QVERIFY(f.join()); // ignored while busy
        f.http.release(f.session("g1", true));

        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == "guestLobby"; }));
        // Sign-in page, journey, lobby: leaving the lobby leads back to the catalogue and not to a
        // form already used.
        QCOMPARE(f.depth(), 3); // the form gave its place to the lobby
        QCOMPARE(f.count(sessionPath), 1);
        // The name is sent as typed, spaces included; trimming matters only to the length rule.
        QCOMPARE(f.http.requestsTo(sessionPath).first().json(), (QJsonObject{{"tournamentId", id}, {"nickname", "  Лис  "}}));
        QCOMPARE(f.stored(QStringLiteral("guest_recovery_cup/7")), std::optional<QString>(QStringLiteral("sec-1")));
        const RecordedRequest enroll = f.http.requestsTo(enrollPath).first();
        // The blank promo code typed above is left out altogether.
        QCOMPARE(enroll.body, QByteArray("{}"));
        QCOMPARE(enroll.header("authorization"), QByteArray("Bearer g1"));

        // At once: the lobby, then the active game; then nothing until 2 s have passed.
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("guestLobbyBody"); }));
        QCOMPARE(f.text("guestLobbyTitle"), QStringLiteral("Кубок эрудитов"));
        QCOMPARE(f.text("guestLobbyParticipants"), QStringLiteral("12 участников"));
        QStringList order;
        // Keeps only the two polled paths, in the order they were received, each with its token.
        for (const RecordedRequest &request : f.http.requests())
            if (request.path == lobbyPath || request.path == activePath)
                order << request.path + u' ' + QString::fromLatin1(request.header("authorization"));
        QCOMPARE(order, QStringList({lobbyPath + " Bearer g1", activePath + " Bearer g1"}));
        // One millisecond short of the interval. The pause gives a poll that came too early the
        // time to show up.
        f.clock.advance(1999);
        f.settle();
        QCOMPARE(f.count(lobbyPath), 1);

        // A failed read keeps the page as it is; another tournament's game keeps the lobby waiting.
        f.http.enqueue("GET", lobbyPath, FakeResponse::json(500, "{}"));
        // Completes the 2,000 ms, and the second round starts.
        f.clock.advance(1);
        QVERIFY(QmlHarness::waitFor([&] { return f.count(lobbyPath) == 2; }));
        f.settle();
        // The round ends at the failed lobby read, so the active game is not asked for: still one
        // such request after two rounds.
        QCOMPARE(f.count(activePath), 1);
        QCOMPARE(f.text("guestLobbyParticipants"), QStringLiteral("12 участников"));
        f.http.setAnswer("GET", activePath, FakeResponse::json(json(game(QStringLiteral("t2")))));
        // This answer has no title and a count that is a word. The page shows the word as it is,
        // and the title falls back instead of keeping the earlier one.
        f.http.setAnswer("GET", lobbyPath, FakeResponse::json(json({{"participantCount", "много"}})));
        f.clock.advance(2000);
        // Only the first and the third round got this far, hence two.
        QVERIFY(QmlHarness::waitFor([&] { return f.count(activePath) == 2; }));
        QVERIFY(QmlHarness::waitFor([&] { return f.text("guestLobbyParticipants") == QStringLiteral("много участников"); }));
        QCOMPARE(f.text("guestLobbyTitle"), QStringLiteral("Турнир"));
        // A game is active, but its tournament id is "t2", so the guest stays in the lobby.
        QCOMPARE(f.topName(), QStringLiteral("guestLobby"));

        // This tournament's game: the live game takes the lobby's place with the guest's session.
        f.http.setAnswer("GET", statePath, FakeResponse::json(R"({"status":"FINISHED"})"));
        f.http.setAnswer("GET", resultPath, FakeResponse::json(R"({"standings":[{"place":2,"displayName":"Лис","own":true}]})"));
        // Set after the two answers above because the live game asks for its state, and once
        // finished for the result, as soon as it opens.
        f.http.setAnswer("GET", activePath, FakeResponse::json(json(game(id))));
        f.clock.advance(2000);
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == "liveGameScreen"; }));
        // The live game replaced the lobby, so the depth has not grown.
        QCOMPARE(f.depth(), 3);
        QCOMPARE(QJsonObject::fromVariantMap(f.top()->property("launch").toMap()), game(id));
        // The live game gets the session controller itself, not a copied token, so it can ask for
        // a valid one whenever it needs it. The controller belongs to the journey, which stays on
        // the stack below.
        QCOMPARE(f.top()->property("tokenProvider").value<QObject *>(), f.journey()->session());
        auto *live = f.top()->findChild<LiveGameScreenState *>();
        QVERIFY(live);
        QVERIFY(QmlHarness::waitFor([&] { return live->finished(); }));
        QCOMPARE(f.http.requestsTo(statePath).first().header("authorization"), QByteArray("Bearer g1"));
        QCOMPARE(f.http.requestsTo(resultPath).first().header("authorization"), QByteArray("Bearer g1"));
        // The realtime connection authenticates with the guest's token too, in its first message
        // of this type.
        QVERIFY(f.realtime.waitForMessages(0, QStringLiteral("connection.auth"), 1));
        QCOMPARE(f.realtime.connection(0)->messages(QStringLiteral("connection.auth")).first()
                     .value("payload").toObject().value("accessToken").toString(),
                 QStringLiteral("g1"));

        // The lobby polls no more.
        const int polls = f.count(lobbyPath);
        // Three intervals' worth; a lobby still polling would add requests.
        f.clock.advance(6000);
        f.settle();
        QCOMPARE(f.count(lobbyPath), polls);
    }

    // A guest stored for the tournament comes back with its secret; the name is not sent. A secret
    // the server refuses makes a new guest.
    void storedGuest_data()
    {
        QTest::addColumn<int>("recoverStatus");
        QTest::addColumn<QByteArray>("enrolledAs");
        // Recovery yields g2 and creation g1, so the token used to enrol tells which way the
        // session was obtained.
        QTest::newRow("restored") << 200 << QByteArray("Bearer g2");
        QTest::newRow("secret refused: a new guest") << 401 << QByteArray("Bearer g1");
    }

    void storedGuest()
    {
        QFETCH(int, recoverStatus);
        QFETCH(QByteArray, enrolledAs);
        GuestFixture f;
        // Stored before the form is submitted, under the key that the session controller itself
        // writes.
        f.platform.keychain.setValue(KeychainChannel::setGuest, QStringLiteral("guest_recovery_cup/7"), QStringLiteral("stored"));
        f.http.setAnswer("POST", recoverPath, recoverStatus == 200 ? f.session("g2", false) : FakeResponse::json(401, "{}"));
        GuestEnrollmentState *form = f.openForm();
        QVERIFY(form);
        QVERIFY(f.harness->type(f.item("guestName"), QStringLiteral("Лиса")));
        QVERIFY(f.harness->type(f.item("guestPromo"), QStringLiteral(" KIDS24 ")));
        QVERIFY(f.join());
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == "guestLobby"; }));

        // The whole body is compared, which also shows that the typed name is not part of it.
        QCOMPARE(f.http.requestsTo(recoverPath).first().json(), (QJsonObject{{"tournamentId", id}, {"recoverySecret", "stored"}}));
        // After a 401 the form goes on to create a guest, so there is one creation; after a
        // recovery there is none.
        QCOMPARE(f.count(sessionPath), recoverStatus == 200 ? 0 : 1);
        // A recovery answers without a secret and leaves the stored one alone. The refused secret
        // is overwritten only when the new guest's "sec-1" arrives.
        QCOMPARE(f.stored(QStringLiteral("guest_recovery_cup/7")).value(), recoverStatus == 200 ? "stored" : "sec-1");
        const RecordedRequest enroll = f.http.requestsTo(enrollPath).first();
        QCOMPARE(enroll.header("authorization"), enrolledAs);
        QCOMPARE(enroll.json(), (QJsonObject{{"promoCode", "KIDS24"}}));
        QVERIFY(QmlHarness::waitFor([&] { return f.count(lobbyPath) == 1; }));
        // The lobby reads with the same session that enrolled.
        QCOMPARE(f.http.requestsTo(lobbyPath).first().header("authorization"), enrolledAs);
    }

    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tooShort");
        QTest::newRow("empty") << "" << true;
        // Five characters as typed, but one after trimming, and the minimum of two applies to the
        // trimmed name.
        QTest::newRow("one letter in spaces") << "  Я  " << true;
        QTest::newRow("two letters") << "Ян" << false;
        QTest::newRow("three letters in spaces") << " Лис " << false;
    }

    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, tooShort);
        QCOMPARE(GuestEnrollmentState::nameTooShort(name), tooShort);
    }

    // Each refusal shows its sentence, clears busy and keeps the inputs.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failingPath");
        // Empty means no answer is changed, "no secret" means a session without its secret, and
        // anything else is a status code.
        QTest::addColumn<QByteArray>("failure");
        QTest::addColumn<QString>("sentence");
        const QString enrolment = GuestEnrollmentState::sentence(GuestEnrollmentState::Refusal::NotEnrolled);
        QTest::newRow("a name too short") << " Я " << QString() << QByteArray() << "Введите имя от 2 до 40 символов.";
        QTest::newRow("creation refused") << "Лиса" << sessionPath << QByteArray("500") << enrolment;
        QTest::newRow("creation without a secret") << "Лиса" << sessionPath << QByteArray("no secret") << enrolment;
        QTest::newRow("enrolment refused") << "Лиса" << enrollPath << QByteArray("403") << enrolment;
        // The rows take their sentence from the code under test, so the wording is pinned once
        // here.
        QCOMPARE(enrolment, QStringLiteral("Не удалось зарегистрироваться в турнире."));
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, failingPath);
        QFETCH(QByteArray, failure);
        QFETCH(QString, sentence);
        GuestFixture f;
        if (failure == "no secret")
            f.http.setAnswer("POST", failingPath, f.session("g1", false));
        else if (!failure.isEmpty())
            f.http.setAnswer("POST", failingPath, FakeResponse::json(failure.toInt(), "{}"));
        GuestEnrollmentState *form = f.openForm();
        QVERIFY(form);
        QVERIFY(f.harness->type(f.item("guestName"), name));
        QVERIFY(f.harness->type(f.item("guestPromo"), QStringLiteral("КОД")));
        // Drops the catalogue request made on the way to the form, so that a count of zero below
        // means joining sent nothing.
        f.http.clearRequests();
        QVERIFY(f.join());
        QVERIFY(QmlHarness::waitFor([&] { return f.text("guestMessage") == sentence && f.shows("guestMessage"); }));
        QVERIFY(!form->busy());
        QCOMPARE(f.item("guestJoin")->property("label").toString(), QStringLiteral("Участвовать"));
        // The name comes back with its spaces, so the form has not rewritten what was typed.
        QCOMPARE(f.text("guestName"), name);
        QCOMPARE(f.text("guestPromo"), QStringLiteral("КОД"));
        QCOMPARE(f.topName(), QStringLiteral("guestEnrollment"));
        if (failingPath.isEmpty())
            QCOMPARE(f.http.requests().size(), 0);
        // A secret is stored exactly when creation succeeded, which here is the row where
        // enrolment fails. In the other rows nothing was created, or creation was turned down
        // before the write.
        QVERIFY(f.stored(QStringLiteral("guest_recovery_cup/7")).has_value() == (failingPath == enrollPath));
    }

    void nameKeepsFortyCharacters()
    {
        GuestEnrollmentState form;
        // 45 letters go in and the surplus five are cut; the setter does this itself, without help
        // from the text field.
        form.setName(QString(45, u'ж'));
        QCOMPARE(form.name().size(), 40);
        QCOMPARE(form.nameCounter(), QStringLiteral("40/40"));
    }

    // Two polls that both see the game open it once; the polls end with the page.
    void overlappingPollsHandOverOnce()
    {
        GuestFixture f;
        QVERIFY(f.openJourney());
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("guestTournament_0"); }));
        GuestJourneyState *journey = f.journey();
        // Creates the session directly, skipping the form, because the lobby needs a token for its
        // first poll.
        waitTask(journey->session()->create(id, QStringLiteral("Лиса")));
        // One held answer for each of two rounds, so the first is still open when the second
        // begins.
        f.http.enqueue("GET", activePath, FakeResponse::held());
        f.http.enqueue("GET", activePath, FakeResponse::held());
        QVERIFY(Navigator::instance()->push(QVariant::fromValue(journey->lobbyPage()),
                                            {{QStringLiteral("tournamentId"), id},
                                             {QStringLiteral("journey"), QVariant::fromValue(journey)}}));
        QVERIFY(QmlHarness::waitFor([&] { return f.http.heldCount() == 1; }));
        // The lobby has answered by now, since the active game is asked for after it, but the page
        // keeps its connecting state until the round is complete.
        QVERIFY(f.shows("guestLobbyConnecting"));
        // The interval does not wait for an open round, so a second one starts beside the first.
        f.clock.advance(2000);
        QVERIFY(QmlHarness::waitFor([&] { return f.http.heldCount() == 2; }));
        // Keeps the live game at its first request, so the number of state requests equals the
        // number of live games opened.
        f.http.setAnswer("GET", statePath, FakeResponse::held());
        f.http.release(FakeResponse::json(json(game(id))));
        f.http.release(FakeResponse::json(json(game(id))));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == "liveGameScreen"; }));
        // Time for a second live game to appear, if the other answer were to open one.
        f.settle(100);
        QCOMPARE(f.depth(), 3);
        QCOMPARE(f.count(statePath), 1);

        // From here on the name means this page and no longer the helper that builds the answer.
        const QPointer<QQuickItem> game = f.top();
        Navigator::instance()->pop();
        QTRY_VERIFY(!game);
        QCOMPARE(f.topName(), QStringLiteral("guestJourney"));
        const int polls = f.count(activePath);
        // Five intervals pass without a request: polling does not resume once the pages are gone.
        f.clock.advance(10000);
        f.settle();
        QCOMPARE(f.count(activePath), polls);
    }

    // The guest catalogue and the guest lobby, when VELMORA_SCREENSHOTS is set.
    void screenshots()
    {
        // Off by default; the skip comes before the fixture, so nothing is loaded for it.
        if (qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS"))
            QSKIP("VELMORA_SCREENSHOTS is not set");
        GuestFixture f;
        // Set before the journey opens. The third tournament has no start time, so the picture
        // includes the fallback text.
        f.serveCatalogue({{"tournaments",
                           QJsonArray{QJsonObject{{"tournamentId", id}, {"title", "Космическая викторина"}, {"startAt", "2026-03-05T15:30:00Z"}},
                                      QJsonObject{{"tournamentId", "t2"}, {"title", "История России: живой эфир"}, {"startAt", "2026-03-06T09:00:00Z"}},
                                      QJsonObject{{"tournamentId", "t3"}, {"title", "Семейный вечер загадок"}}}}});
        QVERIFY(f.openForm());
        // Opening the form made sure the catalogue was loaded; going back brings it on top for its
        // picture.
        Navigator::instance()->pop();
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == "guestJourney"; }));
        // Real time for the scene to come to rest before it is captured.
        f.settle(300);
        f.harness->screenshot(QStringLiteral("guest_catalogue"));
        QVERIFY(f.harness->click(f.item("guestTournament_0")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == "guestEnrollment"; }));
        QVERIFY(f.harness->type(f.item("guestName"), QStringLiteral("Лиса")));
        f.settle(300);
        f.harness->screenshot(QStringLiteral("guest_enrollment"));
        // In place before joining, as the lobby polls the moment it opens.
        f.http.setAnswer("GET", lobbyPath, FakeResponse::json(json({{"title", "Космическая викторина"}, {"participantCount", 62}})));
        QVERIFY(f.join());
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("guestLobbyBody"); }));
        f.settle(300);
        f.harness->screenshot(QStringLiteral("guest_lobby"));
    }
};

// The tests load QML scenes, so they need the full application and not just a core one.
QTEST_MAIN(TestGuestJourney)
#include "tst_guest_journey.moc"

/*
 * Runs the guest API client and the session controller against a scripted HTTP service, an
 * in-memory keychain and a clock moved by hand. A test puts its answers in place before it starts
 * a call, drives the coroutine to its end with waitTask, then looks at the recorded requests, the
 * keychain and the token handed out. The API tests pin the exact wire form of the calls and how
 * bad answers become exceptions. The controller tests pin the life of a session: the recovery
 * secret is written at creation, read back on restore and spent again when the token lapses.
 */
#include "api_client_testing.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "task_wait.h"
#include "core/format/json_read.h"
#include "features/guest/application/guest_session_controller.h"
#include "features/guest/data/guest_api.h"
#include "features/guest/data/guest_failure.h"
#include "platform/keychain_channel.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {
using ApiClientTesting::configFor;

// 2026-01-01T00:00:00Z is the manual clock's start; the token lapses an hour later.
FakeResponse sessionAnswer(const QByteArray &token, bool withSecret = true)
{
    // The token goes in as raw JSON text, so a caller can pass escapes that become control
    // characters once parsed. The six-digit fraction makes the reader cope with more than
    // milliseconds.
    QByteArray body = R"({"accessToken":")" + token + R"(","expiresAt":"2026-01-01T01:00:00.123456+00:00","nickname":"Гость")";
    // Creation rejects an answer without the secret, while recovery accepts one.
    if (withSecret)
        body += R"(,"recoverySecret":"sec-1")";
    return FakeResponse::json(body + "}");
}

const QString session = QStringLiteral("/v1/guest/session");

// Starts the task and leaves it running: a QCoro task runs eagerly and goes on after its handle is
// dropped. The list must therefore outlive the coroutine, which appends only when the token
// arrives.
QCoro::Task<void> collect(QCoro::Task<QString> task, QStringList *into)
{
    into->append(co_await task);
}
const QString recover = QStringLiteral("/v1/guest/session/recover");
} // namespace

using ApiCall = std::function<QCoro::Task<void>(GuestApi &)>;
// Lets a call travel through a test data column and come back out of QFETCH.
Q_DECLARE_METATYPE(ApiCall)

class TestGuestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void apiRequests_data()
    {
        QTest::addColumn<ApiCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target"); // base "<fake>/api": paths are resolved, the base's path replaced
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("authorization"); // empty: none

        // An empty string in the last two columns means no body and no authorization header.
        auto row = [](const char *name, ApiCall call, const char *method, const char *target, const char *body,
                      const char *authorization) {
            QTest::newRow(name) << call << QByteArray(method) << QString::fromUtf8(target) << QByteArray(body)
                                << QByteArray(authorization);
        };
        // The nickname goes out with its outer spaces, unlike the promo code below. Neither
        // creation nor recovery sends a bearer token, as these calls are what yields one.
        row("create", [](GuestApi &a) -> QCoro::Task<void> { co_await a.createSession("t1", " Лиса "); }, "POST",
            "/v1/guest/session", R"({"tournamentId":"t1","nickname":" Лиса "})", "");
        row("recover", [](GuestApi &a) -> QCoro::Task<void> { co_await a.recover("t1", "sec"); }, "POST",
            "/v1/guest/session/recover", R"({"tournamentId":"t1","recoverySecret":"sec"})", "");
        // The slash in "t/1" becomes %2F, so the id stays one path segment.
        row("enroll, trimmed code", [](GuestApi &a) -> QCoro::Task<void> { co_await a.enroll("t/1", "g", "  KIDS24 "); },
            "POST", "/v1/guest/tournaments/t%2F1/enroll", R"({"promoCode":"KIDS24"})", "Bearer g");
        // Three spaces trim to nothing, so the field is dropped, yet the body is still a JSON
        // object and not empty.
        row("enroll, blank code left out", [](GuestApi &a) -> QCoro::Task<void> { co_await a.enroll("t1", "g", "   "); },
            "POST", "/v1/guest/tournaments/t1/enroll", "{}", "Bearer g");
        row("lobby", [](GuestApi &a) -> QCoro::Task<void> { co_await a.lobby("t 1", "g"); }, "GET",
            "/v1/player/tournaments/t%201/lobby", "", "Bearer g");
        row("result", [](GuestApi &a) -> QCoro::Task<void> { co_await a.result("t1", "g"); }, "GET",
            "/v1/guest/tournaments/t1/result", "", "Bearer g");
    }

    void apiRequests()
    {
        QFETCH(ApiCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, authorization);
        FakeService service;
        // The same empty object answers each row, so every call has to accept it at this level;
        // the demand for a secret shows up in the controller tests.
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json("{}"); });
        GuestApi api(configFor(service, QStringLiteral("/api")));
        waitTask(call(api));

        ApiClientTesting::verifyPlayerRequest(service, method, target, body, method == "POST",
                                              authorization.isEmpty() ? std::nullopt
                                                                      : std::optional<QByteArray>(authorization));
        // A failed check inside the helper returns from the helper only. Without this stop the
        // next line could take the first of an empty request list.
        if (QTest::currentTestFailed())
            return;
        // Every POST carries a request id of its own; reads none.
        QCOMPARE(!service.requests().first().header("x-request-id").isEmpty(), method == "POST");
    }

    // Two kinds of failure stay apart: a refusing status gives GuestFailure, and a successful
    // answer whose JSON is not an object gives DecodingError.
    void apiFailures()
    {
        FakeService service;
        GuestApi api(configFor(service));
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(409, R"({"code":"FULL"})"); });
        QVERIFY_THROWS_EXCEPTION(GuestFailure, waitTask(api.enroll(QStringLiteral("t1"), QStringLiteral("g"), {})));
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json("[1]"); });
        QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(api.lobby(QStringLiteral("t1"), QStringLiteral("g"))));
    }

    void createStoresTheSecretFirst()
    {
        TestPlatform platform;
        ManualClock clock;
        clock.install();
        FakeService service;
        // Queued answers are used up in order: the first creation gets no secret, the second does.
        service.enqueue("POST", session, sessionAnswer("g-1", false));
        service.enqueue("POST", session, sessionAnswer("g-2"));
        GuestSessionController controller(std::make_shared<GuestApi>(configFor(service)));
        // Listens before the first attempt, so the count of one further down also shows that the
        // failed creation emitted nothing.
        QSignalSpy taken(&controller, &GuestSessionController::sessionTaken);

        QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(controller.create(QStringLiteral("t1"), QStringLiteral("Лиса"))));
        QCOMPARE(platform.keychain.writes(), 0);
        QVERIFY(!controller.hasSession());

        waitTask(controller.create(QStringLiteral("t1"), QStringLiteral("Лиса")));
        // The key is "guest_recovery_" followed by the tournament id, so each tournament has a
        // secret of its own.
        QCOMPARE(platform.keychain.value(KeychainChannel::setGuest, QStringLiteral("guest_recovery_t1")),
                 std::optional<QString>(QStringLiteral("sec-1")));
        QCOMPARE(taken.count(), 1);
        QCOMPARE(controller.tournamentId(), std::optional<QString>(QStringLiteral("t1")));
        // 01:00:00.123456 is 3,600,123 ms after the clock's start; the digits beyond the
        // millisecond are dropped.
        QCOMPARE(controller.expiresAt()->toMSecsSinceEpoch(), clock.nowMs() + 3'600'123);
        // An active token is handed out without a request, as often as it is asked for.
        QCOMPARE(waitTask(controller.validAccessToken()), QStringLiteral("g-2"));
        QCOMPARE(waitTask(controller.validAccessToken()), QStringLiteral("g-2"));
        QCOMPARE(service.requests().size(), 2);
    }

    // The token is later sent in an authorization header, where a line break would end the header
    // early. The escapes below are JSON ones, so the parsed token holds a real CR and LF.
    void tokenWithAControlCharacterIsRefusedAtReceipt()
    {
        TestPlatform platform;
        FakeService service;
        service.enqueue("POST", session, sessionAnswer("g\\r\\nX-Injected: 1"));
        GuestSessionController controller(std::make_shared<GuestApi>(configFor(service)));
        QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(controller.create(QStringLiteral("t1"), QStringLiteral("Лиса"))));
        QVERIFY(!controller.hasSession());
        // The answer did carry a secret, so the token has to be checked before the keychain is
        // written.
        QCOMPARE(platform.keychain.writes(), 0);
    }

    void restore()
    {
        TestPlatform platform;
        ManualClock clock;
        clock.install();
        FakeService service;
        GuestSessionController controller(std::make_shared<GuestApi>(configFor(service)));

        // With no stored secret, restore answers false without asking the server.
        QCOMPARE(waitTask(controller.restore(QStringLiteral("t1"))), false);
        QCOMPARE(service.requests().size(), 0);

        platform.keychain.setValue(KeychainChannel::setGuest, QStringLiteral("guest_recovery_t1"), QStringLiteral("kept"));
        service.enqueue("POST", recover, FakeResponse::json(401, "{}"));
        // A refusal is an exception, not false, and the secret survives it, which is what lets the
        // same controller try again below.
        QVERIFY_THROWS_EXCEPTION(GuestFailure, waitTask(controller.restore(QStringLiteral("t1"))));
        QCOMPARE(platform.keychain.value(KeychainChannel::setGuest, QStringLiteral("guest_recovery_t1")),
                 std::optional<QString>(QStringLiteral("kept")));

        service.enqueue("POST", recover, sessionAnswer("g-back", false));
        QCOMPARE(waitTask(controller.restore(QStringLiteral("t1"))), true);
        QCOMPARE(service.requests().last().json().value(QStringLiteral("recoverySecret")).toString(), QStringLiteral("kept"));
        QCOMPARE(waitTask(controller.validAccessToken()), QStringLiteral("g-back"));
    }

    void lapsedTokenIsRenewedWithTheSecret()
    {
        TestPlatform platform;
        ManualClock clock;
        clock.install();
        FakeService service;
        service.enqueue("POST", session, sessionAnswer("g-1"));
        GuestSessionController controller(std::make_shared<GuestApi>(configFor(service)));

        // Caught by hand because the error's code is checked as well as its type.
        try {
            waitTask(controller.validAccessToken());
            QFAIL("a fresh controller has no token");
        } catch (const GuestSessionError &error) {
            QCOMPARE(error.code(), QStringLiteral("GUEST_SESSION_EXPIRED"));
        }
        QCOMPARE(service.requests().size(), 0);

        waitTask(controller.create(QStringLiteral("t1"), QStringLiteral("Лиса")));
        clock.advance(3'600'122); // a millisecond before expiry: no margin
        QCOMPARE(waitTask(controller.validAccessToken()), QStringLiteral("g-1"));
        QCOMPARE(service.requests().size(), 1);

        // The clock now stands at 3,601,123 ms, one second past expiry.
        clock.advance(1'001);
        // This answer stands for every recovery, so both calls below are held.
        service.setAnswer("POST", recover, FakeResponse::held());
        // No single flight: two callers after expiry each recover, and the last answer wins.
        QStringList tokens;
        collect(controller.validAccessToken(), &tokens);
        collect(controller.validAccessToken(), &tokens);
        // Three requests: the creation and the two recoveries. Both are under way before either is
        // answered.
        QVERIFY(service.waitForRequests(3));
        // Waiting for the first token before releasing the second answer fixes the order in which
        // they arrive.
        QVERIFY(service.release(FakeResponse::json(R"({"accessToken":"g-2","expiresAt":"2026-01-01T03:00:00Z"})")));
        QTRY_COMPARE(tokens.size(), 1);
        QVERIFY(service.release(FakeResponse::json(R"({"accessToken":"g-3","expiresAt":"2026-01-01T04:00:00Z"})")));
        QTRY_COMPARE(tokens.size(), 2);
        QCOMPARE(tokens, QStringList({QStringLiteral("g-2"), QStringLiteral("g-3")}));
        const QList<RecordedRequest> recoveries = service.requestsTo(recover);
        QCOMPARE(recoveries.size(), 2);
        QCOMPARE(recoveries[0].body, QByteArray(R"({"tournamentId":"t1","recoverySecret":"sec-1"})"));
        QCOMPARE(controller.expiresAt()->toString(Qt::ISODate), QStringLiteral("2026-01-01T04:00:00Z"));
        QCOMPARE(waitTask(controller.validAccessToken()), QStringLiteral("g-3"));
    }

    // Deleting the signed-in session must not reach the guest set, or a guest could no longer
    // recover after a sign-out on the same device.
    void sessionSignOutLeavesGuestRecords()
    {
        TestPlatform platform;
        platform.keychain.setValue(KeychainChannel::setSession, QStringLiteral("a2_session_v2"), QStringLiteral("{}"));
        platform.keychain.setValue(KeychainChannel::setGuest, QStringLiteral("guest_recovery_t1"), QStringLiteral("sec"));
        platform.keychain.setValue(KeychainChannel::setGuest, QStringLiteral("velmora.practice.v1"), QStringLiteral("{}"));
        waitTask(KeyValueStore::session({QStringLiteral("a2_session_v2")}).deleteAll());
        QVERIFY(platform.keychain.keys(KeychainChannel::setSession).isEmpty());
        QCOMPARE(platform.keychain.keys(KeychainChannel::setGuest).size(), 2);
    }
};

// No window is needed here, so the tests run on a core application.
QTEST_GUILESS_MAIN(TestGuestSession)
#include "tst_guest_session.moc"

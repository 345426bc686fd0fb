/*
 * Tests the controller that owns the sign-in state, together with the real API client and session
 * store, over an in-memory keychain, a fake server and a manual clock. A Fixture wires these
 * together and records each status the controller announces, so tests can check the path taken as
 * well as the final state. Most tests store or obtain a session, move the clock until the access
 * token is close to its expiry, choose the server's answer and then look at status, keychain,
 * requests and log. The recurring rule is which failures end a session and which keep it for
 * another attempt.
 */
#include "auth_fixture.h"
#include "fake_service.h"
#include "log_capture.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "task_wait.h"

#include "core/diagnostics/qa_diagnostics.h"
#include "core/network/with_timeout.h"
#include "features/auth/application/auth_controller.h"
#include "platform/keychain_channel.h"

#include <QtTest>

namespace {

// The two groups of keychain entries. Ending a session has to empty the first and leave the second
// alone.
const QString kSession = KeychainChannel::setSession;
const QString kGuest = KeychainChannel::setGuest;
const qint64 kNow = 1767225600000; // the manual clock's start
const QString kLogin = QStringLiteral("/v1/auth/login");
const QString kRefresh = QStringLiteral("/v1/auth/refresh");
const QString kLogout = QStringLiteral("/v1/auth/logout");

// Builds the stored text with the production toRecord(), so the tests follow the real record
// format and do not keep a copy of it.
QString storedRecord(const QString &access, const QString &refresh, qint64 expiresAtMs)
{
    return QString::fromUtf8(AuthTokens{access, refresh, QDateTime::fromMSecsSinceEpoch(expiresAtMs, Qt::UTC),
                                        QStringLiteral("s-0")}
                                 .toRecord()
                                 .toJson());
}

// Everything one controller test needs: keychain, fake server, manual clock.
struct Fixture {
    // The order of the members matters: the controller is built from the service's configuration,
    // so the service has to exist first, and on the way out the controller is destroyed before the
    // service, the clock and the platform.
    TestPlatform platform;
    ManualClock clock;
    FakeService service;
    AuthController controller{std::make_shared<AuthApi>(configFor(service)), SecureSessionStore()};
    // Holds changes only. The initial Loading is not in it, because no signal is emitted for it.
    QList<AuthStatus> seen;

    Fixture()
    {
        clock.install();
        // Reads the status inside the signal, so the list holds the value that a listener would
        // see at that moment.
        QObject::connect(&controller, &AuthController::statusChanged, [this] { seen << controller.status(); });
    }
    // Runs before the members are destroyed, so the global clock pointer is cleared while the
    // clock still exists.
    ~Fixture() { Clock::setCurrent(nullptr); }

    // The expiry is counted from kNow and not from the clock's current time. A negative value
    // gives a token that has already expired.
    void storeSession(qint64 expiresInMs, const QString &access = QStringLiteral("A0"),
                      const QString &refresh = QStringLiteral("R0"))
    {
        platform.keychain.setValue(kSession, SecureSessionStore::keySession, storedRecord(access, refresh, kNow + expiresInMs));
    }
    // Puts a value under every key the store knows, so a later check for an empty set proves that
    // all of them are removed and not just the session record. The entry in the guest set is there
    // to show that it is left alone.
    void fillSessionSet()
    {
        // The session lasts ten minutes and the retry record matches its refresh token R0, so both
        // can be read as real data. The remaining keys only need to be present.
        for (const QString &key : SecureSessionStore::knownKeys())
            platform.keychain.setValue(kSession, key, key == SecureSessionStore::keySession    ? storedRecord(QStringLiteral("A0"), QStringLiteral("R0"), kNow + 600000)
                                      : key == SecureSessionStore::keyRefreshRetry ? QStringLiteral("{\"refreshToken\":\"R0\",\"requestId\":\"q-0\"}")
                                                                                   : QStringLiteral("x"));
        platform.keychain.setValue(kGuest, QStringLiteral("velmora.practice.v1"), QStringLiteral("{}"));
    }
    // Signed in with a token that expires in a minute.
    void signIn()
    {
        // Sixty seconds is outside the refresh margin, so restore() accepts the token without
        // asking the server.
        storeSession(60000);
        waitTask(controller.restore());
        QCOMPARE(controller.status(), AuthStatus::SignedIn);
        // Drops the SignedIn from the restore, so the checks that follow see only what the test
        // itself causes.
        seen.clear();
    }
};

// Runs a task to its end and gives the code of its AuthFailure, or a null string when it succeeds,
// which compares equal to "". Other exceptions pass through and fail the test.
template<typename T>
QString failureCode(QCoro::Task<T> task)
{
    try {
        waitTask(std::move(task));
    } catch (const AuthFailure &failure) {
        return failure.code();
    }
    return {};
}

} // namespace

class TestAuthController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Diagnostics are on for the duration of each test, since several of them read auth events
    // back through LogCapture.
    void init() { QaDiagnostics::setEnabledForTesting(true); }
    void cleanup() { QaDiagnostics::setEnabledForTesting(false); }

    // Pins the names and numbers of the statuses, so inserting, renaming or reordering one shows
    // up here at once.
    void statusOrderIsFixed()
    {
        const QMetaEnum meta = QMetaEnum::fromType<AuthStatus>();
        QStringList names;
        for (int i = 0; i < meta.keyCount(); ++i)
            names << QString::fromLatin1(meta.key(i)) + u'=' + QString::number(meta.value(i));
        QCOMPARE(names, QStringList({"Loading=0", "SignedOut=1", "Verification=2", "SignedIn=3", "Expired=4",
                                     "Suspended=5", "Offline=6"}));
        Fixture f;
        // A new controller is Loading until restore() or another call decides.
        QCOMPARE(f.controller.status(), AuthStatus::Loading);
    }

    void restoreRefreshesWithinTheMargin_data()
    {
        QTest::addColumn<qint64>("expiresInMs");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QString>("token");
        // The margin of 30 s includes its end: with exactly 30000 ms left the token is refreshed,
        // with 31000 ms left it is used as it is.
        QTest::newRow("exactly now + 30 s") << qint64(30000) << 1 << "A1";
        QTest::newRow("now + 31 s") << qint64(31000) << 0 << "A0";
        QTest::newRow("already past") << qint64(-5000) << 1 << "A1";
    }

    void restoreRefreshesWithinTheMargin()
    {
        QFETCH(qint64, expiresInMs);
        QFETCH(int, refreshes);
        QFETCH(QString, token);

        Fixture f;
        LogCapture log;
        // The answer is in place for all rows. Whether it was used is told by the number of
        // requests and by the token, A1 after a refresh and A0 without one.
        f.service.setAnswer("POST", kRefresh, FakeResponse::json(tokenAnswer("A1", "R1", kNow + 900000)));
        f.storeSession(expiresInMs);
        waitTask(f.controller.restore());
        QCOMPARE(f.service.requestsTo(kRefresh).size(), refreshes);
        QCOMPARE(f.controller.status(), AuthStatus::SignedIn);
        // One change only: the player is not shown as signed in before the refresh has succeeded,
        // nor in some other state on the way.
        QCOMPARE(f.seen, QList<AuthStatus>{AuthStatus::SignedIn});
        QCOMPARE(waitTask(f.controller.validAccessToken()), token);
        // Asking for the token after the restore logs nothing more, so the last event is still the
        // outcome of restore().
        QCOMPARE(log.eventNames().last(), refreshes ? QStringLiteral("auth.refresh_success") : QStringLiteral("auth.restore_valid"));
        // The access token is also kept under a key of its own, which has to follow the refresh.
        if (refreshes)
            QCOMPARE(f.platform.keychain.value(kSession, QStringLiteral("a2_access")), std::optional<QString>(QStringLiteral("A1")));
    }

    void restoreWithoutAUsableSession_data()
    {
        QTest::addColumn<QString>("record"); // empty: none
        QTest::addColumn<bool>("locked");
        QTest::addColumn<AuthStatus>("status");
        QTest::newRow("nothing stored") << QString() << false << AuthStatus::SignedOut;
        // A good record behind a locked keychain means Offline and not SignedOut, because the
        // session may still be there once the keychain opens.
        QTest::newRow("keychain locked") << storedRecord("A", "R", kNow + 600000) << true << AuthStatus::Offline;
        // This is valid JSON with an array in place of the access token. It cannot be used later
        // either, so it counts as no session and is deleted.
        QTest::newRow("record of the wrong shape") << QStringLiteral("{\"accessToken\":[],\"refreshToken\":\"R\"}") << false
                                                   << AuthStatus::SignedOut;
    }

    // restore() must finish without throwing in all rows and settle on one status without
    // contacting the server.
    void restoreWithoutAUsableSession()
    {
        QFETCH(QString, record);
        QFETCH(bool, locked);
        QFETCH(AuthStatus, status);

        Fixture f;
        if (!record.isEmpty())
            f.platform.keychain.setValue(kSession, SecureSessionStore::keySession, record);
        if (locked)
            f.platform.keychain.failAlways(KeychainChannel::errorAccessDenied);
        waitTask(f.controller.restore());
        QCOMPARE(f.controller.status(), status);
        QCOMPARE(f.seen, QList<AuthStatus>{status});
        QVERIFY(f.service.requests().isEmpty());
        // The keychain has to answer again before its contents can be checked.
        f.platform.keychain.clearFailures();
        // Only a real keychain failure keeps the record for the next attempt.
        QCOMPARE(f.platform.keychain.keys(kSession).isEmpty(), !locked);
    }

    // Three callers ask while the token is due, and the server's answer is held back so that all
    // of them are waiting at once. They must join one request and all receive its token.
    void concurrentCallersShareOneRefresh()
    {
        Fixture f;
        f.signIn();
        f.clock.setNowMs(kNow + 45000); // the token now expires within 15 s
        f.service.setAnswer("POST", kRefresh, FakeResponse::held());

        auto first = f.controller.validAccessToken();
        auto second = f.controller.validAccessToken();
        auto third = f.controller.validAccessToken();
        QVERIFY(f.service.waitForRequests(1));
        // Gives a second or third request 50 ms of real time to arrive before they are counted.
        QTest::qWait(50);
        QCOMPARE(f.service.requestsTo(kRefresh).size(), 1);
        QVERIFY(f.service.release(FakeResponse::json(tokenAnswer("A1", "R1", kNow + 900000))));

        QCOMPARE(waitTask(std::move(first)), QStringLiteral("A1"));
        QCOMPARE(waitTask(std::move(second)), QStringLiteral("A1"));
        QCOMPARE(waitTask(std::move(third)), QStringLiteral("A1"));
        // The new token lasts until 900 s after the start, so at 45 s further calls are answered
        // from memory and the count stays at one.
        QCOMPARE(waitTask(f.controller.validAccessToken()), QStringLiteral("A1"));
        QCOMPARE(waitTask(f.controller.validAccessToken()), QStringLiteral("A1"));
        QCOMPARE(f.service.requestsTo(kRefresh).size(), 1);
        QCOMPARE(f.controller.status(), AuthStatus::SignedIn);
        // A refresh in the background is silent: the status stays SignedIn and no signal is
        // emitted, so the screens do not flicker.
        QVERIFY(f.seen.isEmpty());
    }

    // Two kinds of refusal: one with the status 401, and one with another status, 409, that is
    // recognised by its code.
    void refusedRefreshEndsTheSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("401") << 401 << QByteArray("{\"code\":\"TOKEN_INVALID\"}");
        QTest::newRow("reuse detected") << 409 << QByteArray("{\"code\":\"REFRESH_REUSE_DETECTED\"}");
    }

    // A refused refresh token is worthless, so the session ends for good. The caller gets the
    // server's failure, while the player's screens get Expired.
    void refusedRefreshEndsTheSession()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        Fixture f;
        f.fillSessionSet();
        waitTask(f.controller.restore());
        f.seen.clear();
        // Of the 600 s only 10 are left, which is within the margin, so the next request for a
        // token has to refresh.
        f.clock.setNowMs(kNow + 590000);
        f.service.setAnswer("POST", kRefresh, FakeResponse::json(status, body));

        try {
            waitTask(f.controller.validAccessToken());
            QFAIL("expected the refusal");
        } catch (const AuthFailure &failure) {
            QCOMPARE(failure.status(), std::optional<int>(status));
        }
        // Expired and not SignedOut, so the player can be told why. It stays until showSignedOut()
        // is called.
        QCOMPARE(f.controller.status(), AuthStatus::Expired);
        QCOMPARE(f.seen, QList<AuthStatus>{AuthStatus::Expired});
        QVERIFY(!f.controller.tokens());
        // The whole session set is emptied, including entries that hold no tokens. The guest set
        // keeps its one record.
        QVERIFY(f.platform.keychain.keys(kSession).isEmpty());
        QCOMPARE(f.platform.keychain.keys(kGuest), QStringList{QStringLiteral("velmora.practice.v1")});
        // Nothing left to refresh with.
        QCOMPARE(failureCode(f.controller.validAccessToken()), QStringLiteral("SESSION_EXPIRED"));
        QCOMPARE(f.controller.status(), AuthStatus::Expired);

        f.controller.showSignedOut();
        QCOMPARE(f.controller.status(), AuthStatus::SignedOut);
    }

    // Any other failure: offline when it happens at start, no change while signed in.
    void failedRefreshKeepsASignedInPlayer_data()
    {
        QTest::addColumn<bool>("signedInFirst");
        QTest::addColumn<bool>("timeout");
        QTest::addColumn<AuthStatus>("status");
        // At start there is no usable token, so a failure leaves the player Offline. Once signed
        // in the status is left as it was, even though the call for a token fails.
        QTest::newRow("503 at start") << false << false << AuthStatus::Offline;
        QTest::newRow("503 signed in") << true << false << AuthStatus::SignedIn;
        QTest::newRow("time-out at start") << false << true << AuthStatus::Offline;
        QTest::newRow("time-out signed in") << true << true << AuthStatus::SignedIn;
    }

    // Covers a server error and a time-out, both at start and while signed in. Neither says
    // anything about the refresh token, so the stored session has to survive in all four cases.
    void failedRefreshKeepsASignedInPlayer()
    {
        QFETCH(bool, signedInFirst);
        QFETCH(bool, timeout);
        QFETCH(AuthStatus, status);

        Fixture f;
        LogCapture log;
        f.service.setAnswer("POST", kRefresh,
                            timeout ? FakeResponse::held() : FakeResponse::json(503, "{\"code\":\"UNAVAILABLE\"}"));
        QCoro::Task<void> run;
        if (signedInFirst) {
            f.signIn();
            // 60 - 50 leaves 10 s, so asking for the token triggers a refresh.
            f.clock.setNowMs(kNow + 50000);
            run = [&]() -> QCoro::Task<void> { co_await f.controller.validAccessToken(); }();
        } else {
            // With one second left, restore() has to refresh before it can decide.
            f.storeSession(1000);
            run = f.controller.restore();
        }
        // The request must have arrived before time moves. Then 15000 ms is exactly the limit of
        // the call.
        if (timeout) {
            QVERIFY(f.service.waitForRequests(1));
            f.clock.advance(15000);
        }
        // A caller who asked for a token gets the error itself, TimeoutError or AuthFailure.
        // restore() has no such caller and turns the error into a status.
        if (signedInFirst) {
            if (timeout)
                QVERIFY_THROWS_EXCEPTION(TimeoutError, waitTask(std::move(run)));
            else
                QVERIFY_THROWS_EXCEPTION(AuthFailure, waitTask(std::move(run)));
        } else {
            waitTask(std::move(run)); // restore never fails
        }
        QCOMPARE(f.controller.status(), status);
        QCOMPARE(f.seen, signedInFirst ? QList<AuthStatus>{} : QList<AuthStatus>{AuthStatus::Offline});
        QVERIFY(f.platform.keychain.value(kSession, SecureSessionStore::keySession));
        const QList<QJsonObject> failures = log.events(QStringLiteral("auth.refresh_failure"));
        // The failure is logged once, under the type of the error, however it is passed on
        // afterwards.
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().value("errorType").toString(), timeout ? "TimeoutError" : "AuthFailure");
        if (timeout)
            f.service.release(FakeResponse::json(503, "{}"));
    }

    // The request id belongs to a refresh token. While R0 is unanswered a repeat carries the same
    // id, so the server can see that it is the same attempt. With R1 a new id begins.
    void retryIdFollowsTheRefreshToken()
    {
        Fixture f;
        f.signIn();
        f.clock.setNowMs(kNow + 50000);
        f.service.enqueue("POST", kRefresh, FakeResponse::json(503, "{}"));
        // A1 expires at 55 s while the clock stands at 50 s, so it is within the margin too and
        // the third refresh is due at once.
        f.service.enqueue("POST", kRefresh, FakeResponse::json(tokenAnswer("A1", "R1", kNow + 55000)));
        f.service.enqueue("POST", kRefresh, FakeResponse::json(tokenAnswer("A2", "R2", kNow + 900000)));

        QVERIFY_THROWS_EXCEPTION(AuthFailure, waitTask(f.controller.refresh()));
        waitTask(f.controller.refresh());
        waitTask(f.controller.refresh());
        const QList<RecordedRequest> sent = f.service.requestsTo(kRefresh);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].json().value("refreshToken").toString(), "R0");
        QCOMPARE(sent[1].json().value("requestId"), sent[0].json().value("requestId"));
        QCOMPARE(sent[2].json().value("refreshToken").toString(), "R1");
        QVERIFY(sent[2].json().value("requestId") != sent[1].json().value("requestId"));
    }

    // The session itself is readable and due for a refresh, but the broken record hides the id an
    // earlier attempt may have used. The controller sends nothing, clears the set and asks for a
    // new sign-in.
    void unreadableRetryRecordSendsThePlayerToSignIn()
    {
        Fixture f;
        f.storeSession(1000);
        f.platform.keychain.setValue(kSession, SecureSessionStore::keyRefreshRetry, QStringLiteral("{broken"));
        waitTask(f.controller.restore());
        QCOMPARE(f.controller.status(), AuthStatus::SignedOut);
        QVERIFY(f.service.requests().isEmpty());
        QVERIFY(f.platform.keychain.keys(kSession).isEmpty());
    }

    // A refresh answered after the sign-out must not bring the session back. The refresh is held
    // at the server while logout() runs to its end, and only then is it answered with good tokens.
    void signOutDuringAPendingRefreshStaysSignedOut()
    {
        Fixture f;
        f.signIn();
        f.clock.setNowMs(kNow + 50000);
        f.service.setAnswer("POST", kRefresh, FakeResponse::held());
        f.service.setAnswer("POST", kLogout, FakeResponse::json("{}"));

        auto waiting = f.controller.validAccessToken();
        QVERIFY(f.service.waitForRequests(1));
        waitTask(f.controller.logout());
        QCOMPARE(f.controller.status(), AuthStatus::SignedOut);
        // The logout does not wait for the pending refresh and uses the old token A0, which is
        // about to expire.
        QCOMPARE(f.service.requestsTo(kLogout).first().header("authorization"), QByteArray("Bearer A0"));
        QVERIFY(f.platform.keychain.keys(kSession).isEmpty());
        // Counted after the logout, so a write caused by the late answer would show even if the
        // entry were deleted again afterwards.
        const int writes = f.platform.keychain.writes();

        QVERIFY(f.service.release(FakeResponse::json(tokenAnswer("A1", "R1", kNow + 900000))));
        // The waiting caller does not receive A1 although the server sent it. It learns that the
        // session is gone.
        QCOMPARE(failureCode(std::move(waiting)), QStringLiteral("SESSION_EXPIRED"));
        QTest::qWait(20);
        QCOMPARE(f.controller.status(), AuthStatus::SignedOut);
        QCOMPARE(f.seen, QList<AuthStatus>{AuthStatus::SignedOut});
        QVERIFY(!f.controller.tokens());
        QCOMPARE(f.platform.keychain.writes(), writes);
        QVERIFY(f.platform.keychain.keys(kSession).isEmpty());
    }

    // Without a session there is nothing that could expire: the call fails with SESSION_EXPIRED,
    // but the status stays SignedOut, no signal is emitted and the server is not asked.
    void refreshWithNothingStoredChangesNothing()
    {
        Fixture f;
        f.controller.showSignedOut();
        f.seen.clear();
        QCOMPARE(failureCode(f.controller.validAccessToken()), QStringLiteral("SESSION_EXPIRED"));
        QCOMPARE(f.controller.status(), AuthStatus::SignedOut);
        QVERIFY(f.seen.isEmpty());
        QVERIFY(f.service.requests().isEmpty());
    }

    void login_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("failureCode"); // "-" no failure, "" a failure that is no AuthFailure

        QTest::newRow("accepted") << FakeResponse::json(tokenAnswer("A1", "R1", kNow + 900000)) << AuthStatus::SignedIn << "-";
        // A suspended account has a status of its own, while the other refusals and failures
        // return the player to SignedOut.
        QTest::newRow("suspended") << FakeResponse::json(403, "{\"code\":\"ACCOUNT_SUSPENDED\"}") << AuthStatus::Suspended
                                   << "ACCOUNT_SUSPENDED";
        QTest::newRow("wrong password") << FakeResponse::json(401, "{\"code\":\"INVALID_CREDENTIALS\"}") << AuthStatus::SignedOut
                                        << "INVALID_CREDENTIALS";
        // A dropped connection and an unreadable answer are not an AuthFailure, so they reach the
        // caller as other exceptions and give the empty code.
        QTest::newRow("network down") << FakeResponse::dropped() << AuthStatus::SignedOut << "";
        QTest::newRow("not JSON") << FakeResponse::text(500, "oops") << AuthStatus::SignedOut << "";
    }

    // Passes each answer through one login and compares what the caller, the listeners, the
    // keychain and the log get to see.
    void login()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(AuthStatus, status);
        QFETCH(QString, failureCode);

        Fixture f;
        LogCapture log;
        f.controller.showSignedOut();
        f.seen.clear();
        f.service.setAnswer("POST", kLogin, answer);

        QString code = QStringLiteral("-");
        // The dash stays when nothing is thrown. An AuthFailure replaces it with its code, and any
        // other exception clears it, so the three outcomes remain distinct.
        try {
            waitTask(f.controller.login(QStringLiteral("kid@example.org"), QStringLiteral("secret-pw")));
        } catch (const AuthFailure &failure) {
            code = failure.code();
        } catch (const std::exception &) {
            code.clear();
        }
        QCOMPARE(code, failureCode);
        QCOMPARE(f.controller.status(), status);
        // The status goes through Loading while the request runs, and then directly to its result.
        QCOMPARE(f.seen, QList<AuthStatus>({AuthStatus::Loading, status}));

        // The install id is created and stored before the request and is kept when the login
        // fails, so the next attempt comes from the same installation.
        const QJsonObject device = f.service.requestsTo(kLogin).first().json().value("device").toObject();
        QCOMPARE(device.value("installId").toString(), *f.platform.keychain.value(kSession, SecureSessionStore::keyInstallId));
        // A session record exists after a successful login only.
        QCOMPARE(bool(f.platform.keychain.value(kSession, SecureSessionStore::keySession)), status == AuthStatus::SignedIn);
        const QList<QJsonObject> failures = log.events(QStringLiteral("auth.login_failure"));
        // The length tells the rows apart: "-" has one character and "" none, so neither expects
        // an event, while a real code such as ACCOUNT_SUSPENDED expects one. Only an AuthFailure
        // is logged this way.
        QCOMPARE(failures.size(), failureCode.size() > 1 ? 1 : 0);
        if (!failures.isEmpty())
            QCOMPARE(failures.first().value("code").toString(), failureCode);
        if (status == AuthStatus::SignedIn)
            QCOMPARE(log.events(QStringLiteral("auth.login_success")).first().value("sessionId").toString(), "s-1");
    }

    void registerAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("failureCode"); // empty: accepted
        QTest::newRow("challenge") << QByteArray("{\"status\":\"accepted\",\"challengeId\":\"c-1\",\"developmentCode\":\"111111\"}") << "";
        // The server also answers "accepted" for an address that already has an account, and only
        // the missing challenge gives it away. A null challenge counts as missing.
        QTest::newRow("already registered") << QByteArray("{\"status\":\"accepted\"}") << "IDENTIFIER_ALREADY_REGISTERED";
        QTest::newRow("null challenge") << QByteArray("{\"status\":\"accepted\",\"challengeId\":null}") << "IDENTIFIER_ALREADY_REGISTERED";
        // The status is looked at before the challenge: consent is still required although an id
        // is present.
        QTest::newRow("parental consent") << QByteArray("{\"status\":\"parental_consent_required\",\"challengeId\":\"c\"}")
                                          << "PARENTAL_CONSENT_REQUIRED";
    }

    void registerAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, failureCode);

        Fixture f;
        f.controller.showSignedOut();
        f.seen.clear();
        f.service.setAnswer("POST", QStringLiteral("/v1/auth/register"), FakeResponse::json(answer));
        // The fetched column hides the helper of the same name, so the helper is called with a
        // leading ::.
        QCOMPARE(::failureCode(f.controller.registerAccount(QStringLiteral("a@b.c"), QStringLiteral("pw"))), failureCode);
        QVERIFY(f.platform.keychain.value(kSession, SecureSessionStore::keyInstallId));
        if (failureCode.isEmpty()) {
            QCOMPARE(f.controller.status(), AuthStatus::Verification);
            QCOMPARE(f.controller.challengeId(), std::optional<QString>(QStringLiteral("c-1")));
        } else {
            QCOMPARE(f.controller.status(), AuthStatus::SignedOut);
            // A refused registration changes nothing on screen: unlike login(), it does not pass
            // through Loading on its way back to SignedOut.
            QVERIFY(f.seen.isEmpty());
        }
    }

    // A wrong code must not cost the player the challenge, or one typing error would mean
    // registering again.
    void verifyKeepsTheChallengeForAnotherAttempt()
    {
        Fixture f;
        // Before a registration there is no challenge to verify against, so the call fails in the
        // controller and no request leaves.
        QVERIFY_THROWS_EXCEPTION(AuthStateError, waitTask(f.controller.verify(QStringLiteral("123456"))));
        QVERIFY(f.service.requests().isEmpty());

        f.service.setAnswer("POST", QStringLiteral("/v1/auth/register"), FakeResponse::json("{\"status\":\"accepted\",\"challengeId\":\"c-1\"}"));
        waitTask(f.controller.registerAccount(QStringLiteral("a@b.c"), QStringLiteral("pw")));
        // Queued answers are used up in order: the first attempt is refused, the second accepted.
        f.service.enqueue("POST", QStringLiteral("/v1/auth/verify"), FakeResponse::json(400, "{\"code\":\"CODE_INVALID\"}"));
        f.service.enqueue("POST", QStringLiteral("/v1/auth/verify"), FakeResponse::json(tokenAnswer("A1", "R1", kNow + 900000)));

        QCOMPARE(failureCode(f.controller.verify(QStringLiteral("000000"))), QStringLiteral("CODE_INVALID"));
        QCOMPARE(f.controller.status(), AuthStatus::Verification);
        waitTask(f.controller.verify(QStringLiteral("123456")));
        QCOMPARE(f.controller.status(), AuthStatus::SignedIn);
        const QList<RecordedRequest> sent = f.service.requestsTo(QStringLiteral("/v1/auth/verify"));
        // The second attempt repeats c-1 with the new code, which shows that the controller still
        // held the challenge.
        QCOMPARE(sent[1].json().value("challengeId").toString(), "c-1");
        QCOMPARE(sent[1].json().value("code").toString(), "123456");
        QCOMPARE(f.platform.keychain.value(kSession, QStringLiteral("a2_refresh")), std::optional<QString>(QStringLiteral("R1")));
    }

    // Signing out must work without a connection. The caller still gets the transport error, but
    // by then the status is SignedOut and the session set is empty.
    void logoutWithTheServerUnreachable()
    {
        Fixture f;
        f.fillSessionSet();
        waitTask(f.controller.restore());
        f.clock.setNowMs(kNow + 3600000); // an expired token is still sent, without a refresh
        f.service.setAnswer("POST", kLogout, FakeResponse::dropped());
        QVERIFY_THROWS_EXCEPTION(HttpTransportError, waitTask(f.controller.logout()));
        QCOMPARE(f.controller.status(), AuthStatus::SignedOut);
        QVERIFY(f.platform.keychain.keys(kSession).isEmpty());
        QCOMPARE(f.platform.keychain.keys(kGuest).size(), 1);
        QVERIFY(f.service.requestsTo(kRefresh).isEmpty());
        QCOMPARE(f.service.requestsTo(kLogout).first().header("authorization"), QByteArray("Bearer A0"));
    }

    // Takes one player through restore, registration, verification, login, refresh and logout,
    // then searches the whole log for the values that passed through. The tokens differ from step
    // to step, so a leak can be traced to its source.
    void noSecretInTheLog()
    {
        Fixture f;
        LogCapture log;
        const QString password = QStringLiteral("Pa55-word");
        const QString code = QStringLiteral("918273");
        f.service.setAnswer("POST", QStringLiteral("/v1/auth/register"), FakeResponse::json("{\"status\":\"accepted\",\"challengeId\":\"ch-77\",\"developmentCode\":\"918273\"}"));
        f.service.setAnswer("POST", QStringLiteral("/v1/auth/verify"), FakeResponse::json(tokenAnswer("acc-verify", "ref-verify", kNow + 60000)));
        f.service.setAnswer("POST", kLogin, FakeResponse::json(tokenAnswer("acc-login", "ref-login", kNow + 60000)));
        f.service.setAnswer("POST", kRefresh, FakeResponse::json(tokenAnswer("acc-refresh", "ref-refresh", kNow + 900000)));
        f.service.setAnswer("POST", kLogout, FakeResponse::json(401, "{\"code\":\"INVALID_SESSION\"}"));

        waitTask(f.controller.restore());
        waitTask(f.controller.registerAccount(QStringLiteral("kid@example.org"), password));
        waitTask(f.controller.verify(code));
        waitTask(f.controller.login(QStringLiteral("kid@example.org"), password));
        // The login token expires at 60 s, so at 40 s it has 20 s left and is refreshed.
        f.clock.setNowMs(kNow + 40000);
        QCOMPARE(waitTask(f.controller.validAccessToken()), QStringLiteral("acc-refresh"));
        // The server refuses the logout with 401, and logout_complete is expected below all the
        // same, as the local sign-out goes through.
        QVERIFY_THROWS_EXCEPTION(AuthFailure, waitTask(f.controller.logout()));

        // Pins the exact order of events. Registration and verification add no auth event, so the
        // one login pair comes from login().
        QCOMPARE(log.eventNames().filter(QStringLiteral("auth.")),
                 QStringList({"auth.restore_start", "auth.restore_empty", "auth.login_start", "auth.login_success",
                              "auth.refresh_start", "auth.refresh_success", "auth.logout_start", "auth.logout_complete"}));
        const QStringList secrets{password, code, "acc-verify", "ref-verify", "acc-login", "ref-login", "acc-refresh", "ref-refresh",
                                  "kid@example.org"};
        // Looks for each secret as a substring of every captured line and not just of the auth
        // events, so network or storage messages are covered as well.
        for (const QString &line : log.lines()) {
            for (const QString &secret : secrets)
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }
};

// The controller is tested without any interface, so a core application is enough.
QTEST_GUILESS_MAIN(TestAuthController)
#include "tst_auth_controller.moc"

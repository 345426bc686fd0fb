/*
 * Checks the auth API client against a local fake server: what goes out on the wire for each call,
 * and what comes back as a value or an exception. The request table pairs a call with the method,
 * path, headers and exact body it must produce, and requests() runs any row through the same
 * steps. Further tests feed chosen answers to login, refresh and the session calls, and separate
 * AuthFailure, which carries a code the caller can act on, from DecodingError for answers that
 * cannot be read. The time-out test drives a manual clock, so its fifteen seconds take no real
 * time.
 */
#include "auth_fixture.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "task_wait.h"

#include "core/format/json_read.h"
#include "core/network/with_timeout.h"
#include "features/auth/data/auth_api.h"

#include <QtTest>

#include <functional>

namespace {
using Call = std::function<QCoro::Task<void>(AuthApi &)>;

// Turns a call with a JSON result into a plain Call by awaiting it and dropping the value, while
// exceptions still pass through. The coroutine reaches f through the closure, so the Call has to
// stay alive until its task has finished.
Call ignoring(std::function<QCoro::Task<QJsonObject>(AuthApi &)> f)
{
    return [f](AuthApi &api) -> QCoro::Task<void> { co_await f(api); };
}
// The same adapter for calls that return tokens. It needs its own name because a lambda converts
// to either std::function parameter only through its return type.
Call ignoringTokens(std::function<QCoro::Task<AuthTokens>(AuthApi &)> f)
{
    return [f](AuthApi &api) -> QCoro::Task<void> { co_await f(api); };
}

// The expiry is 300000 ms after 1767225600000, the instant used in tokensAreRead().
const QByteArray kTokens = tokenAnswer(QStringLiteral("A"), QStringLiteral("R"), 1767225900000);
// Written out as text so that key order and spacing are fixed as well. The version in it is the
// one requests() expects in the x-player-version header.
const QString kDevice = QStringLiteral("{\"installId\":\"i-1\",\"platform\":\"macos\",\"appVersion\":\"1.1.20\"}");
} // namespace

// Lets a std::function be a column of the test table. The macro specialises a template of Qt's and
// so has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestAuthApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per API call. Bodies are literal text and not parsed JSON, so a changed key order,
    // an added field or different escaping fails the row.
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QString>("body"); // exact bytes; empty for no body
        QTest::addColumn<QByteArray>("answer");

        const QString pw = QStringLiteral("пароль\"1");
        // The device object is the last member, so the expected body is the opening part, then
        // kDevice, then the closing brace of the outer object.
        QTest::newRow("login") << ignoringTokens([pw](AuthApi &a) { return a.login(QStringLiteral("a@b.c"), pw, QStringLiteral("i-1")); })
                               << QByteArray("POST") << "/v1/auth/login" << QByteArray()
                               << QStringLiteral("{\"operation\":\"login\",\"identifier\":\"a@b.c\",\"password\":\"пароль\\\"1\",\"audience\":\"player\",\"device\":") + kDevice + u'}'
                               << kTokens;
        QTest::newRow("register") << ignoring([](AuthApi &a) { return a.registerAccount(QStringLiteral("a@b.c"), QStringLiteral("p")); })
                                  << QByteArray("POST") << "/v1/auth/register" << QByteArray()
                                  << "{\"operation\":\"register\",\"identifier\":\"a@b.c\",\"password\":\"p\"}" << QByteArray("{}");
        QTest::newRow("verify") << ignoringTokens([](AuthApi &a) { return a.verify(QStringLiteral("c-1"), QStringLiteral("123456"), QStringLiteral("i-1")); })
                                << QByteArray("POST") << "/v1/auth/verify" << QByteArray()
                                << QStringLiteral("{\"operation\":\"verify\",\"challengeId\":\"c-1\",\"code\":\"123456\",\"device\":") + kDevice + u'}'
                                << kTokens;
        QTest::newRow("refresh") << ignoringTokens([](AuthApi &a) { return a.refresh(QStringLiteral("R"), QStringLiteral("q-1")); })
                                 << QByteArray("POST") << "/v1/auth/refresh" << QByteArray()
                                 << "{\"operation\":\"refresh\",\"refreshToken\":\"R\",\"requestId\":\"q-1\"}" << kTokens;
        QTest::newRow("recovery") << ignoring([](AuthApi &a) { return a.recovery(QStringLiteral("a@b.c")); })
                                  << QByteArray("POST") << "/v1/auth/recovery" << QByteArray()
                                  << "{\"operation\":\"recover\",\"identifier\":\"a@b.c\"}" << QByteArray("{}");
        QTest::newRow("reset") << ignoring([](AuthApi &a) { return a.resetPassword(QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("n")); })
                               << QByteArray("POST") << "/v1/auth/reset-password" << QByteArray()
                               << "{\"challengeId\":\"c\",\"code\":\"1\",\"newPassword\":\"n\"}" << QByteArray("{}");
        // An empty object is still a body: the logout calls for {} on the wire and therefore for a
        // content type too, unlike the GET rows with no body at all.
        QTest::newRow("logout") << ignoring([](AuthApi &a) { return a.logout(QStringLiteral("T")); })
                                << QByteArray("POST") << "/v1/auth/logout" << QByteArray("Bearer T") << "{}" << QByteArray("{}");
        QTest::newRow("logout-all") << ignoring([](AuthApi &a) { return a.logoutAll(QStringLiteral("T")); })
                                    << QByteArray("POST") << "/v1/auth/logout-all" << QByteArray("Bearer T")
                                    << "{\"keepCurrent\":true}" << QByteArray("{}");
        QTest::newRow("change-password") << ignoring([](AuthApi &a) { return a.changePassword(QStringLiteral("T"), QStringLiteral("o"), QStringLiteral("n")); })
                                         << QByteArray("POST") << "/v1/auth/change-password" << QByteArray("Bearer T")
                                         << "{\"currentPassword\":\"o\",\"newPassword\":\"n\"}" << QByteArray("{}");
        // OrderedJsonObject keeps the order of insertion, here requestId before action.
        // QJsonObject sorts its keys and would put action first.
        OrderedJsonObject access;
        access.insert(QStringLiteral("requestId"), QStringLiteral("q")).insert(QStringLiteral("action"), QStringLiteral("EMAIL"));
        QTest::newRow("access start") << ignoring([access](AuthApi &a) { return a.startAccessChange(QStringLiteral("T"), access); })
                                      << QByteArray("POST") << "/v1/auth/access-settings/start" << QByteArray("Bearer T")
                                      << "{\"requestId\":\"q\",\"action\":\"EMAIL\"}" << QByteArray("{}");
        // Start and confirm are given the same object and must pass it on unchanged, so these two
        // rows differ in nothing but the path.
        QTest::newRow("access confirm") << ignoring([access](AuthApi &a) { return a.confirmAccessChange(QStringLiteral("T"), access); })
                                        << QByteArray("POST") << "/v1/auth/access-settings/confirm" << QByteArray("Bearer T")
                                        << "{\"requestId\":\"q\",\"action\":\"EMAIL\"}" << QByteArray("{}");
        QTest::newRow("access read") << ignoring([](AuthApi &a) { return a.accessSettings(QStringLiteral("T")); })
                                     << QByteArray("GET") << "/v1/auth/access-settings" << QByteArray("Bearer T") << "" << QByteArray("{}");
        QTest::newRow("sessions") << ignoring([](AuthApi &a) { return a.sessions(QStringLiteral("T")); })
                                  << QByteArray("GET") << "/v1/auth/sessions" << QByteArray("Bearer T") << "" << QByteArray("{}");
        // The id is one path segment: its slash becomes %2F and its space %20. Left raw, the slash
        // would split "a/b c" into two segments and address something else. This call already
        // returns Task<void>, so it needs no adapter.
        QTest::newRow("revoke") << Call([](AuthApi &a) { return a.revokeSession(QStringLiteral("T"), QStringLiteral("a/b c")); })
                                << QByteArray("DELETE") << "/v1/auth/sessions/a%2Fb%20c" << QByteArray("Bearer T") << "" << QByteArray();
    }

    // Sends the row's call to a fresh server and compares the single request recorded there.
    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, authorization);
        QFETCH(QString, body);
        QFETCH(QByteArray, answer);

        FakeService service;
        // A fallback answers whatever arrives, so a wrong method or path is reported by the
        // comparisons below and not by a missing route.
        service.setFallback([answer](const RecordedRequest &) { return FakeResponse::json(answer); });
        AuthApi api(configFor(service));
        waitTask(call(api));

        // Exactly one request: a hidden retry or an extra call before the real one fails here.
        QCOMPARE(service.requests().size(), 1);
        const RecordedRequest &request = service.requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target(), path);
        QCOMPARE(request.header("authorization"), authorization);
        QCOMPARE(request.header("x-player-version"), QByteArray("1.1.20"));
        QCOMPARE(QString::fromUtf8(request.body), body);
        // The content type goes with the body. For rows without one the header must be missing,
        // which reads as an empty value here.
        QCOMPARE(request.header("content-type"), body.isEmpty() ? QByteArray() : QByteArray("application/json"));
    }

    // Reads an expiry with a zone offset and microseconds: 03:00:00.123456 at +03:00 is
    // 00:00:00.123 UTC, that is 1767225600123 ms.
    void tokensAreRead()
    {
        FakeService service;
        service.setAnswer("POST", QStringLiteral("/v1/auth/login"),
                          FakeResponse::json("{\"accessToken\":\"A\",\"refreshToken\":\"R\",\"accessExpiresAt\":\"2026-01-01T03:00:00.123456+03:00\"}"));
        AuthApi api(configFor(service));
        const AuthTokens tokens = waitTask(api.login(QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("i")));
        QCOMPARE(tokens.accessToken, QStringLiteral("A"));
        QCOMPARE(tokens.accessExpiresAt.toMSecsSinceEpoch(), 1767225600123);
        // An answer without a session id gives no value, which is not the same as an empty id.
        QCOMPARE(tokens.sessionId, std::nullopt);
    }

    // A token goes into a header line: one with a control character is no token.
    void tokensWithControlCharactersAreRefusedAtReceipt_data()
    {
        // Each row spoils one of the two tokens and leaves the other valid, so a check that
        // covered only the access token would let the "LF in refresh" row through.
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("CRLF header injection") << QStringLiteral("tok\r\nX-Injected: 1") << QStringLiteral("R");
        QTest::newRow("LF in refresh") << QStringLiteral("A") << QStringLiteral("R\nX: 1");
        QTest::newRow("NUL") << QString(QStringLiteral("A") + QChar(0) + QStringLiteral("B")) << QStringLiteral("R");
        QTest::newRow("tab") << QStringLiteral("A\tB") << QStringLiteral("R");
        // DEL is 0x7f, just above the printable ASCII range, so a test for characters below 0x20
        // alone would miss it.
        QTest::newRow("DEL") << QStringLiteral("A\x7f") << QStringLiteral("R");
    }

    // The bad answer has to be refused while it is being read, before the token could be put into
    // an Authorization header. The same client then reads a good answer, which shows that the
    // refusal leaves it usable.
    void tokensWithControlCharactersAreRefusedAtReceipt()
    {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        FakeService service;
        service.setAnswer("POST", QStringLiteral("/v1/auth/refresh"), FakeResponse::json(tokenAnswer(access, refresh, 1767225900000)));
        AuthApi api(configFor(service));
        QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(api.refresh(QStringLiteral("r-0"), QStringLiteral("id"))));
        // Printable text of any script stays a token.
        service.setAnswer("POST", QStringLiteral("/v1/auth/refresh"),
                          FakeResponse::json(tokenAnswer(QStringLiteral("тоκен~!"), QStringLiteral("R"), 1767225900000)));
        // The accepted token mixes Cyrillic and Greek letters and contains ~, which is 0x7e, the
        // last character before DEL.
        QCOMPARE(waitTask(api.refresh(QStringLiteral("r-0"), QStringLiteral("id"))).accessToken, QStringLiteral("тоκен~!"));
    }

    // Expected code "" means a DecodingError rather than an AuthFailure.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("invalidates");

        // An error body that is a JSON object gives an AuthFailure, with AUTH_ERROR standing in
        // when code is missing or not text. An empty body, HTML or an array gives a DecodingError.
        QTest::newRow("401 code") << 401 << QByteArray("{\"code\":\"INVALID_CREDENTIALS\"}") << "INVALID_CREDENTIALS" << true;
        QTest::newRow("403 message only") << 403 << QByteArray("{\"message\":\"no\"}") << "AUTH_ERROR" << false;
        QTest::newRow("400 code not text") << 400 << QByteArray("{\"code\":7}") << "AUTH_ERROR" << false;
        // The code decides here and not the status: the 403 above with only a message keeps the
        // session, and so does the 400 with a numeric code, while ACCOUNT_SUSPENDED and
        // REFRESH_REUSE_DETECTED end it under the same statuses.
        QTest::newRow("403 suspended") << 403 << QByteArray("{\"code\":\"ACCOUNT_SUSPENDED\"}") << "ACCOUNT_SUSPENDED" << true;
        QTest::newRow("400 reuse") << 400 << QByteArray("{\"code\":\"REFRESH_REUSE_DETECTED\"}") << "REFRESH_REUSE_DETECTED" << true;
        QTest::newRow("400 empty body") << 400 << QByteArray() << "" << false;
        QTest::newRow("502 html") << 502 << QByteArray("<html>bad gateway</html>") << "" << false;
        QTest::newRow("500 array") << 500 << QByteArray("[]") << "" << false;
        QTest::newRow("200 not json") << 200 << QByteArray("ok") << "" << false;
        // A status of 200 does not make an answer good: missing tokens or an unreadable expiry is
        // a DecodingError, and no half-filled AuthTokens is returned.
        QTest::newRow("200 without tokens") << 200 << QByteArray("{\"accessToken\":\"A\"}") << "" << false;
        QTest::newRow("200 bad expiry") << 200 << QByteArray("{\"accessToken\":\"A\",\"refreshToken\":\"R\",\"accessExpiresAt\":\"soon\"}") << "" << false;
    }

    // Runs a login against the row's answer and sorts the result by exception type. A login that
    // succeeds fails the test in all rows.
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(bool, invalidates);

        FakeService service;
        // The content type says JSON even for the HTML row, so the header gives no hint and the
        // body itself has to be refused.
        service.setAnswer("POST", QStringLiteral("/v1/auth/login"), FakeResponse::text(status, body, "application/json"));
        AuthApi api(configFor(service));
        try {
            waitTask(api.login(QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("i")));
            QFAIL("expected a failure");
        } catch (const AuthFailure &failure) {
            QCOMPARE(failure.code(), code);
            QCOMPARE(failure.status(), std::optional<int>(status));
            QCOMPARE(failure.invalidatesSession(), invalidates);
        } catch (const DecodingError &) {
            // A DecodingError fits only rows with an empty expected code. The invalidates column
            // plays no part in those rows.
            QVERIFY2(code.isEmpty(), "expected an AuthFailure");
        }
    }

    // These three calls accept 200 and nothing else, not even another 2xx, but each reports the
    // refusal in its own way.
    void exactly200Calls()
    {
        FakeService service;
        // Reading the access settings goes through the general error path: 201 with an empty
        // object becomes AUTH_ERROR and keeps its status.
        service.setAnswer("GET", QStringLiteral("/v1/auth/access-settings"), FakeResponse::json(201, "{}"));
        service.setAnswer("GET", QStringLiteral("/v1/auth/sessions"), FakeResponse::json(201, "{\"code\":\"X\"}"));
        service.setAnswer("DELETE", QStringLiteral("/v1/auth/sessions/s-1"), FakeResponse::json(404, "not json"));
        AuthApi api(configFor(service));

        try {
            waitTask(api.accessSettings(QStringLiteral("T")));
            QFAIL("expected a failure");
        } catch (const AuthFailure &failure) {
            QCOMPARE(failure.code(), QStringLiteral("AUTH_ERROR"));
            QCOMPARE(failure.status(), std::optional<int>(201));
        }
        // The session list replaces whatever went wrong with SESSION_EXPIRED: the code X from the
        // body and the status 201 are both dropped.
        try {
            waitTask(api.sessions(QStringLiteral("T")));
            QFAIL("expected a failure");
        } catch (const AuthFailure &failure) {
            QCOMPARE(failure.code(), QStringLiteral("SESSION_EXPIRED"));
            QCOMPARE(failure.status(), std::nullopt);
        }
        // Revoking does the same with SESSION_REVOKE_FAILED. The body here is not JSON, and that
        // must not surface as a DecodingError.
        try {
            waitTask(api.revokeSession(QStringLiteral("T"), QStringLiteral("s-1")));
            QFAIL("expected a failure");
        } catch (const AuthFailure &failure) {
            QCOMPARE(failure.code(), QStringLiteral("SESSION_REVOKE_FAILED"));
            QCOMPARE(failure.status(), std::nullopt);
        }
    }

    void revokeRefusesIdsThatLeaveTheirSegment_data()
    {
        QTest::addColumn<QString>("id");
        // Percent-encoding does not help with these ids, as it leaves dots alone. In a URL ".."
        // steps up a level, so /v1/auth/sessions/.. would mean /v1/auth/, and an empty id would
        // address the collection.
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
    }

    // Such an id must be refused before anything is sent, with the same code as a refusal by the
    // server, so callers have one case to handle.
    void revokeRefusesIdsThatLeaveTheirSegment()
    {
        QFETCH(QString, id);
        FakeService service;
        AuthApi api(configFor(service));
        try {
            waitTask(api.revokeSession(QStringLiteral("T"), id));
            QFAIL("expected a failure");
        } catch (const AuthFailure &failure) {
            QCOMPARE(failure.code(), QStringLiteral("SESSION_REVOKE_FAILED"));
        }
        // A request sent in error would need a moment to arrive, so the server gets 50 ms of real
        // time before its list is checked.
        QTest::qWait(50);
        QVERIFY(service.requests().isEmpty());
    }

    // The time-out ends the waiting and not the request. A refresh that the server has already
    // received may still be carried out there, so the connection is left open for its answer.
    void timeoutLeavesTheRequestRunning()
    {
        ManualClock clock;
        clock.install();
        FakeService service;
        service.setAnswer("POST", QStringLiteral("/v1/auth/refresh"), FakeResponse::held());
        AuthApi api(configFor(service));

        bool failed = false;
        auto task = [&]() -> QCoro::Task<void> {
            try {
                co_await api.refresh(QStringLiteral("R"), QStringLiteral("q"));
            } catch (const TimeoutError &) {
                failed = true;
            }
        }();
        // Time is moved only once the request is at the server, so the held answer is what the
        // call is waiting for.
        QVERIFY(service.waitForRequests(1));
        // The limit is 15000 ms to the millisecond: at 14999 the call is still waiting, and one
        // more ends it.
        clock.advance(14999);
        QVERIFY(!failed);
        clock.advance(1);
        QVERIFY(failed);
        // The server still gets to answer; nothing was cancelled.
        QCOMPARE(service.heldCount(), 1);
        // release() succeeds because the request is still open. The wait after it lets the late
        // answer arrive at a call that has already given up.
        QVERIFY(service.release(FakeResponse::json(kTokens)));
        QTest::qWait(50);
        // Takes the local clock out of global use before it is destroyed at the end of the
        // function.
        Clock::setCurrent(nullptr);
    }
};

// No window is involved, so a core application with its event loop is enough for the sockets and
// coroutines.
QTEST_GUILESS_MAIN(TestAuthApi)
#include "tst_auth_api.moc"

/*
 * Sends requests from a QaHttpClient to a FakeService and checks both ends: what the service
 * recorded, and what came back to the caller or went to the log. A test sets the answer for a
 * method and path, then blocks in waitTask until the client's coroutine returns a response or
 * throws. Any HTTP status counts as a response here, while a refused or dropped connection arrives
 * as HttpTransportError. Tests that read the log construct their LogCapture before sending,
 * because the request event comes first.
 */
#include "core/diagnostics/qa_diagnostics.h"
#include "core/network/api_url.h"
#include "core/network/qa_http_client.h"
#include "core/network/with_timeout.h"
#include "fake_service.h"
#include "log_capture.h"
#include "manual_clock.h"
#include "task_wait.h"

#include <QTcpServer>
#include <QtTest>

class TestQaHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test function and data row, so the
    // process-wide switch is put back even when a check fails.
    void init() { QaDiagnostics::setEnabledForTesting(true); }
    void cleanup() { QaDiagnostics::setEnabledForTesting(false); }

    void addsVersionHeaderAndKeepsCallersOwn()
    {
        FakeService service;
        service.setAnswer("GET", "/v1/ping", FakeResponse::json(R"({"ok":true})"));
        QaHttpClient client;
        const HttpResponse plain = waitTask(client.send(HttpRequest::get(service.baseUrl().resolved(QUrl("/v1/ping")))));
        QCOMPARE(plain.status, 200);
        QCOMPARE(plain.body, QByteArray(R"({"ok":true})"));

        HttpRequest own = HttpRequest::get(service.baseUrl().resolved(QUrl("/v1/ping")));
        // A caller's own value must win over the one the client fills in, so the service sees
        // 9.9.9 for the second request and not the default.
        own.setHeader("x-player-version", "9.9.9");
        waitTask(client.send(own));

        QCOMPARE(service.requests().size(), 2);
        // The expected text is the version the client sends by itself, so it has to change
        // together with that version.
        QCOMPARE(service.requests()[0].header("x-player-version"), QByteArray("1.1.20"));
        QCOMPARE(service.requests()[1].header("x-player-version"), QByteArray("9.9.9"));
        QVERIFY(!service.requests()[0].hasHeader("content-type"));
        QVERIFY(!service.requests()[0].hasHeader("cookie"));
    }

    void encodedSegmentsReachTheServerAsSent()
    {
        FakeService service;
        QaHttpClient client;
        // An id such as "../a/b?c#d" must stay one path segment, so its slashes, question mark and
        // hash are percent-encoded. The plus in the cursor becomes %2B because a bare plus in a
        // query is often read as a space.
        const QUrl url = ApiUrl::resolve(service.baseUrl(), QStringLiteral("/v1/t/") + ApiUrl::segment(QStringLiteral("../a/b?c#d"))
                                                                + QStringLiteral("?cursor=") + ApiUrl::component(QStringLiteral("x+y")));
        waitTask(client.send(HttpRequest::get(url)));
        QCOMPARE(service.requests().size(), 1);
        QCOMPARE(service.requests()[0].path, QStringLiteral("/v1/t/..%2Fa%2Fb%3Fc%23d"));
        QCOMPARE(service.requests()[0].query, QStringLiteral("cursor=x%2By"));
    }

    void errorStatusesAreResponsesWithReadableBodies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Held as a QJsonValue so that a row can expect null. A missing key would read as
        // Undefined, which is not equal to Null, so the 502 row proves that the field is written
        // even when the body has no code.
        QTest::addColumn<QJsonValue>("errorCode");
        QTest::newRow("404 code") << 404 << QByteArray(R"({"code":"NOT_FOUND"})") << QJsonValue("NOT_FOUND");
        QTest::newRow("401 code") << 401 << QByteArray(R"({"code":"UNAUTHORIZED","message":"x"})") << QJsonValue("UNAUTHORIZED");
        QTest::newRow("502 html") << 502 << QByteArray("<html>Bad gateway</html>") << QJsonValue(QJsonValue::Null);
    }

    void errorStatusesAreResponsesWithReadableBodies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, errorCode);
        FakeService service;
        service.setAnswer("POST", "/v1/thing", FakeResponse::json(status, body));
        LogCapture log;
        QaHttpClient client;
        const HttpResponse response = waitTask(
            client.send(HttpRequest::withJson("POST", service.baseUrl().resolved(QUrl("/v1/thing?secret=1")), "{}")));
        QCOMPARE(response.status, status);
        QCOMPARE(response.body, body);

        QCOMPARE(log.eventNames(), QStringList({"rest.request", "rest.response"}));
        const QJsonObject request = log.events()[0];
        QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
        // The request went to "/v1/thing?secret=1"; the logged route stops before the query, which
        // keeps query values out of the log.
        QCOMPARE(request.value("route").toString(), QStringLiteral("/v1/thing"));
        const QJsonObject answer = log.events()[1];
        QCOMPARE(answer.value("status").toInt(), status);
        QCOMPARE(answer.value("errorCode"), errorCode);
        QVERIFY(answer.value("durationMs").isDouble());
        // Six keys are event, method, route, status, errorCode and durationMs, so an added field
        // fails here. The raw line is used next because QJsonObject sorts its keys and would hide
        // the written order.
        QCOMPARE(QJsonDocument::fromJson(log.lines()[1].toUtf8()).object().keys().size(), 6);
        QVERIFY(log.lines()[1].startsWith(R"({"event":"rest.response","method":"POST","route":"/v1/thing","status":)"));
    }

    void successResponseHasNoErrorCodeField()
    {
        FakeService service;
        service.setAnswer("GET", "/ok", FakeResponse::json(R"({})"));
        LogCapture log;
        QaHttpClient client;
        waitTask(client.send(HttpRequest::get(service.baseUrl().resolved(QUrl("/ok")))));
        QVERIFY(!log.events("rest.response").first().contains("errorCode"));
    }

    void refusedConnectionIsATransportError()
    {
        // Take a free port and close it again, so nothing listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // The port is read before close(), since a server that is not listening reports port 0.
        const quint16 port = probe.serverPort();
        probe.close();

        LogCapture log;
        QaHttpClient client;
        try {
            waitTask(client.send(HttpRequest::get(QUrl(QStringLiteral("http://127.0.0.1:%1/v1/x").arg(port)))));
            QFAIL("expected a transport error");
        } catch (const HttpTransportError &error) {
            QCOMPARE(error.code(), QNetworkReply::ConnectionRefusedError);
        }
        QCOMPARE(log.eventNames(), QStringList({"rest.request", "rest.transport_error"}));
        QCOMPARE(log.events()[1].value("errorType").toString(), QStringLiteral("ConnectionRefusedError"));
        QCOMPARE(log.events()[1].value("route").toString(), QStringLiteral("/v1/x"));
    }

    void droppedConnectionIsATransportError()
    {
        FakeService service;
        service.setAnswer("GET", "/drop", FakeResponse::dropped());
        QaHttpClient client;
        // Only the exception type is checked, not which network error the drop is reported as.
        QVERIFY_THROWS_EXCEPTION(HttpTransportError, waitTask(client.send(HttpRequest::get(service.baseUrl().resolved(QUrl("/drop"))))));
    }

    void timeoutFailsTheCallerAndLeavesTheRequestRunning()
    {
        ManualClock clock;
        // The manual clock goes in before the call starts, so the 15000 ms limit passes only
        // through advance().
        clock.install();
        FakeService service;
        service.setAnswer("POST", "/v1/auth/login", FakeResponse::held());
        LogCapture log;
        QaHttpClient client;

        bool timedOut = false;
        // The lambda is a coroutine and its closure dies at the end of this statement, so it
        // captures nothing and takes parameters, which live in the coroutine's frame. The client
        // and the flag are references and must outlive the call.
        auto call = [](QaHttpClient &c, QUrl url, bool &flag) -> QCoro::Task<void> {
            try {
                co_await withTimeout(c.send(HttpRequest::withJson("POST", url, "{}")), 15000);
            } catch (const TimeoutError &) {
                flag = true;
            }
        }(client, service.baseUrl().resolved(QUrl("/v1/auth/login")), timedOut);

        // The request has to be at the service before time moves; otherwise the test would not
        // show that a request already under way survives the timeout.
        QVERIFY(service.waitForRequests(1));
        // One millisecond short of the limit must not time out; the next one reaches 15000 exactly
        // and must.
        clock.advance(14999);
        QVERIFY(!timedOut);
        clock.advance(1);
        QVERIFY(timedOut);
        QCOMPARE(log.events("rest.response").size(), 0);

        // The request was not cancelled: its answer still arrives and is logged.
        QVERIFY(service.release(FakeResponse::json(200, "{}")));
        QVERIFY(QTest::qWaitFor([&] { return log.events("rest.response").size() == 1; }, 5000));
    }

    void charsetOfTheContentTypeDecodesTheBody()
    {
        HttpResponse response;
        response.headers = {{"Content-Type", "text/plain; charset=windows-1251"}};
        // Six single-byte letters in windows-1251. Read as UTF-8 they would be invalid, so the
        // match proves that the charset parameter was used.
        response.body = QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
        QCOMPARE(response.text(), QStringLiteral("Привет"));
        response.headers = {{"content-type", "application/json"}};
        // Without a charset the body is read as UTF-8. The byte 0xFF can't occur in UTF-8, so it
        // turns into one U+FFFD while the text before it survives. The header name is also in
        // lower case this time, so its lookup must ignore case.
        response.body = QStringLiteral("Привет").toUtf8() + "\xff";
        QCOMPARE(response.text(), QStringLiteral("Привет") + QChar(0xFFFD));
    }
};

QTEST_GUILESS_MAIN(TestQaHttpClient)
#include "tst_qa_http_client.moc"

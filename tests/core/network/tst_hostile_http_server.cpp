// The HTTP client against servers that are broken or hostile: answers too big or endless,
// stalled or trickling, cut off, redirected away; and requests whose bytes must go out exactly.
#include "core/diagnostics/qa_diagnostics.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/qa_http_client.h"
#include "fake_service.h"
#include "log_capture.h"
#include "manual_clock.h"
#include "raw_http_server.h"
#include "task_wait.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The transport error the call failed with; none when it succeeded.
std::optional<HttpTransportError> transportFailure(QaHttpClient &client, HttpRequest request)
{
    try {
        // Only transport errors become a result; any other exception, such as UnsafeHeaderError,
        // leaves this function and fails the test.
        waitTask(client.send(std::move(request)), 20000);
    } catch (const HttpTransportError &error) {
        return error;
    }
    return std::nullopt;
}

// The default path is the one the log checks below expect as the route.
HttpRequest getFrom(const RawHttpServer &server, const QString &path = QStringLiteral("/v1/x"))
{
    return HttpRequest::get(ApiUrl::resolve(server.baseUrl(), path));
}

// The body is given by its size instead of its text. The flag chooses between a length announced
// up front and chunked framing, where the client learns the size only by counting.
FakeResponse filler(qint64 bytes, bool chunked)
{
    FakeResponse r = FakeResponse::json(200, {});
    r.fillerBytes = bytes;
    r.chunked = chunked;
    return r;
}

} // namespace

// addColumn() and QFETCH store values through Qt's meta types. The macro specialises a Qt
// template, so it stands outside the unnamed namespace and ahead of the tables that use it.
Q_DECLARE_METATYPE(FakeResponse)
Q_DECLARE_METATYPE(HttpTransportError::Kind)

class TestHostileHttpServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each data row and cleanup() after it, so the rest.* events that the
    // log checks rely on are switched on, and a test that turns them off does not affect the next
    // one.
    void init() { QaDiagnostics::setEnabledForTesting(true); }
    void cleanup() { QaDiagnostics::setEnabledForTesting(false); }

    // Memory stays bounded: the client stops reading at the limit, and the server, which
    // writes only as fast as the client reads, has sent little more than that.
    void answersPastTheBodyLimitFail_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::newRow("100 MB announced") << filler(100'000'000, false);
        QTest::newRow("100 MB chunked") << filler(100'000'000, true);
        // Without a final size there is nothing to compare in advance, so the client has to stop
        // by its own count.
        FakeResponse endless = FakeResponse::json(200, {});
        endless.endless = true;
        QTest::newRow("endless") << endless;
        // An error status does not lift the limit: the caller gets the transport error and not an
        // answer with status 500.
        FakeResponse error = filler(100'000'000, true);
        error.status = 500;
        QTest::newRow("100 MB error body") << error;
    }

    void answersPastTheBodyLimitFail()
    {
        QFETCH(FakeResponse, answer);
        RawHttpServer server;
        server.setAnswer(answer);
        // Capturing starts before the call, so the request event is recorded along with the
        // failure.
        LogCapture log;
        QaHttpClient client;
        const auto failure = transportFailure(client, getFrom(server));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpTransportError::Kind::bodyTooLarge);
        // The server counts what it has written, including bytes still in buffers on the way when
        // the client stops. The 8 MiB on top of the limit leaves room for those and is still far
        // below 100 MB.
        QVERIFY2(server.bodyBytesSent() < HttpLimits::apiBodyBytes + 8 * kMiB, qPrintable(QString::number(server.bodyBytesSent())));
        // The list is exact: a refused body leaves a request and a transport error in the log, and
        // no event for an answer.
        QCOMPARE(log.eventNames(), QStringList({"rest.request", "rest.transport_error"}));
        QCOMPARE(log.events()[1].value("errorType").toString(), QStringLiteral("BodyTooLargeError"));
    }

    void answerAtTheBodyLimitIsRead()
    {
        RawHttpServer server;
        // The limit is inclusive: a body of exactly this size is read in full, so the check must
        // compare with "greater than".
        server.setAnswer(filler(HttpLimits::apiBodyBytes, true));
        QaHttpClient client;
        const HttpResponse response = waitTask(client.send(getFrom(server)), 20000);
        QCOMPARE(response.body.size(), HttpLimits::apiBodyBytes);
    }

    // The limits made short for the test; the real ones are checked on the manual clock below.
    void stalledAndTricklingAnswersFail_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<HttpTransportError::Kind>("kind");
        // The least number of milliseconds that must pass before the failure; it matches the
        // shortened limits of 200 for inactivity and 800 overall.
        QTest::addColumn<qint64>("after");
        QTest::newRow("headers held") << FakeResponse::held() << HttpTransportError::Kind::inactivity << qint64(200);
        FakeResponse stall = FakeResponse::json(200, "{\"a\":1}");
        stall.stallAfterHeaders = true;
        QTest::newRow("body stalled") << stall << HttpTransportError::Kind::inactivity << qint64(200);
        // 1000 bytes at 20 ms apiece would take 20 seconds. The gaps are far shorter than the 200
        // ms of allowed silence, so the inactivity limit keeps restarting and only the overall
        // limit of 800 ms can end the call.
        FakeResponse trickle = FakeResponse::json(200, QByteArray(1000, ' '));
        trickle.trickleMs = 20;
        QTest::newRow("one byte at a time") << trickle << HttpTransportError::Kind::overallTime << qint64(800);
    }

    void stalledAndTricklingAnswersFail()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(HttpTransportError::Kind, kind);
        QFETCH(qint64, after);
        RawHttpServer server;
        server.setAnswer(answer);
        LogCapture log;
        // The limits are the body size, the inactivity time and the overall time, in that order;
        // the body limit keeps its real value so that it cannot be the cause here.
        QaHttpClient client(std::make_shared<PlainHttpClient>(HttpLimits{HttpLimits::apiBodyBytes, 200, 800}));
        QElapsedTimer elapsed;
        elapsed.start();
        const auto failure = transportFailure(client, getFrom(server));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), kind);
        // Five milliseconds of slack allow for a timer that fires slightly early. Elapsed time has
        // no upper bound here, so a slow machine does not fail this check.
        QVERIFY(elapsed.elapsed() >= after - 5);
        QCOMPARE(log.eventNames(), QStringList({"rest.request", "rest.transport_error"}));
    }

    void realLimitsRunOnTheInjectableClock()
    {
        // The clock is installed before the client and the call exist, so the limits of this
        // request are measured on it and thirty seconds pass without waiting.
        ManualClock clock;
        clock.install();
        RawHttpServer server;
        server.setAnswer(FakeResponse::held());
        QaHttpClient client;

        std::optional<HttpTransportError> failure;
        bool done = false;
        // The lambda captures nothing on purpose: its closure is a temporary that is gone after
        // this statement, while the coroutine is still suspended. Parameters live in the coroutine
        // frame instead. The client, the result and the flag are passed by reference, so they have
        // to outlive the call.
        auto call = [](QaHttpClient &c, HttpRequest request, std::optional<HttpTransportError> &out,
                       bool &finished) -> QCoro::Task<void> {
            try {
                co_await c.send(std::move(request));
            } catch (const HttpTransportError &error) {
                out = error;
            }
            // Set on success as well as on a transport error, so the test can tell a call that is
            // still waiting from one that ended without failure.
            finished = true;
        }(client, getFrom(server), failure, done);
        // The clock may move only once the request has reached the server; advanced earlier, the
        // time could pass before the wait for an answer has begun.
        QTRY_COMPARE(server.requests().size(), 1);

        // One millisecond short of the limit. The short real wait afterwards lets the event loop
        // deliver a failure that came too early.
        clock.advance(HttpLimits::inactivityLimitMs - 1);
        QTest::qWait(20);
        QVERIFY(!done);
        // Now exactly the limit has passed, and that is already enough to fail.
        clock.advance(1);
        QTRY_VERIFY(done);
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpTransportError::Kind::inactivity);
        // The steps above use the constants themselves and would pass with any value, so the real
        // figures are pinned here.
        QCOMPARE(HttpLimits::inactivityLimitMs, 30'000);
        QCOMPARE(HttpLimits::overallLimitMs, 120'000);
    }

    // The connection is lost after the status line: never an answer, whatever the status.
    void cutBodiesAreTransportErrors_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        FakeResponse ok = FakeResponse::json(200, "{\"items\":[1,2,3,4,5,6,7,8,9]}");
        // Ten of the 29 bytes arrive, so the received length contradicts the announced one.
        ok.cutAfter = 10;
        QTest::newRow("200, shorter than announced") << ok;
        // A cut 404 must not reach the caller as "not found": its body is incomplete, so the code
        // in it cannot be relied on.
        FakeResponse notFound = FakeResponse::json(404, "{\"code\":\"NOT_FOUND\",\"message\":\"gone\"}");
        notFound.cutAfter = 12;
        QTest::newRow("404, shorter than announced") << notFound;
        // Keeps the cut after ten bytes but announces no length; the missing final chunk is the
        // one sign that the body is incomplete.
        FakeResponse chunked = ok;
        chunked.chunked = true;
        QTest::newRow("200, chunked without its end") << chunked;
    }

    void cutBodiesAreTransportErrors()
    {
        QFETCH(FakeResponse, answer);
        RawHttpServer server;
        server.setAnswer(answer);
        LogCapture log;
        QaHttpClient client;
        // Any kind of transport error will do here; what matters is that no answer is returned.
        QVERIFY(transportFailure(client, getFrom(server)));
        QCOMPARE(log.eventNames(), QStringList({"rest.request", "rest.transport_error"}));
        QCOMPARE(log.events()[1].value("route").toString(), QStringLiteral("/v1/x"));
    }

    void faultsOfTheFakeServiceReachTheClient()
    {
        // The same faults are there for tests that run against the fake service.
        FakeService service;
        FakeResponse cut = FakeResponse::json(200, "{\"a\":[1,2,3]}");
        cut.cutAfter = 4;
        service.setAnswer("GET", "/cut", cut);
        service.setAnswer("GET", "/big", filler(100'000'000, false));
        QaHttpClient client;
        // Both faults go through the same client, so the second request also shows that it still
        // works after a lost connection.
        for (const char *path : {"/cut", "/big"}) {
            QVERIFY_THROWS_EXCEPTION(HttpTransportError,
                                     waitTask(client.send(HttpRequest::get(service.baseUrl().resolved(QUrl(path))))));
        }
    }

    void bodylessCommandsSayContentLengthZero_data()
    {
        QTest::addColumn<QByteArray>("method");
        for (const char *method : {"POST", "PUT", "PATCH", "DELETE"})
            QTest::newRow(method) << QByteArray(method);
    }

    void bodylessCommandsSayContentLengthZero()
    {
        QFETCH(QByteArray, method);
        RawHttpServer server;
        QaHttpClient client;
        // Built as an ordinary read with a token, then given another method, so the command has no
        // body at all.
        HttpRequest request = ApiRequest::read(ApiUrl::resolve(server.baseUrl(), QStringLiteral("/v1/notifications/n-1/read")),
                                               QStringLiteral("tok"));
        request.method = method;
        waitTask(client.send(request));
        // Checked before first(), which must not be called on an empty list.
        QCOMPARE(server.requests().size(), 1);
        const RawRequest &sent = server.requests().first();
        // The language list is the machine's; everything else is fixed.
        const QByteArray expected = method + " /v1/notifications/n-1/read HTTP/1.1\r\n"
            "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"
            "authorization: Bearer tok\r\n"
            "x-player-version: 1.1.20\r\n"
            "Content-Length: 0\r\n"
            "Connection: Keep-Alive\r\n"
            "Accept-Encoding: " + sent.header("accept-encoding") + "\r\n"
            "Accept-Language: " + sent.header("accept-language") + "\r\n"
            "User-Agent: Mozilla/5.0\r\n"
            "\r\n";
        // The whole request is compared as text, so a header that is added, lost, moved or spelt
        // differently fails. The two Accept values are copied from the request itself, which
        // leaves their names and places fixed.
        QCOMPARE(sent.bytes(), expected);

        // A read keeps its form: no length, no body.
        waitTask(client.send(HttpRequest::get(ApiUrl::resolve(server.baseUrl(), QStringLiteral("/v1/x")))));
        QVERIFY(!server.requests().last().hasHeader("content-length"));
    }

    // Every id either reaches the server in its own segment, byte for byte, or the request is
    // refused before anything is sent.
    void hostileIdsGoOutExactlyOrNotAtAll()
    {
        QaDiagnostics::setEnabledForTesting(false); // over a thousand requests
        QStringList ids;
        // Ids that both builders have to accept. "%2E" is one of them because its percent sign is
        // encoded again: it travels as %252E and decodes to the same three characters, not to a
        // dot.
        QStringList plain{QStringLiteral("a"), QStringLiteral("t-1042"), QStringLiteral("ё"), QStringLiteral("a."),
                          QStringLiteral("..."), QStringLiteral("a..b"), QStringLiteral("%2E"), QStringLiteral("%2e%2e"),
                          QStringLiteral(" "), QStringLiteral("a/b"), QStringLiteral("?x#y"), QStringLiteral("\\")};
        ids << plain;
        QStringList tails;
        // 128 ASCII characters and five more tails, in five arrangements of dots, make 665 ids;
        // with the 12 plain ones and two builders that is 1354 attempts. Duplicates such as ".."
        // are harmless.
        for (char16_t c = 0; c < 0x80; ++c)
            tails << QString(QChar(c));
        tails << QStringLiteral("ё") << QStringLiteral("€") << QStringLiteral("😀") << QStringLiteral(".") << QStringLiteral("..");
        for (const QString &tail : tails)
            ids << tail << u'.' + tail << QStringLiteral("..") + tail << tail + u'.' << u'.' + tail + u'.';

        RawHttpServer server;
        QaHttpClient client;
        const QUrl base = server.baseUrl();
        // append() keeps the path of its base, so this base has one and the target gains a
        // segment.
        const QUrl basePath(base.toString() + QStringLiteral("/api"));
        QStringList refused;
        for (const QString &id : std::as_const(ids)) {
            for (const bool appended : {false, true}) {
                // Comparing with the count before the call shows that one send makes exactly one
                // request.
                const qsizetype before = server.requests().size();
                // The fixed segment after the id makes a shift visible: an id that split or
                // swallowed a segment would change the count or the last name.
                const QString path = QStringLiteral("/v1/tournaments/") + ApiUrl::segment(id) + QStringLiteral("/result");
                QUrl url;
                try {
                    url = appended ? ApiUrl::append(basePath, path) : ApiUrl::resolve(base, path);
                } catch (const ApiUrl::UnsafePathError &) {
                    // An id is noted if either builder refuses it, so the plain ids below have to
                    // pass both.
                    refused << id;
                    continue;
                }
                waitTask(client.send(HttpRequest::get(url)));
                QCOMPARE(server.requests().size(), before + 1);
                // The leading slash gives an empty first part: "/v1/tournaments/a/result" splits
                // into five parts, and into six with "/api" in front.
                const QList<QByteArray> segments = server.requests().last().target().split('/');
                const QByteArray expectedPrefix = appended ? "api" : "v1";
                QVERIFY2(segments.size() == (appended ? 6 : 5) && segments[1] == expectedPrefix && segments.last() == "result",
                         qPrintable(id + u' ' + QString::fromLatin1(server.requests().last().target())));
                // Counted from the end, the id has the same place in both forms. Decoding once
                // must give back its UTF-8 bytes, so double encoding or a lost character fails.
                QCOMPARE(QByteArray::fromPercentEncoding(segments[segments.size() - 2]), id.toUtf8());
            }
        }
        // Without this check the loop would also pass if every id were refused.
        for (const QString &id : std::as_const(plain))
            QVERIFY2(!refused.contains(id), qPrintable(id));
        for (const QString &id : {QStringLiteral("."), QStringLiteral(".."), QStringLiteral(".a"), QStringLiteral(".1"),
                                  QStringLiteral(".~"), QStringLiteral(".ё")})
            QVERIFY2(refused.contains(id), qPrintable(id));
        // Half of a surrogate pair has no UTF-8 form, so segment() itself refuses it, before
        // either builder is involved.
        QVERIFY_THROWS_EXCEPTION(ApiUrl::UnsafePathError, ApiUrl::segment(QString(QChar(0xD800))));
    }

    void headerValuesWithControlCharactersAreNeverSent_data()
    {
        QTest::addColumn<QByteArray>("value");
        // Sent as it is, the value would end its line and the rest would be read as a header of
        // its own.
        QTest::newRow("CRLF") << QByteArray("tok\r\nX-Injected: 1");
        QTest::newRow("LF") << QByteArray("tok\nX-Injected: 1");
        QTest::newRow("CR") << QByteArray("tok\rX");
        // The length is given because the constructor would otherwise stop at the zero byte and
        // leave a harmless "tok".
        QTest::newRow("NUL") << QByteArray("tok\0X", 5);
        QTest::newRow("ESC") << QByteArray("tok\x1b");
        QTest::newRow("DEL") << QByteArray("tok\x7f");
    }

    void headerValuesWithControlCharactersAreNeverSent()
    {
        QFETCH(QByteArray, value);
        RawHttpServer server;
        LogCapture log;
        QaHttpClient client;
        // Building the request does not refuse the value; the error comes when it is sent.
        HttpRequest request = ApiRequest::read(ApiUrl::resolve(server.baseUrl(), QStringLiteral("/v1/x")),
                                               QString::fromLatin1(value));
        QVERIFY_THROWS_EXCEPTION(UnsafeHeaderError, waitTask(client.send(request)));
        // The plain client is tried as well, so the check cannot sit only in the client that
        // writes the log.
        PlainHttpClient plain;
        QVERIFY_THROWS_EXCEPTION(UnsafeHeaderError, waitTask(plain.send(request)));
        QTest::qWait(20);
        QVERIFY(server.requests().isEmpty());
        // Not even rest.request is logged, so the value is refused before the request is recorded.
        QVERIFY(log.eventNames().isEmpty());
    }

    void redirectToAnotherOriginIsRefused()
    {
        RawHttpServer server;
        RawHttpServer elsewhere;
        FakeResponse redirect = FakeResponse::json(302, {});
        // Both the host name and the port differ from the first server's, although the two servers
        // run on the same machine.
        redirect.headers = {{"Location", "http://localhost:" + QByteArray::number(elsewhere.port()) + "/v1/x"}};
        server.setAnswer(redirect);
        LogCapture log;
        QaHttpClient client;
        const auto failure = transportFailure(client, getFrom(server));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpTransportError::Kind::crossOriginRedirect);
        QVERIFY2(QString::fromUtf8(failure->what()).contains(QStringLiteral("another origin")), failure->what());
        QCOMPARE(log.events("rest.transport_error").first().value("errorType").toString(),
                 QStringLiteral("CrossOriginRedirectError"));
        // Gives a redirect that was followed after all time to reach the second server.
        QTest::qWait(20);
        QVERIFY(elsewhere.requests().isEmpty());

        // Within the origin a redirect is followed.
        redirect.headers = {{"Location", "/v1/y"}};
        // The queued answer serves the next request only; the one after it gets the standing
        // answer set below, so the redirect is not repeated.
        server.enqueue(redirect);
        server.setAnswer(FakeResponse::json(200, "{\"ok\":true}"));
        const HttpResponse response = waitTask(client.send(getFrom(server)));
        QCOMPARE(response.body, QByteArray("{\"ok\":true}"));
        // The body alone would not show which path was asked for; the last target proves that the
        // redirect was followed.
        QCOMPARE(server.requests().last().target(), QByteArray("/v1/y"));
    }
};

QTEST_GUILESS_MAIN(TestHostileHttpServer)
#include "tst_hostile_http_server.moc"

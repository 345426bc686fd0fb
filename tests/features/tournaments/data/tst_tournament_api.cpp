/*
 * Drives the tournament API client against a local fake service and checks both directions: the
 * exact requests it sends, and how it turns answers into results or errors. Calls are coroutines,
 * so a test runs them with wait() when they should succeed and with failureOf() when it expects an
 * exception of a given type. The fake service has to be given its answers before the call starts,
 * and it records the requests for the checks that follow. Two free functions on tournament JSON,
 * for a running game and for the league label, are tested without the service.
 */
#include "api_client_testing.h"
#include "core/network/json_body.h"
#include "features/tournaments/data/tournament_api.h"
#include "features/tournaments/data/tournament_failure.h"

#include <QJsonArray>
#include <QtTest>

#include <functional>

using namespace ApiClientTesting;
using Call = std::function<QCoro::Task<void>(TournamentApi &)>;
// QFETCH carries the columns through QVariant, so the function type and the optional text both
// have to be known as meta types.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestTournamentApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        // The lambdas capture nothing on purpose or need: a coroutine reads captures from its
        // closure, which would have to outlive it. The client comes in as a parameter and lives in
        // the test until wait() returns.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target"); // base "<fake>/api": text URLs keep "/api", resolved ones drop it
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<QByteArray>("body"); // empty: a read without body and content-type

        QTest::newRow("catalog") << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.catalog("tok"); })
                                 << QByteArray("GET") << "/api/v1/player/tournaments?includePreviews=true" << true
                                 << QByteArray();
        // An absolute path resolved against a base replaces the path of the base, so "/api"
        // disappears here. This call also sends neither a token nor includePreviews.
        QTest::newRow("public catalog resolved, no bearer")
            << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.publicCatalog(); }) << QByteArray("GET")
            << "/v1/player/tournaments" << false << QByteArray();
        QTest::newRow("detail") << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.detail("t-1", "tok"); })
                                << QByteArray("GET") << "/api/v1/player/tournaments/t-1" << true << QByteArray();
        // The id must stay a single path segment: "/" becomes %2F, "?" %3F and "#" %23. Unescaped,
        // the question mark would start a query and the hash would cut off "/lobby".
        QTest::newRow("lobby, id with / ? #")
            << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.lobby("x/../y?z#w", "tok"); })
            << QByteArray("GET") << "/api/v1/player/tournaments/x%2F..%2Fy%3Fz%23w/lobby" << true << QByteArray();
        QTest::newRow("spectator access")
            << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.spectatorAccess("t-1", "tok"); })
            << QByteArray("GET") << "/api/v1/player/tournaments/t-1/spectator-access" << true << QByteArray();
        // In a query value the "&" and "=" have to be escaped too, otherwise "x=2" would arrive as
        // a second parameter. The space is sent as %20, not as a plus sign.
        QTest::newRow("materials, id as query value")
            << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.materials("t 1&x=2", "tok"); })
            << QByteArray("GET") << "/api/v1/player/materials?tournamentId=t%201%26x%3D2" << true << QByteArray();
        QTest::newRow("leagues") << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.leagues("tok"); })
                                 << QByteArray("GET") << "/api/v1/player/leagues" << true << QByteArray();
        // Without a promo code the body is an empty object: the key is left out, not sent as null.
        QTest::newRow("enroll without promo")
            << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.enroll("t-1", "tok"); }) << QByteArray("POST")
            << "/api/v1/player/tournaments/t-1/enroll" << true << QByteArray("{}");
        // Cyrillic letters go out as plain UTF-8 and the plus sign stays as it is, because this is
        // JSON and not a form or a query.
        QTest::newRow("enroll with promo")
            << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.enroll("t-1", "tok", QStringLiteral("ЛЕТО+1")); })
            << QByteArray("POST") << "/api/v1/player/tournaments/t-1/enroll" << true
            << QByteArray("{\"promoCode\":\"ЛЕТО+1\"}");
        QTest::newRow("leave") << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.leave("t-1", "tok"); })
                               << QByteArray("POST") << "/api/v1/player/tournaments/t-1/leave" << true << QByteArray("{}");
        QTest::newRow("watch") << Call([](TournamentApi &a) -> QCoro::Task<void> { co_await a.watch("t-1", "tok"); })
                               << QByteArray("POST") << "/api/v1/player/tournaments/t-1/watch" << true << QByteArray("{}");
    }

    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(bool, bearer);
        QFETCH(QByteArray, body);

        FakeService service;
        // The materials call expects a list and the other calls an object. With the wrong kind,
        // the call would end in a JsonBodyError before the request could be checked.
        service.setFallback([](const RecordedRequest &r) {
            return FakeResponse::json(r.path.contains(QLatin1String("materials")) ? "[]" : "{}");
        });
        const AppConfig config = configFor(service, QStringLiteral("/api"));
        TournamentApi api(config);
        wait(call(api));

        // An empty expected body stands for a read, so the flag for a JSON body follows from it.
        // nullopt means that no bearer is expected.
        verifyPlayerRequest(service, method, target, body, !body.isEmpty(),
                            bearer ? std::optional<QByteArray>("Bearer tok") : std::nullopt);
        // A failed check inside the helper does not end this function, and first() below must not
        // run on an empty list of requests.
        if (QTest::currentTestFailed())
            return;
        const RecordedRequest &r = service.requests().first();
        const bool isEnroll = target.endsWith(QLatin1String("/enroll"));
        // Only enrolling carries a request id; the other calls, leave and watch included, must not
        // have one. The id is made of at least 16 digits and nothing else.
        QCOMPARE(r.hasHeader("x-request-id"), isEnroll);
        if (isEnroll)
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{16,}$")).match(QString::fromLatin1(r.header("x-request-id"))).hasMatch());
    }

    void catalogPagesMergesPagesInOrder()
    {
        FakeService service;
        // The answers are queued and used up in this order, one for each page. The first cursor
        // contains characters that need escaping in a query.
        service.enqueue("GET", "/v1/player/tournaments",
                        FakeResponse::json(R"({"tournaments":[{"id":"t1"}],"nextCursor":"a+/b"})"));
        // A page without a "tournaments" list counts as empty. It must not end the walk, because
        // it still names a next cursor.
        service.enqueue("GET", "/v1/player/tournaments", FakeResponse::json(R"({"nextCursor":"b"})"));
        service.enqueue("GET", "/v1/player/tournaments",
                        FakeResponse::json(R"({"tournaments":[{"id":"t2"},{"id":"t3"}],"total":3,"nextCursor":null})"));
        const AppConfig config = configFor(service);
        TournamentApi api(config);

        const QJsonObject all = wait(api.catalogPages("tok", QStringLiteral("REGISTRATION_OPEN")));

        QStringList targets;
        for (const RecordedRequest &r : service.requests())
            targets << r.target();
        // Each page repeats the status filter, and the cursor is the one from the page before:
        // "a+/b" is sent as a%2B%2Fb. An unescaped plus could be read as a space.
        QCOMPARE(targets, QStringList({
                              "/v1/player/tournaments?status=REGISTRATION_OPEN&includePreviews=true",
                              "/v1/player/tournaments?status=REGISTRATION_OPEN&cursor=a%2B%2Fb&includePreviews=true",
                              "/v1/player/tournaments?status=REGISTRATION_OPEN&cursor=b&includePreviews=true",
                          }));
        // The items follow the order of the pages: t1 from the first, none from the second, then
        // t2 and t3 from the third.
        QCOMPARE(all.value("tournaments").toArray(),
                 QJsonArray({QJsonObject{{"id", "t1"}}, QJsonObject{{"id", "t2"}}, QJsonObject{{"id", "t3"}}}));
        // Only the last page has a total, and the merged document has to carry it.
        QCOMPARE(all.value("total").toInt(), 3);
        // isNull() is false for a missing key, which reads as undefined. The merged document
        // therefore has to contain nextCursor as an explicit null.
        QVERIFY(all.value("nextCursor").isNull());
    }

    void catalogPagesStopsOnARepeatedCursorOrAFailedPage()
    {
        FakeService service;
        service.enqueue("GET", "/v1/player/tournaments", FakeResponse::json(R"({"tournaments":[],"nextCursor":"a"})"));
        service.enqueue("GET", "/v1/player/tournaments", FakeResponse::json(R"({"tournaments":[],"nextCursor":"a"})"));
        const AppConfig config = configFor(service);
        TournamentApi api(config);

        // The page fetched with cursor "a" names "a" as the next one again. Following it would
        // fetch the same page without end, so the call fails instead.
        const std::optional<TournamentFailure> repeated = failureOf<TournamentFailure>(api.catalogPages("tok"));
        QVERIFY(repeated);
        // One request without a cursor and one with "a"; a third would mean that the repeated
        // cursor had been followed.
        QCOMPARE(service.requests().size(), 2);
        QCOMPARE(service.requests().first().target(), "/v1/player/tournaments?includePreviews=true");
        // No error response lies behind this failure, so it has no code, no correlation id and no
        // reasons.
        QVERIFY(!repeated->code() && !repeated->correlationId() && repeated->reasonCodes().isEmpty());

        // The second case starts with a clean record. Its first page succeeds and the next one
        // fails: the whole call then throws with the status and code of that page, and the part
        // already read is not returned.
        service.clearRequests();
        service.enqueue("GET", "/v1/player/tournaments", FakeResponse::json(R"({"tournaments":[],"nextCursor":"c"})"));
        service.enqueue("GET", "/v1/player/tournaments", FakeResponse::json(503, R"({"code":"MAINTENANCE"})"));
        const std::optional<TournamentFailure> failed = failureOf<TournamentFailure>(api.catalogPages("tok"));
        QVERIFY(failed);
        QCOMPARE(failed->statusCode(), 503);
        QCOMPARE(failed->code(), std::optional<QString>("MAINTENANCE"));
    }

    void failureFromErrorResponse_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<FakeHeaders>("headers");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QString>>("correlationId");
        QTest::addColumn<QStringList>("reasonCodes");

        // Expected where the failure must have no value at all, which is different from an empty
        // text.
        const std::optional<QString> none;
        QTest::newRow("code first") << QByteArray(R"({"code":"PROMO_REQUIRED","message":"m","title":"t"})") << FakeHeaders{}
                                    << std::optional<QString>("PROMO_REQUIRED") << none << QStringList();
        // "message" is used when "code" is missing. The number 7 is dropped from the reasons,
        // while the texts around it keep their order.
        QTest::newRow("message, text reason codes only")
            << QByteArray(R"({"message":"Регистрация закрыта","reasonCodes":["AGE","LEAGUE",7]})") << FakeHeaders{}
            << std::optional<QString>("Регистрация закрыта") << none << QStringList({"AGE", "LEAGUE"});
        // "title" comes last in the chain. A reasonCodes value that is a single text and not a
        // list gives no reasons.
        QTest::newRow("title last") << QByteArray(R"({"title":"Conflict","reasonCodes":"AGE"})") << FakeHeaders{}
                                    << std::optional<QString>("Conflict") << none << QStringList();
        // The key that is present decides, even when its value is unusable: an empty "code" gives
        // no code, although "message" has a text. The number 42 in the next row behaves the same
        // way.
        QTest::newRow("empty code does not fall back") << QByteArray(R"({"code":"","message":"m"})") << FakeHeaders{}
                                                       << none << none << QStringList();
        QTest::newRow("number code does not fall back") << QByteArray(R"({"code":42,"message":"m"})") << FakeHeaders{}
                                                        << none << none << QStringList();
        // A body that cannot be read must not hide the failure: the status is still reported, only
        // the details are empty. A JSON list is treated likewise.
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << FakeHeaders{} << none << none << QStringList();
        QTest::newRow("JSON list") << QByteArray(R"(["CODE"])") << FakeHeaders{} << none << none << QStringList();
        QTest::newRow("x-request-id as correlation id")
            << QByteArray("{}") << FakeHeaders{{"X-Request-Id", "req-7"}} << none << std::optional<QString>("req-7")
            << QStringList();
        // The correlation header wins although it comes second in the list, so the choice does not
        // depend on the order. The mixed spelling in these rows also checks that header names
        // match without regard to case.
        QTest::newRow("x-correlation-id wins")
            << QByteArray("{}") << FakeHeaders{{"x-request-id", "req-7"}, {"X-Correlation-Id", "corr-1"}} << none
            << std::optional<QString>("corr-1") << QStringList();
    }

    void failureFromErrorResponse()
    {
        QFETCH(QByteArray, body);
        QFETCH(FakeHeaders, headers);
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QString>, correlationId);
        QFETCH(QStringList, reasonCodes);

        FakeService service;
        FakeResponse answer = FakeResponse::json(409, body);
        // The row's headers are added to those the answer already has, so they do not replace
        // them.
        answer.headers += headers;
        service.setAnswer("POST", "/v1/player/tournaments/t-1/enroll", answer);
        const AppConfig config = configFor(service);
        TournamentApi api(config);

        // Enrolling stands in for the calls here; the test looks only at how a 409 answer is
        // turned into a failure.
        const std::optional<TournamentFailure> failure = failureOf<TournamentFailure>(api.enroll("t-1", "tok"));
        QVERIFY(failure);
        QCOMPARE(failure->statusCode(), 409);
        QCOMPARE(failure->code(), code);
        QCOMPARE(failure->correlationId(), correlationId);
        QCOMPARE(failure->reasonCodes(), reasonCodes);
    }

    void failureText()
    {
        // A missing correlation id is written as the word null. The text has no field for the
        // reason codes.
        QCOMPARE(TournamentFailure(409, QStringLiteral("PROMO_REQUIRED"), std::nullopt, {}).toString(),
                 "TournamentFailure(statusCode: 409, code: PROMO_REQUIRED, correlationId: null)");
    }

    void successOfTheWrongKindIsADecodingError()
    {
        FakeService service;
        // All three answers have a success status but the wrong content: a list for an object, an
        // object for a list, and plain text. They have to raise JsonBodyError, so code that
        // catches only TournamentFailure will not see them.
        service.setAnswer("GET", "/v1/player/tournaments/t-1", FakeResponse::json("[]"));
        service.setAnswer("GET", "/v1/player/materials", FakeResponse::json("{}"));
        service.setAnswer("GET", "/v1/player/leagues", FakeResponse::text(200, "ok"));
        const AppConfig config = configFor(service);
        TournamentApi api(config);

        QVERIFY(failureOf<JsonBodyError>(api.detail("t-1", "tok")));
        QVERIFY(failureOf<JsonBodyError>(api.materials("t-1", "tok")));
        QVERIFY(failureOf<JsonBodyError>(api.leagues("tok")));
    }

    void activeGameForTournament_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("expected");
        // The one row where everything fits: active is the boolean true, the tournament id matches
        // and the session id is not empty. Each row below changes one of these and must give
        // false.
        QTest::newRow("running game") << QByteArray(R"({"active":true,"tournamentId":"t-1","sessionId":"s-1"})") << true;
        QTest::newRow("empty session") << QByteArray(R"({"active":true,"tournamentId":"t-1","sessionId":""})") << false;
        QTest::newRow("other tournament") << QByteArray(R"({"active":true,"tournamentId":"t-2","sessionId":"s-1"})") << false;
        QTest::newRow("active as text") << QByteArray(R"({"active":"true","tournamentId":"t-1","sessionId":"s-1"})") << false;
        QTest::newRow("not active") << QByteArray(R"({"active":false,"tournamentId":"t-1","sessionId":"s-1"})") << false;
    }

    void activeGameForTournament()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, expected);
        QCOMPARE(isActiveGameForTournament(QJsonDocument::fromJson(answer).object(), "t-1"), expected);
    }

    void leagueLabel_data()
    {
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<QString>("label");
        // A value that is no list means the same as an empty list: no restriction, so the label
        // says all leagues.
        QTest::newRow("not a list") << QByteArray(R"("JUNIOR")") << "Все лиги";
        QTest::newRow("empty") << QByteArray("[]") << "Все лиги";
        // JUNIOR and JUNIOR_PLUS share the name "Юниоры", so repeats are removed by name and not
        // by code. The order follows the codes, which puts "Профи" first.
        QTest::newRow("names in order, repeats once") << QByteArray(R"(["PRO","JUNIOR","JUNIOR_PLUS"])")
                                                      << "Профи · Юниоры";
        // One code without a known name replaces the whole label with the general wording;
        // "Юниоры" alone would tell the reader only part of the restriction.
        QTest::newRow("unknown code") << QByteArray(R"(["JUNIOR","MASTER"])") << "Для участников выбранных лиг";
        QTest::newRow("blank name") << QByteArray(R"(["BLANK"])") << "Для участников выбранных лиг";
    }

    void leagueLabel()
    {
        QFETCH(QByteArray, codes);
        QFETCH(QString, label);
        // BLANK maps to spaces only, which has to count as having no name.
        const QHash<QString, QString> names{
            {"JUNIOR", "Юниоры"}, {"JUNIOR_PLUS", "Юниоры"}, {"PRO", "Профи"}, {"BLANK", "  "}};
        // QJsonDocument needs a list or an object at the top level, and one row is a bare text.
        // Wrapping the value in brackets and taking the first element lets all the rows go the
        // same way.
        QCOMPARE(tournamentLeagueLabel(QJsonDocument::fromJson("[" + codes + "]").array().first(), names), label);
    }
};

// No windows are needed here, but the network calls still need an event loop, which the core
// application of this macro provides.
QTEST_GUILESS_MAIN(TestTournamentApi)
#include "tst_tournament_api.moc"

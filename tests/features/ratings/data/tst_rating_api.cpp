/*
 * Checks what RatingApi puts on the wire and how it reads the answers, with a FakeService standing
 * in for the server. A table of coroutine lambdas drives one shared test: it runs a call, waits
 * for the task and compares the recorded method, target and body. Three further tests build their
 * own service and cover what the table cannot: fresh request ids, the special reading of 404, and
 * the two kinds of error. The service has to exist before the config made from it, and the config
 * before the api.
 */
#include "api_client_testing.h"
#include "core/network/json_body.h"
#include "features/ratings/data/rating_api.h"
#include "features/ratings/data/rating_failure.h"

#include <QtTest>

#include <functional>

using namespace ApiClientTesting;
using Call = std::function<QCoro::Task<void>(RatingApi &)>;
// QTest::addColumn rejects a type without a metatype declaration at compile time, and QFETCH reads
// the value back by the same type.
Q_DECLARE_METATYPE(Call)

class TestRatingApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        // A path that starts with a slash replaces the base path when it is resolved, so the
        // history list loses "/api" while history detail, like the rest, keeps it.
        QTest::addColumn<QString>("target"); // base "<fake>/api": only history is resolved
        QTest::addColumn<QByteArray>("body");

        // The body defaults to empty, so the GET rows leave it out. The target goes through
        // fromUtf8 because the column is a QString, while method and body stay raw bytes.
        auto row = [](const char *name, Call call, const char *method, const char *target, const char *body = "") {
            QTest::newRow(name) << call << QByteArray(method) << QString::fromUtf8(target) << QByteArray(body);
        };
        row("summary", [](RatingApi &a) -> QCoro::Task<void> { co_await a.summary("tok"); }, "GET",
            "/api/v1/player/ratings/summary");
        row("leaderboard defaults", [](RatingApi &a) -> QCoro::Task<void> { co_await a.leaderboard("tok"); }, "GET",
            "/api/v1/player/ratings/leaderboard?scopeType=GLOBAL&scopeKey=global&aroundMe=false&offset=0");
        // The plus must become %2B, since a bare one can be read as a space in a query. The offset
        // is the second argument but comes last in the target.
        row("leaderboard scoped",
            [](RatingApi &a) -> QCoro::Task<void> { co_await a.leaderboard("tok", 40, "Лига 7+", "LEAGUE"); }, "GET",
            "/api/v1/player/ratings/leaderboard?scopeType=LEAGUE&scopeKey=%D0%9B%D0%B8%D0%B3%D0%B0%207%2B&aroundMe=false&offset=40");
        row("authors", [](RatingApi &a) -> QCoro::Task<void> { co_await a.authors("tok"); }, "GET",
            "/api/v1/player/ratings/authors");
        row("seasons", [](RatingApi &a) -> QCoro::Task<void> { co_await a.seasons("tok"); }, "GET",
            "/api/v1/player/seasons");
        row("history without filters", [](RatingApi &a) -> QCoro::Task<void> { co_await a.history("tok"); }, "GET",
            "/v1/player/history");
        // An empty seasonId drops the whole parameter instead of sending "seasonId=". The
        // ampersand in "A&B" becomes %26, or it would start a new parameter.
        row("history, empty season left out",
            [](RatingApi &a) -> QCoro::Task<void> {
                // A named filter: GCC 12 destroys a braced temporary inside co_await twice.
                const RatingHistoryFilter filter{.year = 2026, .seasonId = "", .gameModeKey = "blitz", .leagueCode = "A&B"};
                co_await a.history("tok", filter);
            },
            "GET", "/v1/player/history?year=2026&gameModeKey=blitz&leagueCode=A%26B");
        row("history, every filter",
            [](RatingApi &a) -> QCoro::Task<void> {
                const RatingHistoryFilter filter{.year = 2025, .seasonId = "s1", .gameModeKey = "g", .leagueCode = "L"};
                co_await a.history("tok", filter);
            },
            "GET", "/v1/player/history?year=2025&seasonId=s1&gameModeKey=g&leagueCode=L");
        // The slash inside the id is sent as %2F, so "rev/1" stays one path segment.
        row("history detail", [](RatingApi &a) -> QCoro::Task<void> { co_await a.historyDetail("rev/1", "tok"); }, "GET",
            "/api/v1/player/history/rev%2F1");
        row("leagues", [](RatingApi &a) -> QCoro::Task<void> { co_await a.leagues("tok"); }, "GET",
            "/api/v1/player/leagues");
        row("age leagues", [](RatingApi &a) -> QCoro::Task<void> { co_await a.ageLeagues("tok"); }, "GET",
            "/api/v1/player/age-leagues");
        row("apply, code with space and slash",
            [](RatingApi &a) -> QCoro::Task<void> { co_await a.applyToLeague("SPECIAL A/B", "Хочу в лигу", "tok"); },
            "POST", "/api/v1/player/leagues/SPECIAL%20A%2FB/applications", R"({"message":"Хочу в лигу"})");
        // Withdrawing has nothing to say but still posts an empty JSON object, not an empty body.
        row("withdraw",
            [](RatingApi &a) -> QCoro::Task<void> { co_await a.withdrawLeagueApplication("app 1", "tok"); }, "POST",
            "/api/v1/player/league-applications/app%201/withdraw", "{}");
        // An unescaped question mark would end the path and turn "1/feedback" into a query.
        row("feedback", [](RatingApi &a) -> QCoro::Task<void> { co_await a.tournamentFeedback("t?1", "tok"); }, "GET",
            "/api/v1/player/tournaments/t%3F1/feedback");
        row("rate", [](RatingApi &a) -> QCoro::Task<void> { co_await a.rateTournament("t-1", "tok", 9); }, "POST",
            "/api/v1/player/tournaments/t-1/feedback", R"({"score":9})");
    }

    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);

        FakeService service;
        // The summary, seasons and history lists need an array and the other calls an object; the
        // wrong kind would raise JsonBodyError before the request is checked. History detail ends
        // in its id, not in "/history", so it gets the object.
        service.setFallback([](const RecordedRequest &r) {
            const bool list = r.path.endsWith(QLatin1String("/summary")) || r.path.endsWith(QLatin1String("/seasons"))
                || r.path.endsWith(QLatin1String("/history"));
            return FakeResponse::json(list ? "[]" : "{}");
        });
        const AppConfig config = configFor(service, QStringLiteral("/api"));
        RatingApi api(config);
        // The task holds a reference to api, which is a local here, so it has to finish before
        // this function returns.
        wait(call(api));

        verifyPlayerRequest(service, method, target, body, method == "POST");
        if (QTest::currentTestFailed())
            return;
    }

    void chooseAgeLeagueSendsANewRequestIdEachTime()
    {
        FakeService service;
        // One setAnswer serves both calls below. The space in "AGE 10" shows up as %20 in the
        // registered path.
        service.setAnswer("POST", "/v1/player/age-leagues/AGE%2010/select", FakeResponse::json(R"({"selected":true})"));
        const AppConfig config = configFor(service);
        RatingApi api(config);

        QCOMPARE(wait(api.chooseAgeLeague("AGE 10", "tok")).value("selected"), QJsonValue(true));
        wait(api.chooseAgeLeague("AGE 10", "tok"));
        QCOMPARE(service.requests().size(), 2);
        // The anchors make requestId the sole key of the body. The fixed 4 and the [89ab] group
        // are the version and variant digits of a random UUID.
        const QRegularExpression uuid(QStringLiteral("^\\{\"requestId\":\"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\"\\}$"));
        QVERIFY(uuid.match(QString::fromLatin1(service.requests()[0].body)).hasMatch());
        QVERIFY(uuid.match(QString::fromLatin1(service.requests()[1].body)).hasMatch());
        QVERIFY(service.requests()[0].body != service.requests()[1].body);
    }

    void ageLeaguesReadsNotFoundAsDisabled()
    {
        FakeService service;
        const AppConfig config = configFor(service);
        RatingApi api(config);
        // For this call 404 means the feature is off and becomes an ordinary result; the 403 set
        // next on the same route still throws.
        service.setAnswer("GET", "/v1/player/age-leagues", FakeResponse::text(404, "Not Found"));
        QCOMPARE(wait(api.ageLeagues("tok")), QJsonObject({{"enabled", false}}));
        service.setAnswer("GET", "/v1/player/age-leagues", FakeResponse::json(403, R"({"code":"FORBIDDEN"})"));
        QVERIFY(failureOf<RatingFailure>(api.ageLeagues("tok")));
    }

    void failures()
    {
        FakeService service;
        const AppConfig config = configFor(service);
        RatingApi api(config);
        // 404 is an ordinary failure everywhere but the age leagues.
        QVERIFY(failureOf<RatingFailure>(api.leagues("tok")));
        // The body is not JSON, yet the error is RatingFailure: a bad status is reported as such
        // and not as a parse error.
        service.setAnswer("GET", "/v1/player/leagues", FakeResponse::text(502, "<html>"));
        QVERIFY(failureOf<RatingFailure>(api.leagues("tok")));
        // With a good status the top-level type decides: leagues must be an object and seasons an
        // array, and the opposite kind gives JsonBodyError.
        service.setAnswer("GET", "/v1/player/leagues", FakeResponse::json("[]"));
        QVERIFY(failureOf<JsonBodyError>(api.leagues("tok")));
        service.setAnswer("GET", "/v1/player/seasons", FakeResponse::json("{}"));
        QVERIFY(failureOf<JsonBodyError>(api.seasons("tok")));
    }
};

// No window is opened here, so a QCoreApplication is enough to run the event loop.
QTEST_GUILESS_MAIN(TestRatingApi)
#include "tst_rating_api.moc"

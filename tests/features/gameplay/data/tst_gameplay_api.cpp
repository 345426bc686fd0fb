/*
 * Runs GameplayApi against a local fake service to check the requests it sends and how it reports
 * bad answers. A table of calls gives each one's expected path, and one test body awaits the call
 * and inspects the recorded request. A second test changes the answer for one path and checks
 * which failure type comes out.
 */
#include "api_client_testing.h"
#include "core/network/json_body.h"
#include "features/gameplay/data/gameplay_api.h"
#include "features/gameplay/data/gameplay_failure.h"

#include <QtTest>

#include <functional>

using namespace ApiClientTesting;
using Call = std::function<QCoro::Task<QJsonObject>(GameplayApi &)>;
// QTest stores table cells as meta types, so the callable needs this declaration to be a column.
Q_DECLARE_METATYPE(Call)

class TestGameplayApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("target"); // resolved: the base's "/api" is replaced
        QTest::newRow("active") << Call([](GameplayApi &a) { return a.active("tok"); }) << "/v1/player/realtime/active";
        // The slash inside the id must become %2F, so that s/1 stays a single path segment.
        QTest::newRow("state") << Call([](GameplayApi &a) { return a.state("s/1", "tok"); })
                               << "/v1/player/game-runtime/sessions/s%2F1";
        QTest::newRow("result") << Call([](GameplayApi &a) { return a.result("t-1", "tok"); })
                                << "/v1/player/game-runtime/tournaments/t-1/result";
    }

    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QString, target);
        FakeService service;
        // One body serves all rows, since the paths differ; reading "active" back only shows that
        // the parsed object is returned.
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(R"({"active":false})"); });
        const AppConfig config = configFor(service, QStringLiteral("/api"));
        GameplayApi api(config);

        QCOMPARE(wait(call(api)).value("active"), QJsonValue(false));
        verifyPlayerRequest(service, "GET", target, "", false);
    }

    void failures()
    {
        FakeService service;
        const AppConfig config = configFor(service);
        GameplayApi api(config);

        // An error status gives GameplayFailure whether its body is JSON with a code or plain
        // text.
        service.setAnswer("GET", "/v1/player/realtime/active", FakeResponse::json(401, R"({"code":"TOKEN_EXPIRED"})"));
        QVERIFY(failureOf<GameplayFailure>(api.active("tok")));
        service.setAnswer("GET", "/v1/player/realtime/active", FakeResponse::text(500, "oops"));
        QVERIFY(failureOf<GameplayFailure>(api.active("tok")));
        // With status 200 the body decides: an array is refused even though it holds an object,
        // just like text that is not JSON.
        service.setAnswer("GET", "/v1/player/realtime/active", FakeResponse::json(R"([{"active":true}])"));
        QVERIFY(failureOf<JsonBodyError>(api.active("tok")));
        service.setAnswer("GET", "/v1/player/realtime/active", FakeResponse::text(200, "not json"));
        QVERIFY(failureOf<JsonBodyError>(api.active("tok")));
    }
};

QTEST_GUILESS_MAIN(TestGameplayApi)
#include "tst_gameplay_api.moc"

/*
 * Runs FamilyApi against a fake HTTP service and checks both directions of the traffic: what goes
 * out, and what a failing or malformed answer turns into. The request rows carry the call itself
 * as a std::function, so one test body can run them and compare the recorded request with the row.
 * The error rows give one answer to several calls and compare the resulting codes, because the
 * calls read an error body by different rules. The last test sets answers per path and separates a
 * FamilyFailure from a JsonBodyError that reaches the caller. Services and clients are local to a
 * test run, so nothing carries over between rows.
 */
#include "api_client_testing.h"
#include "core/network/json_body.h"
#include "features/family/data/family_api.h"
#include "features/family/data/family_failure.h"

#include <QtTest>

#include <functional>

using namespace ApiClientTesting;
using Call = std::function<QCoro::Task<void>(FamilyApi &)>;
// Test data columns hold their values through Qt's metatype system, which is how a callable can be
// a column. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Call)

namespace {

// The "create" row spells out the JSON of exactly this value, so a change here needs the same
// change there.
NewChildAccount sampleChild()
{
    return {.displayName = "Алиса", .identifier = "alisa", .password = "Секрет-42", .dateOfBirth = "2016-05-04",
            .city = "Казань", .requestId = "req-1"};
}

QString codeOf(const std::optional<FamilyFailure> &failure) { return failure ? failure->code() : QStringLiteral("<none>"); }

} // namespace

class TestFamilyApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target"); // resolved: the base's "/api" is replaced
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("requestIdHeader");

        // Values must be streamed in the order and with the types of the columns above, hence the
        // conversions from const char *. Rows that leave out the last two arguments expect an
        // empty body and no request id header.
        auto row = [](const char *name, Call call, const char *method, const char *target, const char *body = "",
                      bool requestId = false) {
            QTest::newRow(name) << call << QByteArray(method) << QString::fromUtf8(target) << QByteArray(body) << requestId;
        };
        row("children", [](FamilyApi &f) -> QCoro::Task<void> { co_await f.children("tok"); }, "GET",
            "/v1/family/v2/children");
        // Each slash in the id must become %2F so the id stays one path segment. Sent raw,
        // "children/c/../1" would resolve to "children/1", which is another child.
        row("overview, id with a slash", [](FamilyApi &f) -> QCoro::Task<void> { co_await f.overview("c/../1", "tok"); },
            "GET", "/v1/family/v2/children/c%2F..%2F1");
        // The expected keys follow the order of sampleChild(). A QJsonObject would sort them and
        // put "city" first.
        row("create, fixed key order",
            [](FamilyApi &f) -> QCoro::Task<void> {
                const NewChildAccount child = sampleChild();
                co_await f.createChild("tok", child);
            },
            "POST", "/v1/family/v2/children",
            R"({"displayName":"Алиса","identifier":"alisa","password":"Секрет-42","dateOfBirth":"2016-05-04","city":"Казань","requestId":"req-1"})",
            true);
        row("update",
            [](FamilyApi &f) -> QCoro::Task<void> {
                const QJsonObject changes{{"city", "Пермь"}};
                co_await f.updateChild("c-1", "tok", changes);
            },
            "PATCH", "/v1/family/v2/children/c-1", R"({"city":"Пермь"})");
        row("start contact", [](FamilyApi &f) -> QCoro::Task<void> { co_await f.startContact("c-1", "tok"); }, "POST",
            "/v1/family/v2/children/c-1/contact", "{}");
        row("confirm contact",
            [](FamilyApi &f) -> QCoro::Task<void> { co_await f.confirmContact("c-1", "tok", "ch-9", "123456"); }, "POST",
            "/v1/family/v2/children/c-1/contact/confirm", R"({"challengeId":"ch-9","code":"123456"})");
        row("permission", [](FamilyApi &f) -> QCoro::Task<void> { co_await f.participationPermission("c-1", "tok"); },
            "GET", "/v1/player/family/children/c-1/participation-permission");
        row("grant",
            [](FamilyApi &f) -> QCoro::Task<void> {
                // OrderedJsonObject keeps insertion order, while a QJsonObject would write
                // "confirmed" before "requestId". The "grant" argument ends up as the last path
                // segment.
                const OrderedJsonObject body = OrderedJsonObject().insert("requestId", "r-1").insert("confirmed", true);
                co_await f.changeParticipationPermission("c-1", "tok", "grant", body);
            },
            "POST", "/v1/player/family/children/c-1/participation-permission/grant", R"({"requestId":"r-1","confirmed":true})");
        // The header is expected although the body has no requestId; "grant" is the opposite case,
        // with an id in the body and no header.
        row("unlink", [](FamilyApi &f) -> QCoro::Task<void> { co_await f.unlink("c-1", "tok"); }, "POST",
            "/v1/family/children/c-1/unlink", "{}", true);
        // A raw # would start the URL fragment and cut off "/history", so it has to arrive as %23.
        row("history", [](FamilyApi &f) -> QCoro::Task<void> { co_await f.history("c#1", "tok"); }, "GET",
            "/v1/family/children/c%231/history");
    }

    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(bool, requestIdHeader);

        FakeService service;
        // History decodes an array and fails on an object, so its path needs its own default
        // answer.
        service.setFallback([](const RecordedRequest &r) {
            return FakeResponse::json(r.path.endsWith(QLatin1String("/history")) ? "[]" : "{}");
        });
        const AppConfig config = configFor(service, QStringLiteral("/api"));
        FamilyApi api(config);
        wait(call(api));

        verifyPlayerRequest(service, method, target, body, method != "GET");
        // A failed check inside the helper returns only from the helper. Without this test the
        // code would go on to first(), which needs at least one recorded request.
        if (QTest::currentTestFailed())
            return;
        const RecordedRequest &r = service.requests().first();
        QCOMPARE(r.hasHeader("x-request-id"), requestIdHeader);
        // The value must be digits only, at least 16 of them. In the "create" row it therefore
        // cannot be the body's "req-1".
        if (requestIdHeader)
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{16,}$")).match(QString::fromLatin1(r.header("x-request-id"))).hasMatch());
    }

    void errorCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The two columns differ because the calls accept different codes. This one takes
        // upper-case words with underscores; creation takes the text as it comes, so
        // AGE_6_REQUIRED is the fallback here and itself there.
        QTest::addColumn<QString>("decoded");    // children, permission change
        QTest::addColumn<QString>("creation");   // createChild

        const QString fallback = QStringLiteral("FAMILY_ERROR");
        QTest::newRow("upper-case code") << 409 << QByteArray(R"({"code":"CHILD_LIMIT_REACHED","message":"X"})")
                                         << "CHILD_LIMIT_REACHED" << "CHILD_LIMIT_REACHED";
        QTest::newRow("code with a digit") << 409 << QByteArray(R"({"code":"AGE_6_REQUIRED"})") << fallback
                                           << "AGE_6_REQUIRED";
        QTest::newRow("lower-case code") << 409 << QByteArray(R"({"code":"child_exists"})") << fallback << "child_exists";
        QTest::newRow("upper-case message only") << 400 << QByteArray(R"({"message":"IDENTIFIER_TAKEN"})")
                                                 << "IDENTIFIER_TAKEN" << "IDENTIFIER_TAKEN";
        QTest::newRow("free message") << 400 << QByteArray(R"({"message":"Логин занят"})") << fallback << "Логин занят";
        // A code that is not a string ends the search for the decoded calls, although FREE_TEXT
        // alone would pass. Creation skips the number and uses the message.
        QTest::newRow("number code") << 400 << QByteArray(R"({"code":5,"message":"FREE_TEXT"})") << fallback
                                     << "FREE_TEXT";
        QTest::newRow("empty object") << 500 << QByteArray("{}") << fallback << fallback;
        QTest::newRow("not JSON") << 502 << QByteArray("Bad gateway") << fallback << fallback;
    }

    void errorCodes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, decoded);
        QFETCH(QString, creation);

        FakeService service;
        service.setFallback([&](const RecordedRequest &) { return FakeResponse::json(status, body); });
        const AppConfig config = configFor(service);
        FamilyApi api(config);

        QCOMPARE(codeOf(failureOf<FamilyFailure>(api.children("tok"))), decoded);
        QCOMPARE(codeOf(failureOf<FamilyFailure>(api.changeParticipationPermission("c-1", "tok", "revoke", {}))), decoded);
        QCOMPARE(codeOf(failureOf<FamilyFailure>(api.createChild("tok", sampleChild()))), creation);
        // Unlink and history never read the body.
        QCOMPARE(codeOf(failureOf<FamilyFailure>(api.unlink("c-1", "tok"))), fallback());
        QCOMPARE(codeOf(failureOf<FamilyFailure>(api.history("c-1", "tok"))), fallback());
    }

    void successWithoutAnObject()
    {
        FakeService service;
        const AppConfig config = configFor(service);
        FamilyApi api(config);

        // The decoded rows turn a broken success into a family failure...
        service.setAnswer("GET", "/v1/family/v2/children", FakeResponse::json(R"([{"id":"c-1"}])"));
        QCOMPARE(codeOf(failureOf<FamilyFailure>(api.children("tok"))), fallback());
        // A "code" key counts as an error only with a failing status; in a 200 answer it is
        // ordinary data.
        service.setAnswer("GET", "/v1/family/v2/children", FakeResponse::json(R"({"code":"NOT_AN_ERROR"})"));
        QCOMPARE(wait(api.children("tok")).value("code").toString(), "NOT_AN_ERROR");
        service.setAnswer("GET", "/v1/family/v2/children/c-1", FakeResponse::text(200, "ok"));
        QCOMPARE(codeOf(failureOf<FamilyFailure>(api.overview("c-1", "tok"))), fallback());

        // ...the others decode it directly.
        service.setAnswer("POST", "/v1/family/v2/children", FakeResponse::json(201, "[]"));
        QVERIFY(failureOf<JsonBodyError>(api.createChild("tok", sampleChild())));
        service.setAnswer("POST", "/v1/player/family/children/c-1/participation-permission/grant", FakeResponse::text(200, "ok"));
        QVERIFY(failureOf<JsonBodyError>(api.changeParticipationPermission("c-1", "tok", "grant", {})));
        // History is the reverse of the other calls: an array is right and an object is the broken
        // answer.
        service.setAnswer("GET", "/v1/family/children/c-1/history", FakeResponse::json("{}"));
        QVERIFY(failureOf<JsonBodyError>(api.history("c-1", "tok")));
        // A creation error that is JSON but no object is a broken answer, not a family code.
        service.setAnswer("POST", "/v1/family/v2/children", FakeResponse::json(409, R"(["CHILD_EXISTS"])"));
        QVERIFY(failureOf<JsonBodyError>(api.createChild("tok", sampleChild())));
        // Unlink succeeds on any status below 400 whatever the body.
        service.setAnswer("POST", "/v1/family/children/c-1/unlink", FakeResponse::text(204, ""));
        // The check is that wait() returns without an exception.
        wait(api.unlink("c-1", "tok"));
    }

private:
    // Kept outside the private slots, because Qt Test would run a slot as a test.
    static QString fallback() { return QStringLiteral("FAMILY_ERROR"); }
};

QTEST_GUILESS_MAIN(TestFamilyApi)
#include "tst_family_api.moc"

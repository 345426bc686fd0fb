/*
 * Checks NotificationApi against a scripted fake service: the request that goes out for a call,
 * the value that comes back, and the exception a bad answer raises. requests() is data driven: a
 * row carries the call itself as a function object, and the slot runs it against a service under a
 * base path and compares the recorded request. errors() keeps a refusal by the server
 * (NotificationFailure) apart from a successful answer of the wrong JSON shape (DecodingError).
 * Each test slot builds its own FakeService, so scripted answers do not carry over.
 */
#include "api_client_testing.h"
#include "core/format/json_read.h"
#include "features/notifications/data/notification_api.h"
#include "features/notifications/data/notification_failure.h"

#include <QtTest>

#include <functional>

using namespace ApiClientTesting;
using Call = std::function<QCoro::Task<void>(NotificationApi &)>;
// Lets a Call sit in a QtTest data table, whose cells are stored by meta-type. It has to stand
// outside the anonymous namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Call)

namespace {
// The base is part of the scripted path, so it must be the same one the test gives to configFor().
// The two reads differ in shape: the inbox is an object with items, the preferences are a bare
// array.
void answerReads(FakeService &service, const QString &base)
{
    service.setAnswer("GET", base + QStringLiteral("/v1/player/notifications"), FakeResponse::json(R"({"items":[]})"));
    service.setAnswer("GET", base + QStringLiteral("/v1/player/notification-preferences"),
                      FakeResponse::json(R"([{"category":"GAME","channel":"PUSH"}])"));
    // Commands ignore whatever body comes back.
    service.setFallback([](const RecordedRequest &) { return FakeResponse::text(200, "not json"); });
}
} // namespace

class TestNotificationApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The id "n/1 x" has to arrive as "n%2F1%20x": a raw slash would split it into two path
    // segments.
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target"); // base "<fake>/api": every path is appended to it
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("jsonBody");

        // The defaults describe a request without a body, so only the PATCH row spells one out.
        auto row = [](const char *name, Call call, const char *method, const char *target, const char *body = "",
                      bool json = false) {
            QTest::newRow(name) << call << QByteArray(method) << QString::fromUtf8(target) << QByteArray(body) << json;
        };
        // The call lambdas are coroutines and capture nothing: captures would live in the closure,
        // not in the coroutine frame.
        row("inbox", [](NotificationApi &a) -> QCoro::Task<void> { co_await a.inbox("tok"); }, "GET",
            "/api/v1/player/notifications");
        // The read marks are bare POSTs: no body, no content type.
        row("read one, encoded id", [](NotificationApi &a) -> QCoro::Task<void> { co_await a.read("tok", "n/1 x"); },
            "POST", "/api/v1/player/notifications/n%2F1%20x/read");
        row("read all", [](NotificationApi &a) -> QCoro::Task<void> { co_await a.readAll("tok"); }, "POST",
            "/api/v1/player/notifications/read-all");
        row("preferences", [](NotificationApi &a) -> QCoro::Task<void> { co_await a.preferences("tok"); }, "GET",
            "/api/v1/player/notification-preferences");
        row("set a preference",
            [](NotificationApi &a) -> QCoro::Task<void> { co_await a.setPreference("tok", "GAME", "PUSH", false); },
            "PATCH", "/api/v1/player/notification-preferences", R"({"category":"GAME","channel":"PUSH","enabled":false})",
            true);
    }

    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(bool, jsonBody);
        FakeService service;
        answerReads(service, QStringLiteral("/api"));
        NotificationApi api(configFor(service, QStringLiteral("/api")));
        // An exception from the call surfaces here and fails the row before the request is
        // compared.
        wait(call(api));
        verifyPlayerRequest(service, method, target, body, jsonBody);
    }

    void readsAnswerTheirBodies()
    {
        FakeService service;
        answerReads(service, QString());
        NotificationApi api(configFor(service));
        QCOMPARE(wait(api.inbox(QStringLiteral("tok"))).value(QStringLiteral("items")).toArray().size(), 0);
        QCOMPARE(wait(api.preferences(QStringLiteral("tok"))).size(), 1);
    }

    void errors()
    {
        FakeService service;
        // One fallback refuses whatever is asked, so the five calls below need no paths of their
        // own.
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(500, R"({"code":"X"})"); });
        NotificationApi api(configFor(service));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure, wait(api.inbox(QStringLiteral("t"))));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure, wait(api.read(QStringLiteral("t"), QStringLiteral("1"))));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure, wait(api.readAll(QStringLiteral("t"))));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure, wait(api.preferences(QStringLiteral("t"))));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure,
                                 wait(api.setPreference(QStringLiteral("t"), QStringLiteral("A"), QStringLiteral("B"), true)));

        // A success of the wrong kind is a decoding error, not a refusal.
        service.clearScripts();
        // The two shapes are swapped: the preferences get an object and the inbox gets an array.
        service.setAnswer("GET", QStringLiteral("/v1/player/notification-preferences"), FakeResponse::json(R"({"items":[]})"));
        service.setAnswer("GET", QStringLiteral("/v1/player/notifications"), FakeResponse::json("[]"));
        QVERIFY_THROWS_EXCEPTION(DecodingError, wait(api.preferences(QStringLiteral("t"))));
        QVERIFY_THROWS_EXCEPTION(DecodingError, wait(api.inbox(QStringLiteral("t"))));
    }
};

// No window is needed here, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(TestNotificationApi)
#include "tst_notification_api.moc"

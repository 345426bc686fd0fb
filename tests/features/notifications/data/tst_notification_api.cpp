#include "fake_service.h"
#include "task_wait.h"
#include "core/format/json_read.h"
#include "features/notifications/data/notification_api.h"
#include "features/notifications/data/notification_failure.h"

#include <QtTest>

namespace {
AppConfig configFor(const QUrl &base)
{
    return AppConfig::fromValues(QStringLiteral("test"), base.toString(), QStringLiteral("ws://127.0.0.1:1/v1/realtime"));
}
} // namespace

class TestNotificationApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests()
    {
        FakeService service;
        service.setAnswer("GET", QStringLiteral("/api/v1/player/notifications"), FakeResponse::json(R"({"items":[]})"));
        service.setAnswer("GET", QStringLiteral("/api/v1/player/notification-preferences"),
                          FakeResponse::json(R"([{"category":"GAME","channel":"PUSH"}])"));
        // Commands ignore whatever body comes back.
        service.setFallback([](const RecordedRequest &) { return FakeResponse::text(200, "not json"); });
        NotificationApi api(configFor(QUrl(service.baseUrl().toString() + QStringLiteral("/api"))));

        QCOMPARE(waitTask(api.inbox(QStringLiteral("tok"))).value(QStringLiteral("items")).toArray().size(), 0);
        waitTask(api.read(QStringLiteral("tok"), QStringLiteral("n/1 x")));
        waitTask(api.readAll(QStringLiteral("tok")));
        QCOMPARE(waitTask(api.preferences(QStringLiteral("tok"))).size(), 1);
        waitTask(api.setPreference(QStringLiteral("tok"), QStringLiteral("GAME"), QStringLiteral("PUSH"), false));

        const QList<RecordedRequest> &sent = service.requests();
        QCOMPARE(sent.size(), 5);
        const QList<std::pair<QByteArray, QString>> expected{
            {"GET", QStringLiteral("/api/v1/player/notifications")},
            {"POST", QStringLiteral("/api/v1/player/notifications/n%2F1%20x/read")},
            {"POST", QStringLiteral("/api/v1/player/notifications/read-all")},
            {"GET", QStringLiteral("/api/v1/player/notification-preferences")},
            {"PATCH", QStringLiteral("/api/v1/player/notification-preferences")},
        };
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent[i].method, expected[i].first);
            QCOMPARE(sent[i].target(), expected[i].second);
            QCOMPARE(sent[i].header("authorization"), QByteArray("Bearer tok"));
            QCOMPARE(sent[i].header("x-player-version"), QByteArray("1.1.20"));
        }
        for (int i : {1, 2}) { // the read marks are bare POSTs
            QVERIFY(sent[i].body.isEmpty());
            QVERIFY(!sent[i].hasHeader("content-type"));
        }
        QCOMPARE(sent[4].header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent[4].body, QByteArray(R"({"category":"GAME","channel":"PUSH","enabled":false})"));
    }

    void errors()
    {
        FakeService service;
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(500, R"({"code":"X"})"); });
        NotificationApi api(configFor(service.baseUrl()));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure, waitTask(api.inbox(QStringLiteral("t"))));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure, waitTask(api.read(QStringLiteral("t"), QStringLiteral("1"))));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure, waitTask(api.readAll(QStringLiteral("t"))));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure, waitTask(api.preferences(QStringLiteral("t"))));
        QVERIFY_THROWS_EXCEPTION(NotificationFailure,
                                 waitTask(api.setPreference(QStringLiteral("t"), QStringLiteral("A"), QStringLiteral("B"), true)));

        // A success of the wrong kind is a decoding error, not a refusal.
        service.clearScripts();
        service.setAnswer("GET", QStringLiteral("/v1/player/notification-preferences"), FakeResponse::json(R"({"items":[]})"));
        service.setAnswer("GET", QStringLiteral("/v1/player/notifications"), FakeResponse::json("[]"));
        QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(api.preferences(QStringLiteral("t"))));
        QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(api.inbox(QStringLiteral("t"))));
    }
};

QTEST_GUILESS_MAIN(TestNotificationApi)
#include "tst_notification_api.moc"

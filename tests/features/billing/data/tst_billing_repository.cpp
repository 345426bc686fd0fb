#include "fake_service.h"
#include "task_wait.h"
#include "core/format/json_read.h"
#include "features/billing/data/billing_failure.h"
#include "features/billing/data/billing_repository.h"

#include <QtTest>

namespace {
AppConfig configFor(const QUrl &base)
{
    return AppConfig::fromValues(QStringLiteral("test"), base.toString(), QStringLiteral("ws://127.0.0.1:1/v1/realtime"));
}
const QByteArray okObject = R"({"ok":true})";
} // namespace

class TestBillingRepository : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAreAppendedWithEncodedQueries()
    {
        FakeService service;
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(okObject); });
        // A base with a path shows that the path is appended to it, not resolved.
        BillingRepository repository(configFor(QUrl(service.baseUrl().toString() + QStringLiteral("/api"))));

        waitTask(repository.liveCurrent(QStringLiteral("tok")));
        waitTask(repository.liveCurrent(QStringLiteral("tok"), QStringLiteral("kid&1 2")));
        waitTask(repository.liveOffer(QStringLiteral("tok"), QStringLiteral("kid+1")));

        const QList<RecordedRequest> &sent = service.requests();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].target(), QStringLiteral("/api/v1/player/billing/live/current"));
        QCOMPARE(sent[1].target(), QStringLiteral("/api/v1/player/billing/live/current?beneficiaryAccountId=kid%261%202"));
        QCOMPARE(sent[2].target(),
                 QStringLiteral("/api/v1/player/billing/live/offer?renewalPeriods=all&beneficiaryAccountId=kid%2B1"));
        for (const RecordedRequest &request : sent) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
            QCOMPARE(request.header("x-player-version"), QByteArray("1.1.20"));
            QVERIFY(!request.hasHeader("content-type"));
            QVERIFY(!request.hasHeader("x-request-id"));
        }
    }

    void checkoutBodyAndCommands()
    {
        FakeService service;
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(okObject); });
        BillingRepository repository(configFor(service.baseUrl()));

        LiveCheckoutRequest checkout{QStringLiteral("acc-1"), QStringLiteral("req-1"), QStringLiteral("a@b.ru"),
                                     QStringLiteral("v3"), true, QStringLiteral("MONTHLY")};
        waitTask(repository.liveCheckout(QStringLiteral("tok"), checkout));
        checkout.tariffCode = QStringLiteral("YEAR");
        checkout.autoRenewConsent = false;
        waitTask(repository.liveCheckout(QStringLiteral("tok"), checkout));
        waitTask(repository.liveCheck(QStringLiteral("tok"), QStringLiteral("att/1")));
        waitTask(repository.liveCancel(QStringLiteral("tok"), QStringLiteral("att 2")));

        const QList<RecordedRequest> &sent = service.requests();
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent[0].path, QStringLiteral("/v1/player/billing/live/checkout"));
        QCOMPARE(sent[0].body, QByteArray(R"({"requestId":"req-1","beneficiaryAccountId":"acc-1","receiptEmail":"a@b.ru",)"
                                          R"("consentVersion":"v3","autoRenewConsent":true})"));
        QCOMPARE(sent[1].body, QByteArray(R"({"requestId":"req-1","beneficiaryAccountId":"acc-1","receiptEmail":"a@b.ru",)"
                                          R"("consentVersion":"v3","autoRenewConsent":false,"tariffCode":"YEAR"})"));
        QCOMPARE(sent[2].path, QStringLiteral("/v1/player/billing/live/attempts/att%2F1/check"));
        QCOMPARE(sent[3].path, QStringLiteral("/v1/player/billing/live/attempts/att%202/cancel-renewal"));
        QStringList requestIds;
        for (const RecordedRequest &request : sent) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.header("content-type"), QByteArray("application/json"));
            QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
            requestIds << QString::fromLatin1(request.header("x-request-id"));
        }
        QCOMPARE(sent[2].body, QByteArray("{}"));
        QCOMPARE(sent[3].body, QByteArray("{}"));
        requestIds.removeDuplicates();
        QCOMPARE(requestIds.size(), 4); // a new header id on every request, the body id unchanged
    }

    void errors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("billingFailure"); // otherwise a decoding error
        QTest::newRow("400 with a code") << 400 << QByteArray(R"({"code":"PAYER_TOO_YOUNG"})") << true;
        QTest::newRow("503 not JSON") << 503 << QByteArray("<html>") << true;
        QTest::newRow("200 list") << 200 << QByteArray("[]") << false;
        QTest::newRow("200 not JSON") << 200 << QByteArray("ok") << false;
    }

    void errors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, billingFailure);
        FakeService service;
        service.setAnswer("POST", QStringLiteral("/v1/player/billing/live/attempts/a1/check"), FakeResponse::json(status, body));
        BillingRepository repository(configFor(service.baseUrl()));
        if (billingFailure)
            QVERIFY_THROWS_EXCEPTION(BillingFailure, waitTask(repository.liveCheck(QStringLiteral("t"), QStringLiteral("a1"))));
        else
            QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(repository.liveCheck(QStringLiteral("t"), QStringLiteral("a1"))));
    }
};

QTEST_GUILESS_MAIN(TestBillingRepository)
#include "tst_billing_repository.moc"

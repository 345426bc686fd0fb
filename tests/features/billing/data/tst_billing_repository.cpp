/*
 * Drives the billing repository against a fake HTTP service and checks both directions of the
 * exchange. The first table compares the method, target and body that each call sends, and a
 * separate test covers the ids of repeated commands. The last table feeds back bad answers and
 * checks which exception the caller gets. Calls are coroutines, so each test waits for them to
 * finish before it looks at what was recorded.
 */
#include "api_client_testing.h"
#include "core/format/json_read.h"
#include "features/billing/data/billing_failure.h"
#include "features/billing/data/billing_repository.h"

#include <QtTest>

#include <functional>

using namespace ApiClientTesting;
using Call = std::function<QCoro::Task<void>(BillingRepository &)>;
// Lets a std::function travel through a test data column, so each row can carry the call it makes.
Q_DECLARE_METATYPE(Call)

namespace {
const QByteArray okObject = R"({"ok":true})";

// Only the tariff and the renewal consent vary; the fixed fields let the expected bodies be
// written out in full.
LiveCheckoutRequest checkout(const QString &tariff, bool autoRenew)
{
    return {QStringLiteral("acc-1"), QStringLiteral("req-1"), QStringLiteral("a@b.ru"), QStringLiteral("v3"), autoRenew, tariff};
}
} // namespace

class TestBillingRepository : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target"); // base "<fake>/api": every path is appended to it
        QTest::addColumn<QByteArray>("body");

        // The body defaults to empty, which is what the GET rows expect.
        auto row = [](const char *name, Call call, const char *method, const char *target, const char *body = "") {
            QTest::newRow(name) << call << QByteArray(method) << QString::fromUtf8(target) << QByteArray(body);
        };
        row("current", [](BillingRepository &r) -> QCoro::Task<void> { co_await r.liveCurrent("tok"); }, "GET",
            "/api/v1/player/billing/live/current");
        // The id holds characters with a meaning in a query: & must become %26 and the space %20,
        // or the id would be cut short or split.
        row("current of a child, encoded query",
            [](BillingRepository &r) -> QCoro::Task<void> { co_await r.liveCurrent("tok", QStringLiteral("kid&1 2")); },
            "GET", "/api/v1/player/billing/live/current?beneficiaryAccountId=kid%261%202");
        // A bare + in a query is often read as a space, so it has to arrive as %2B.
        row("offer", [](BillingRepository &r) -> QCoro::Task<void> { co_await r.liveOffer("tok", "kid+1"); }, "GET",
            "/api/v1/player/billing/live/offer?renewalPeriods=all&beneficiaryAccountId=kid%2B1");
        // The request names MONTHLY, yet the expected body has no tariffCode; the yearly one below
        // does send its code.
        row("monthly checkout leaves the tariff out",
            [](BillingRepository &r) -> QCoro::Task<void> {
                const LiveCheckoutRequest monthly = checkout(QStringLiteral("MONTHLY"), true);
                co_await r.liveCheckout("tok", monthly);
            },
            "POST", "/api/v1/player/billing/live/checkout",
            R"({"requestId":"req-1","beneficiaryAccountId":"acc-1","receiptEmail":"a@b.ru",)"
            R"("consentVersion":"v3","autoRenewConsent":true})");
        row("yearly checkout",
            [](BillingRepository &r) -> QCoro::Task<void> {
                const LiveCheckoutRequest yearly = checkout(QStringLiteral("YEAR"), false);
                co_await r.liveCheckout("tok", yearly);
            },
            "POST", "/api/v1/player/billing/live/checkout",
            R"({"requestId":"req-1","beneficiaryAccountId":"acc-1","receiptEmail":"a@b.ru",)"
            R"("consentVersion":"v3","autoRenewConsent":false,"tariffCode":"YEAR"})");
        // The slash is sent as %2F so that the id stays one path segment. The command has no
        // fields but still sends an empty JSON object.
        row("check", [](BillingRepository &r) -> QCoro::Task<void> { co_await r.liveCheck("tok", "att/1"); }, "POST",
            "/api/v1/player/billing/live/attempts/att%2F1/check", "{}");
        row("cancel", [](BillingRepository &r) -> QCoro::Task<void> { co_await r.liveCancel("tok", "att 2"); }, "POST",
            "/api/v1/player/billing/live/attempts/att%202/cancel-renewal", "{}");
    }

    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        FakeService service;
        // Answers whatever path is asked for, so a wrong target shows up in the comparison below
        // and not as a failed call.
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(okObject); });
        BillingRepository repository(configFor(service, QStringLiteral("/api")));
        wait(call(repository));

        verifyPlayerRequest(service, method, target, body, method == "POST");
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself before it goes on to the first request.
        if (QTest::currentTestFailed())
            return;
        // Commands carry a request id of their own; reads none.
        QCOMPARE(service.requests().first().hasHeader("x-request-id"), method == "POST");
    }

    void aRetriedCheckoutKeepsItsBodyIdUnderANewHeaderId()
    {
        FakeService service;
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(okObject); });
        BillingRepository repository(configFor(service));
        const LiveCheckoutRequest monthly = checkout(QStringLiteral("MONTHLY"), true);
        wait(repository.liveCheckout(QStringLiteral("tok"), monthly));
        wait(repository.liveCheckout(QStringLiteral("tok"), monthly));
        wait(repository.liveCheck(QStringLiteral("tok"), QStringLiteral("a1")));

        const QList<RecordedRequest> &sent = service.requests();
        QCOMPARE(sent.size(), 3);
        // The body must be identical both times, its requestId included, while the header id
        // belongs to the single sending.
        QCOMPARE(sent[0].body, sent[1].body);
        QStringList requestIds;
        for (const RecordedRequest &request : sent)
            requestIds << QString::fromLatin1(request.header("x-request-id"));
        // Three ids remain only if all three requests had different ones; a reused header id would
        // leave two.
        requestIds.removeDuplicates();
        QCOMPARE(requestIds.size(), 3);
    }

    void errors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("billingFailure"); // otherwise a decoding error
        QTest::newRow("400 with a code") << 400 << QByteArray(R"({"code":"PAYER_TOO_YOUNG"})") << true;
        // With an error status the body need not be readable: an HTML page still gives a billing
        // failure.
        QTest::newRow("503 not JSON") << 503 << QByteArray("<html>") << true;
        // Valid JSON is not enough on success: a list where an object is expected is a decoding
        // error, just like plain text.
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
        BillingRepository repository(configFor(service));
        // The exception type is a template argument of the check, so it cannot come from the data
        // row and needs a branch for each type.
        if (billingFailure)
            QVERIFY_THROWS_EXCEPTION(BillingFailure, wait(repository.liveCheck(QStringLiteral("t"), QStringLiteral("a1"))));
        else
            QVERIFY_THROWS_EXCEPTION(DecodingError, wait(repository.liveCheck(QStringLiteral("t"), QStringLiteral("a1"))));
    }
};

QTEST_GUILESS_MAIN(TestBillingRepository)
#include "tst_billing_repository.moc"

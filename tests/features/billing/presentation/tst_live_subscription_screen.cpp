// The live subscription page against the fake service, with the URL opener answered by a recorder.
#include "../../../presentation_v4/product_fixture.h"

#include "features/billing/presentation/billing_client.h"
#include "features/billing/presentation/live_subscription_state.h"
#include "app/navigator.h"
#include "platform/url_launcher_channel.h"

#include <QGuiApplication>
#include <QUuid>
#include <QtTest>

namespace {

const QString livePath = QStringLiteral("/v1/player/billing/live");
const QString currentPath = livePath + QStringLiteral("/current");
const QString offerPath = livePath + QStringLiteral("/offer");
const QString checkoutPath = livePath + QStringLiteral("/checkout");

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

QJsonObject tariff(const QString &code, const QString &title, int amountMinor, bool autoRenew, int giftMonths = 0,
                   const QString &oneTimeConsent = {})
{
    QJsonObject object{{"code", code},         {"title", title},
                       {"months", 1},          {"amountMinor", amountMinor},
                       {"autoRenew", autoRenew}, {"giftMonths", giftMonths},
                       {"consentVersion", "consent-" + code}};
    if (!oneTimeConsent.isEmpty())
        object.insert("oneTimeConsentVersion", oneTimeConsent);
    return object;
}

QJsonObject offer(const QJsonArray &tariffs, QJsonObject overrides = {})
{
    QJsonObject object{{"available", true}, {"currency", "RUB"}, {"amountMinor", 50000},
                       {"consentVersion", "consent-offer"}, {"tariffs", tariffs}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject monthlyOffer() { return offer({tariff("MONTHLY", "1 месяц", 50000, true)}); }

QJsonObject confirmedCheck(const QJsonValue &periodEnd, const QJsonValue &tariffTitle, bool autoRenew = true)
{
    QJsonObject subscription{{"state", "ACTIVE"}, {"currentPeriodEnd", periodEnd}};
    if (!tariffTitle.isUndefined())
        subscription.insert("tariffTitle", tariffTitle);
    return {{"status", "CONFIRMED"}, {"autoRenew", autoRenew}, {"subscription", subscription}};
}

void returnToForeground()
{
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

// The page for the own account or a child, on a production-like client whose checkout hosts are
// pay.example.org and checkout.example.net; the URL opener records what it is asked to open.
struct SubscriptionPage {
    ProductFixture f;
    QmlHarness harness{QSize(1280, 820)};
    QObject owner; // keeps the client, which the page would otherwise take over
    BillingClient *client = nullptr;
    LiveSubscriptionState *state = nullptr;
    QStringList opened;
    bool openerFails = false;

    explicit SubscriptionPage(bool pilotEnabled = true)
    {
        const AppConfig config = AppConfig::fromValues(
            QStringLiteral("test"), f.service.baseUrl().toString(), QStringLiteral("ws://127.0.0.1:1/v1/realtime"),
            {QStringLiteral("pay.example.org"), QStringLiteral("Checkout.Example.NET")});
        client = new BillingClient(std::make_shared<BillingRepository>(config), pilotEnabled, &owner);
        f.platform.registry.setHandler(UrlLauncherChannel::name,
                                       [this](const QString &, const QVariant &arguments, ChannelReply reply) {
                                           opened << arguments.toMap().value(UrlLauncherChannel::keyUrl).toString();
                                           if (openerFails)
                                               reply(ChannelError{UrlLauncherChannel::errorOpenFailed, {}, {}});
                                           else
                                               reply(QVariant());
                                       });
    }

    bool load(const QString &childId = {}, const QString &childName = {})
    {
        if (!harness.loadText("import Velmora\nLiveSubscriptionScreen {}\n",
                              {{"controller", QVariant::fromValue(static_cast<QObject *>(f.controller.get()))},
                               {"repository", QVariant::fromValue(client)},
                               {"childId", childId},
                               {"childName", childName}}))
            return false;
        state = harness.root()->findChild<LiveSubscriptionState *>();
        return state != nullptr;
    }
    bool shows(const char *name) { return shownItem(harness, QString::fromLatin1(name)); }
    QString text(const char *name) { return itemText(harness, QString::fromLatin1(name)); }
    bool settled() { return state && !state->busy(); }
    // Not busy, and the layout has placed what the last change showed.
    bool waitSettled()
    {
        const bool done = QmlHarness::waitFor([this] { return settled(); });
        harness.settle();
        return done;
    }
    bool enabled(const char *name)
    {
        QQuickItem *item = harness.findInScene(QString::fromLatin1(name));
        return item && item->isEnabled();
    }
    // Types into the e-mail field (nothing when typed is empty) and presses the pay button.
    bool pay(const QString &typed = QStringLiteral(" parent@example.org "))
    {
        if (!typed.isEmpty() && !harness.type(harness.findInScene("subscriptionEmail"), typed))
            return false;
        return harness.click(harness.findInScene("subscriptionPay"));
    }
    QList<RecordedRequest> checkouts() const { return f.service.requestsTo(checkoutPath); }
};

} // namespace

class TestLiveSubscriptionScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offerCheckoutReturnAndCancellation()
    {
        SubscriptionPage page;
        page.f.service.setAnswer("GET", currentPath, FakeResponse::json(json({{"beneficiaryAccountId", "player-1"}})));
        page.f.service.setAnswer("GET", offerPath, FakeResponse::json(json(monthlyOffer())));
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        QVERIFY(page.f.service.waitForRequests(2));
        QVERIFY(page.waitSettled());
        QCOMPARE(page.f.service.requests().at(0).target(), currentPath);
        QCOMPARE(page.f.service.requests().at(1).target(),
                 offerPath + QStringLiteral("?renewalPeriods=all&beneficiaryAccountId=player-1"));
        QCOMPARE(page.f.service.requests().at(1).header("authorization"), QByteArray("Bearer A1"));

        QCOMPARE(page.text("titleBarTitle"), QStringLiteral("Мой абонемент"));
        QVERIFY(page.shows("subscriptionOffer") && !page.shows("tariffHeading") && !page.shows("subscriptionDetails"));
        QCOMPARE(page.text("offerHeadline"), QStringLiteral("Ваш месяц\nв игре"));
        QCOMPARE(page.state->priceRub(), 500);
        QCOMPARE(page.text("offerTitle"), QStringLiteral(" / месяц"));
        QCOMPARE(page.text("offerRecipient"), QStringLiteral("Личный абонемент"));
        QVERIFY(!page.shows("subscriptionRefresh") && !page.shows("subscriptionRenewal"));
        QCOMPARE(page.state->payLabel(), QStringLiteral("Подтвердить и оплатить · 500 ₽"));
        QVERIFY(!page.state->payEnabled());
        QVERIFY(page.harness.type(page.harness.findInScene("subscriptionEmail"), QStringLiteral("parent@example")));
        QVERIFY(!page.state->payEnabled());
        page.harness.screenshot(QStringLiteral("live_subscription_offer"));

        // The checkout holds: busy, the inputs locked.
        page.f.service.enqueue("POST", checkoutPath, FakeResponse::held());
        QVERIFY(page.pay(QStringLiteral(".org ")));
        QVERIFY(QmlHarness::waitFor([&] { return page.f.service.heldCount() == 1; }));
        QVERIFY(page.shows("subscriptionBusy"));
        QVERIFY(!page.enabled("subscriptionEmail") && !page.state->payEnabled());
        // A second tap while it runs sends nothing.
        page.state->purchase();
        QVERIFY(page.f.service.release(FakeResponse::json(
            json({{"attemptId", "att-1"}, {"confirmationUrl", "https://pay.example.org/c/att-1"}}))));
        QVERIFY(page.waitSettled());

        QCOMPARE(page.checkouts().size(), 1);
        const QJsonObject body = page.checkouts().first().json();
        QCOMPARE(body.value("beneficiaryAccountId").toString(), QStringLiteral("player-1"));
        QCOMPARE(body.value("receiptEmail").toString(), QStringLiteral("parent@example.org"));
        QCOMPARE(body.value("consentVersion").toString(), QStringLiteral("consent-MONTHLY"));
        QCOMPARE(body.value("autoRenewConsent").toBool(), true);
        QVERIFY(!body.contains("tariffCode"));
        QCOMPARE(QUuid::fromString(body.value("requestId").toString()).isNull(), false);
        QCOMPARE(page.opened, QStringList{QStringLiteral("https://pay.example.org/c/att-1")});
        QCOMPARE(page.text("subscriptionStatus"), QStringLiteral("Ожидаем подтверждение оплаты и чека"));
        QVERIFY(page.shows("subscriptionReturn") && page.shows("subscriptionRefresh"));
        QVERIFY(!page.shows("subscriptionOffer") && !page.shows("subscriptionPay"));
        page.harness.screenshot(QStringLiteral("live_subscription_pending"));

        // "Вернуться к оплате" opens the same page again.
        QVERIFY(page.harness.click(page.harness.findInScene("subscriptionReturn")));
        QVERIFY(QmlHarness::waitFor([&] { return page.opened.size() == 2; }));
        QVERIFY(page.waitSettled());

        // The player pays in the browser and comes back.
        page.f.service.setAnswer("GET", currentPath,
                                 FakeResponse::json(json({{"beneficiaryAccountId", "player-1"}, {"attemptId", "att-1"},
                                                          {"confirmationUrl", "https://pay.example.org/c/att-1"}})));
        page.f.service.setAnswer("POST", livePath + QStringLiteral("/attempts/att-1/check"),
                                 FakeResponse::json(json(confirmedCheck("2026-02-15T12:00:00Z", "1 месяц"))));
        page.f.service.clearRequests();
        returnToForeground();
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionDetails"); }));
        QVERIFY(page.waitSettled());
        QCOMPARE(page.f.service.requests().size(), 2); // the current state and the check; no offer
        QCOMPARE(page.state->badgeLabel(), QStringLiteral("Абонемент активен"));
        QCOMPARE(page.text("detailsTitle"), QStringLiteral("1 месяц"));
        QCOMPARE(page.text("detailsPaidUntilDate"), QStringLiteral("15.02.2026"));
        QCOMPARE(page.text("detailsRenewal"), QStringLiteral("Включено"));
        QVERIFY(!page.shows("subscriptionStatus") && !page.shows("detailsChild"));
        page.harness.screenshot(QStringLiteral("live_subscription_paid"));

        // Turning renewal off: no reload, the card says so and the button goes.
        page.f.service.clearRequests();
        page.f.service.setAnswer("POST", livePath + QStringLiteral("/attempts/att-1/cancel-renewal"),
                                 FakeResponse::json(json({{"autoRenew", false}})));
        QVERIFY(page.harness.click(page.harness.findInScene("detailsCancelRenewal")));
        QVERIFY(QmlHarness::waitFor([&] { return page.text("detailsRenewal") == u"Отключено"; }));
        QVERIFY(page.waitSettled());
        QVERIFY(!page.shows("detailsCancelRenewal"));
        QCOMPARE(page.f.service.requests().size(), 1);
        page.harness.screenshot(QStringLiteral("live_subscription_renewal_off"));
    }

    void checkoutUrlRules_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("allowed host") << "https://pay.example.org/c/1?x=1" << true;
        QTest::newRow("allowed host, another port") << "https://pay.example.org:8443/c/1" << true;
        QTest::newRow("upper-case scheme and host") << "HTTPS://PAY.EXAMPLE.ORG/c/1" << true;
        QTest::newRow("host listed in mixed case") << "https://checkout.example.net/c/1" << true;
        QTest::newRow("http") << "http://pay.example.org/c/1" << false;
        QTest::newRow("user name") << "https://user@pay.example.org/c/1" << false;
        QTest::newRow("user and password") << "https://user:secret@pay.example.org/c/1" << false;
        QTest::newRow("empty user name") << "https://@pay.example.org/c/1" << false;
        QTest::newRow("allowed host as user name") << "https://pay.example.org@evil.example.com/c/1" << false;
        QTest::newRow("another host") << "https://evil.example.com/c/1" << false;
        QTest::newRow("sub-domain of an allowed host") << "https://x.pay.example.org/c/1" << false;
        QTest::newRow("allowed host as a prefix") << "https://pay.example.org.evil.com/c/1" << false;
        QTest::newRow("unparsable") << "https://pay.exa mple.org/c/1" << false;
        QTest::newRow("no host") << "https:///c/1" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }
    void checkoutUrlRules()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QCOMPARE(LiveSubscriptionState::checkoutUrlAllowed(url, {"pay.example.org", "Checkout.Example.NET"}), opens);

        SubscriptionPage page;
        page.f.service.setAnswer("GET", currentPath, FakeResponse::json(json({{"beneficiaryAccountId", "player-1"}})));
        page.f.service.setAnswer("GET", offerPath, FakeResponse::json(json(monthlyOffer())));
        page.f.service.setAnswer("POST", checkoutPath, FakeResponse::json(json({{"attemptId", "att-1"}, {"confirmationUrl", url}})));
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionPay"); }) && page.waitSettled());
        QVERIFY(page.pay());
        QVERIFY(QmlHarness::waitFor([&] { return page.checkouts().size() == 1 && page.settled(); }));
        QCOMPARE(page.opened.size(), opens ? 1 : 0);
        QCOMPARE(page.shows("subscriptionFailure"), !opens);
        if (!opens) {
            QCOMPARE(page.text("subscriptionFailure"), LiveSubscriptionState::failureText());
            QVERIFY(page.shows("subscriptionRefresh"));
        }
    }

    void anOpenerThatFailsShowsTheFailure()
    {
        SubscriptionPage page;
        page.openerFails = true;
        page.f.service.setAnswer("GET", currentPath, FakeResponse::json(json({{"beneficiaryAccountId", "player-1"}})));
        page.f.service.setAnswer("GET", offerPath, FakeResponse::json(json(monthlyOffer())));
        page.f.service.setAnswer("POST", checkoutPath,
                                 FakeResponse::json(json({{"attemptId", "att-1"}, {"confirmationUrl", "https://pay.example.org/c"}})));
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionPay"); }) && page.waitSettled());
        QVERIFY(page.pay());
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionFailure"); }));
        QCOMPARE(page.opened.size(), 1);
        QVERIFY(page.shows("subscriptionStatus"));
    }

    void tariffsRenewalChoiceAndTheKeptRequestId()
    {
        SubscriptionPage page;
        page.f.service.setAnswer("GET", currentPath, FakeResponse::json(json({{"beneficiaryAccountId", "kid-7"}})));
        page.f.service.setAnswer(
            "GET", offerPath,
            FakeResponse::json(json(offer({tariff("MONTHLY", "1 месяц", 50000, true, 0, "once-1"),
                                           tariff("SIX_MONTHS", "6 месяцев", 12350, false, 1),
                                           QJsonValue("not a tariff"), tariff("WEEK", "Неделя", 100, false),
                                           tariff("YEAR", "1 год", 480000, false, 3)}))));
        QVERIFY2(page.load(QStringLiteral("kid-7"), QStringLiteral("Маша")), qPrintable(page.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("tariffRow_2"); }) && page.waitSettled());
        QCOMPARE(page.f.service.requests().first().target(), currentPath + QStringLiteral("?beneficiaryAccountId=kid-7"));
        QCOMPARE(page.text("titleBarTitle"), QStringLiteral("Абонемент ребёнка"));
        QVERIFY(page.shows("tariffHeading") && !page.shows("subscriptionOffer"));
        QCOMPARE(page.text("tariffHeadingLine"), QStringLiteral("Для ребёнка: Маша"));
        QVERIFY(!page.harness.findInScene("tariffRow_3"));

        const QVariantList rows = page.state->tariffRows();
        QCOMPARE(rows.size(), 3);
        const QVariantMap six = rows.at(1).toMap();
        QCOMPARE(six.value("title").toString() + six.value("price").toString(), QStringLiteral("6 месяцев · 123 ₽"));
        QCOMPARE(six.value("subtitle").toString(), QStringLiteral("1 месяц в подарок · Разовая оплата без продления"));
        QCOMPARE(rows.at(0).toMap().value("subtitle").toString(), QStringLiteral("Автопродление можно отключить"));
        QCOMPARE(rows.at(2).toMap().value("subtitle").toString(), QStringLiteral("3 месяца в подарок · Разовая оплата без продления"));
        QVERIFY(page.harness.findInScene("tariffRow_0")->property("checked").toBool());

        QCOMPARE(page.text("subscriptionRenewal"), QStringLiteral("Продлевать автоматически за 500 ₽ в месяц"));
        QCOMPARE(page.state->payLabel(), QStringLiteral("Подтвердить и оплатить · 500 ₽"));
        page.harness.screenshot(QStringLiteral("live_subscription_tariffs"));

        QVERIFY(page.harness.click(page.harness.findInScene("tariffRow_1")));
        QVERIFY(QmlHarness::waitFor([&] { return page.state->priceRub() == 124; }) && page.waitSettled());
        QCOMPARE(page.state->payLabel(), QStringLiteral("Перейти к оплате · 124 ₽"));
        QVERIFY(!page.shows("subscriptionRenewal"));
        QCOMPARE(*page.state->consentVersion(), QStringLiteral("consent-SIX_MONTHS"));

        // Back to the monthly tariff, paid once without renewal.
        QVERIFY(page.harness.click(page.harness.findInScene("tariffRow_0")));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionRenewal"); }) && page.waitSettled());
        QVERIFY(page.harness.click(page.harness.findInScene("subscriptionRenewal")));
        QVERIFY(QmlHarness::waitFor([&] { return !page.state->renewalChoice(); }) && page.waitSettled());
        QCOMPARE(page.state->payLabel(), QStringLiteral("Перейти к оплате · 500 ₽"));

        page.f.service.enqueue("POST", checkoutPath, FakeResponse::json(500, "{}"));
        QVERIFY(page.pay());
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionFailure"); }));
        QCOMPARE(page.text("subscriptionFailure"), LiveSubscriptionState::failureText());
        QVERIFY(!page.shows("subscriptionPay") && page.shows("subscriptionRefresh"));
        const QJsonObject first = page.checkouts().first().json();
        QCOMPARE(first.value("consentVersion").toString(), QStringLiteral("once-1"));
        QCOMPARE(first.value("autoRenewConsent").toBool(true), false);
        QCOMPARE(first.value("beneficiaryAccountId").toString(), QStringLiteral("kid-7"));

        // After a refresh the form is back but locked, and the retry repeats the request id.
        QVERIFY(page.harness.click(page.harness.findInScene("subscriptionRefresh")));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionPay"); }) && page.waitSettled());
        QVERIFY(!page.enabled("subscriptionEmail") && !page.enabled("tariffRow_1") && !page.enabled("subscriptionRenewal"));
        page.state->selectTariff(QStringLiteral("YEAR"));
        QCOMPARE(page.state->priceRub(), 500);
        page.f.service.enqueue("POST", checkoutPath, FakeResponse::json(json({{"attemptId", "att-2"}})));
        QVERIFY(page.pay(QString()));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionStatus"); }));
        QCOMPARE(page.checkouts().size(), 2);
        QCOMPARE(page.checkouts().at(1).json().value("requestId"), first.value("requestId"));
        QVERIFY(!page.shows("subscriptionReturn")); // the answer named no payment page
        QVERIFY(page.opened.isEmpty());
    }

    void offersThatAreNotShown_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("shown"); // as the built-in monthly tariff
        QTest::newRow("49900 kopecks") << offer({}, {{"amountMinor", 49900}}) << false;
        QTest::newRow("euro") << offer({}, {{"currency", "EUR"}}) << false;
        QTest::newRow("not available") << offer({}, {{"available", false}}) << false;
        QTest::newRow("available as text") << offer({}, {{"available", "true"}}) << false;
        QTest::newRow("no tariffs") << offer({}) << true;
        QTest::newRow("unknown codes only") << offer({tariff("WEEK", "Неделя", 100, false)}) << true;
    }
    void offersThatAreNotShown()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, shown);
        SubscriptionPage page;
        page.f.service.setAnswer("GET", currentPath, FakeResponse::json(json({{"beneficiaryAccountId", "player-1"}})));
        page.f.service.setAnswer("GET", offerPath, FakeResponse::json(json(answer)));
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        QVERIFY(page.f.service.waitForRequests(2));
        QVERIFY(page.waitSettled());
        QVERIFY(!page.shows("subscriptionFailure"));
        QCOMPARE(page.shows("subscriptionOffer"), shown);
        QCOMPARE(page.shows("subscriptionPay"), shown);
        QCOMPARE(page.shows("subscriptionRefresh"), !shown);
        if (shown) {
            QCOMPARE(page.text("offerTitle"), QStringLiteral(" / месяц"));
            QCOMPARE(page.state->priceRub(), 500);
            QCOMPARE(*page.state->consentVersion(), QStringLiteral("consent-offer"));
            QCOMPARE(page.state->tariffRows().size(), 1);
        } else {
            QCOMPARE(page.text("subscriptionExplanation"),
                     QStringLiteral("Для оплаты нужна заполненная дата рождения и подтверждённый аккаунт плательщика от 18 лет."));
            QVERIFY(page.state->tariffRows().isEmpty() || !page.shows("tariffRows"));
            page.harness.screenshot(QStringLiteral("live_subscription_unavailable"));
        }
    }

    void failuresShowTheSentence_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<int>("status");
        QTest::newRow("error status") << QByteArray("{}") << 500;
        QTest::newRow("no beneficiary") << QByteArray(R"({"attemptId":"att-1"})") << 200;
        QTest::newRow("beneficiary not a text") << QByteArray(R"({"beneficiaryAccountId":7})") << 200;
        QTest::newRow("not JSON") << QByteArray("<html>") << 200;
    }
    void failuresShowTheSentence()
    {
        QFETCH(QByteArray, current);
        QFETCH(int, status);
        SubscriptionPage page;
        page.f.service.setAnswer("GET", currentPath, FakeResponse::json(status, current));
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionFailure"); }));
        QCOMPARE(page.text("subscriptionFailure"), LiveSubscriptionState::failureText());
        QVERIFY(page.shows("subscriptionRefresh") && page.enabled("subscriptionRefresh"));
        QVERIFY(!page.shows("subscriptionExplanation") && !page.shows("subscriptionPay"));
        QCOMPARE(page.f.service.requests().size(), 1); // nothing retried on its own
        if (status == 500)
            page.harness.screenshot(QStringLiteral("live_subscription_failed"));
    }

    void aCancellationThatDoesNotTurnRenewalOffFails()
    {
        SubscriptionPage page;
        page.f.service.setAnswer("GET", currentPath,
                                 FakeResponse::json(json({{"beneficiaryAccountId", "kid-1"}, {"attemptId", "att-9"}})));
        page.f.service.setAnswer("POST", livePath + QStringLiteral("/attempts/att-9/check"),
                                 FakeResponse::json(json(confirmedCheck("not a date", QJsonValue::Undefined))));
        page.f.service.setAnswer("POST", livePath + QStringLiteral("/attempts/att-9/cancel-renewal"),
                                 FakeResponse::json(json({{"autoRenew", true}})));
        QVERIFY2(page.load(QStringLiteral("kid-1")), qPrintable(page.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionDetails"); }));
        QVERIFY(page.waitSettled());
        QCOMPARE(page.text("detailsTitle"), QStringLiteral("Абонемент оформлен"));
        QCOMPARE(page.text("detailsChild"), QStringLiteral("Для ребёнка: Ребёнок"));
        QVERIFY(!page.shows("detailsPaidUntil"));
        QVERIFY(page.harness.click(page.harness.findInScene("detailsCancelRenewal")));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionFailure"); }));
        QCOMPARE(page.text("detailsRenewal"), QStringLiteral("Включено"));
    }

    void aReturnWhileAStepRunsStartsNoSecondRead()
    {
        SubscriptionPage page;
        page.f.service.enqueue("GET", currentPath, FakeResponse::held());
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return page.f.service.heldCount() == 1; }));
        returnToForeground();
        page.harness.settle(100);
        QCOMPARE(page.f.service.requests().size(), 1);
        QVERIFY(page.f.service.release(FakeResponse::json(json({{"beneficiaryAccountId", "p"}, {"attemptId", "a"}}))));
        page.f.service.setAnswer("POST", livePath + QStringLiteral("/attempts/a/check"),
                                 FakeResponse::json(json({{"status", "REVIEW_REQUIRED"}})));
        QVERIFY(QmlHarness::waitFor([&] { return page.shows("subscriptionStatus"); }));
        QCOMPARE(page.text("subscriptionStatus"), QStringLiteral("Оплата требует проверки. Не оплачивайте повторно."));
        QVERIFY(!page.shows("subscriptionReturn"));
        QCOMPARE(page.f.service.requests().size(), 2);
    }

    void outsideProductionThePageIsEmptyAndSilent()
    {
        SubscriptionPage page(false);
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        returnToForeground();
        page.harness.settle(100);
        page.state->refresh();
        page.state->purchase();
        page.harness.settle(50);
        QVERIFY(page.f.service.requests().isEmpty());
        QVERIFY(!page.harness.findInScene(QStringLiteral("titleBarTitle")));
        QVERIFY(!page.harness.findInScene(QStringLiteral("subscriptionRefresh")));
    }

    void theOpenerPushesThePageWhichKeepsItsClient()
    {
        ProductFixture f;
        QmlHarness harness;
        QVERIFY2(harness.loadText("import QtQuick\nimport QtQuick.Controls.Basic\nimport Velmora\n"
                                  "StackView { id: stack; initialItem: Item {}\n"
                                  "Component.onCompleted: Navigator.stack = stack }\n"),
                 qPrintable(harness.lastErrors()));
        QCoro::Task<void> opening = openLiveSubscription(f.controller.get(), configFor(f.service), QStringLiteral("kid-3"),
                                                         QStringLiteral("Петя"));
        QQuickItem *screen = nullptr;
        QVERIFY(QmlHarness::waitFor([&] { return (screen = harness.findInScene(QStringLiteral("liveSubscriptionScreen"))); }));
        auto *state = screen->findChild<LiveSubscriptionState *>();
        QVERIFY(state);
        QCOMPARE(state->childId(), QStringLiteral("kid-3"));
        QCOMPARE(state->childName(), QStringLiteral("Петя"));
        QCOMPARE(state->controller(), f.controller.get());
        const QPointer<BillingClient> client = state->repository();
        QVERIFY(client && client->parent() == state);
        // A test build is not a production build: the page stays empty and silent.
        QVERIFY(!client->pilotEnabled());
        harness.settle(100);
        QVERIFY(f.service.requests().isEmpty());

        Navigator::instance()->pop();
        QVERIFY(client); // the opener is done with it, the leaving page is not
        waitTask(std::move(opening));
        QVERIFY(QmlHarness::waitFor([&] { return client.isNull(); }));
    }

    void sentences_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("tint");
        const QColor mint(0xFF9BF5D0), amber(0xFFE8B873), grey(0xFFAFBAD4);
        QTest::newRow("ACTIVE") << "ACTIVE" << "Абонемент активен" << "check_circle" << mint;
        QTest::newRow("EXPIRING") << "EXPIRING" << "Абонемент активен" << "check_circle" << mint;
        QTest::newRow("CANCEL_AT_PERIOD_END") << "CANCEL_AT_PERIOD_END" << "Абонемент активен" << "check_circle" << mint;
        QTest::newRow("GRACE") << "GRACE" << "Льготный период" << "schedule" << amber;
        QTest::newRow("PAUSED") << "PAUSED" << "Абонемент приостановлен" << "pause_circle" << amber;
        QTest::newRow("EXPIRED") << "EXPIRED" << "Срок абонемента истёк" << "schedule" << grey;
        QTest::newRow("REFUNDED") << "REFUNDED" << "Оформлен возврат" << "receipt_long" << grey;
        QTest::newRow("CANCELLED") << "CANCELLED" << "Действие абонемента прекращено" << "do_not_disturb_on" << grey;
        QTest::newRow("REVOKED") << "REVOKED" << "Действие абонемента прекращено" << "do_not_disturb_on" << grey;
        QTest::newRow("other") << "active" << "Оплата подтверждена" << "check_circle" << mint;
        QTest::newRow("none") << "" << "Оплата подтверждена" << "check_circle" << mint;
    }
    void sentences()
    {
        QFETCH(QString, state);
        QFETCH(QString, badge);
        QFETCH(QString, icon);
        QFETCH(QColor, tint);
        const LiveSubscriptionBadge b = LiveSubscriptionState::badgeFor(state);
        QCOMPARE(b.label, badge);
        QCOMPARE(b.icon, icon);
        QCOMPARE(b.tint, tint);
    }

    void attemptLinesAndGifts()
    {
        QCOMPARE(LiveSubscriptionState::attemptStatusLine("CANCELLED"), QStringLiteral("Оплата отменена. Обновите статус для новой попытки."));
        QCOMPARE(LiveSubscriptionState::attemptStatusLine("REVIEW_REQUIRED"), QStringLiteral("Оплата требует проверки. Не оплачивайте повторно."));
        QCOMPARE(LiveSubscriptionState::attemptStatusLine("PENDING"), QStringLiteral("Ожидаем подтверждение оплаты и чека"));
        QCOMPARE(LiveSubscriptionState::attemptStatusLine(""), QStringLiteral("Ожидаем подтверждение оплаты и чека"));
        const QString tail = QStringLiteral(" в подарок · Разовая оплата без продления");
        QCOMPARE(LiveSubscriptionState::giftLine(1), "1 месяц" + tail);
        QCOMPARE(LiveSubscriptionState::giftLine(2), "2 месяца" + tail);
        QCOMPARE(LiveSubscriptionState::giftLine(4), "4 месяца" + tail);
        QCOMPARE(LiveSubscriptionState::giftLine(5), "5 месяцев" + tail);
        QCOMPARE(LiveSubscriptionState::giftLine(0), "0 месяцев" + tail);
    }
};

QTEST_MAIN(TestLiveSubscriptionScreen)
#include "tst_live_subscription_screen.moc"

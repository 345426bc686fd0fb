/*
 * Builds the live subscription requests and returns each answer as a JSON object. The public
 * methods assemble path, query or body and hand them to get() or post(), which add the access
 * token, send through the shared ApiClient and decode the body. Nothing is remembered between
 * calls, so callers pass the token and ids each time.
 */
#include "features/billing/data/billing_repository.h"

#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "core/network/request_ids.h"
#include "features/billing/data/billing_failure.h"

namespace {

const QString livePath = QStringLiteral("/v1/player/billing/live/");

} // namespace

BillingRepository::BillingRepository(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_api(std::move(config), std::move(client), ApiClient::Paths::Appended, failOnErrorStatus<BillingFailure>)
{
}

QCoro::Task<QJsonObject> BillingRepository::get(QString pathAndQuery, QString accessToken)
{
    co_return JsonBody::object(co_await m_api.send(ApiRequest::read(m_api.url(pathAndQuery), accessToken)));
}

QCoro::Task<QJsonObject> BillingRepository::post(QString path, QString accessToken, QByteArray body)
{
    HttpRequest request = ApiRequest::command("POST", m_api.url(path), accessToken, std::move(body));
    // Made for each send, so a retried checkout has its own header id while the requestId in its
    // body stays the same.
    request.setHeader("x-request-id", newTimestampRequestId().toLatin1());
    co_return JsonBody::object(co_await m_api.send(std::move(request)));
}

QCoro::Task<QJsonObject> BillingRepository::liveCurrent(QString accessToken, std::optional<QString> beneficiaryAccountId)
{
    // Without an id the parameter is left out of the query altogether. value_or() is needed
    // because the argument is evaluated even when the condition is false, and value() would then
    // throw.
    const QString query = QueryBuilder()
                              .addIf(beneficiaryAccountId.has_value(), QStringLiteral("beneficiaryAccountId"),
                                     beneficiaryAccountId.value_or(QString()))
                              .toString();
    // This method is not a coroutine: get() takes its arguments by value, so the running task has
    // its own copies once these locals are gone.
    return get(livePath + QStringLiteral("current") + query, accessToken);
}

QCoro::Task<QJsonObject> BillingRepository::liveOffer(QString accessToken, QString beneficiaryAccountId)
{
    const QString query = QueryBuilder()
                              .add(QStringLiteral("renewalPeriods"), QStringLiteral("all"))
                              .add(QStringLiteral("beneficiaryAccountId"), beneficiaryAccountId)
                              .toString();
    return get(livePath + QStringLiteral("offer") + query, accessToken);
}

QCoro::Task<QJsonObject> BillingRepository::liveCheckout(QString accessToken, LiveCheckoutRequest checkout)
{
    // The builder keeps the fields in the order they are inserted, with tariffCode last when it is
    // present.
    OrderedJsonObject body;
    body.insert(QStringLiteral("requestId"), checkout.requestId)
        .insert(QStringLiteral("beneficiaryAccountId"), checkout.beneficiaryAccountId)
        .insert(QStringLiteral("receiptEmail"), checkout.receiptEmail)
        .insert(QStringLiteral("consentVersion"), checkout.consentVersion)
        .insert(QStringLiteral("autoRenewConsent"), checkout.autoRenewConsent);
    // The server takes a missing code as the monthly tariff.
    if (checkout.tariffCode != QLatin1String("MONTHLY"))
        body.insert(QStringLiteral("tariffCode"), checkout.tariffCode);
    return post(livePath + QStringLiteral("checkout"), accessToken, body.toJson());
}

QCoro::Task<QJsonObject> BillingRepository::liveCheck(QString accessToken, QString attemptId)
{
    // The attempt is named by the path alone, so the command's body is an empty JSON object.
    return post(livePath + QStringLiteral("attempts/") + ApiUrl::segment(attemptId) + QStringLiteral("/check"),
                accessToken, QByteArrayLiteral("{}"));
}

QCoro::Task<QJsonObject> BillingRepository::liveCancel(QString accessToken, QString attemptId)
{
    return post(livePath + QStringLiteral("attempts/") + ApiUrl::segment(attemptId) + QStringLiteral("/cancel-renewal"),
                accessToken, QByteArrayLiteral("{}"));
}

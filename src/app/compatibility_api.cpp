/*
 * Asks the server whether this client version may run and reduces the answer to a status and a
 * minimum version. check() sends the request built by checkUrl() and hands the response to
 * decode(); transport errors, non-2xx answers and unreadable bodies all leave as the one
 * CompatibilityFailure, so a caller has a single failure to handle.
 */
#include "app/compatibility_api.h"

#include "core/network/api_url.h"
#include "core/network/json_body.h"

#include <QJsonObject>

namespace {

constexpr auto protocolVersion = "1.0.0";
// The server knows desktop clients under this platform name.
constexpr auto platformName = "windows";

} // namespace

CompatibilityApi::CompatibilityApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_config(std::move(config)), m_client(std::move(client))
{
}

QUrl CompatibilityApi::checkUrl(const QUrl &apiBaseUrl)
{
    const QString query = QueryBuilder()
                              .add(QStringLiteral("appVersion"), QString::fromLatin1(QaHttpClient::clientVersion))
                              .add(QStringLiteral("protocolVersion"), QString::fromLatin1(protocolVersion))
                              .add(QStringLiteral("platform"), QString::fromLatin1(platformName))
                              .toString();
    return ApiUrl::resolve(apiBaseUrl, QStringLiteral("/compatibility") + query);
}

CompatibilityResult CompatibilityApi::decode(const HttpResponse &response)
{
    if (!response.isSuccess())
        throw CompatibilityFailure();
    QJsonObject body;
    try {
        body = JsonBody::object(response);
    } catch (const JsonBodyError &) {
        throw CompatibilityFailure();
    }
    CompatibilityResult result;
    // Only the exact string "COMPATIBLE" lets the client in. A missing status, another type or an
    // unknown word counts as upgradeRequired.
    result.status = body.value(QStringLiteral("status")) == QJsonValue(QStringLiteral("COMPATIBLE"))
                        ? CompatibilityStatus::compatible : CompatibilityStatus::upgradeRequired;
    const QJsonValue minimum = body.value(QStringLiteral("minimumSupportedVersion"));
    // The minimum version is only shown to the user, so a missing or non-string value becomes a
    // dash instead of a failure.
    result.minimumSupportedVersion = minimum.isString() ? minimum.toString() : QStringLiteral("—");
    return result;
}

QCoro::Task<CompatibilityResult> CompatibilityApi::check()
{
    // The client stays alive with this call even if its owner goes first.
    const std::shared_ptr<QaHttpClient> client = m_client;
    HttpResponse response;
    try {
        response = co_await client->send(HttpRequest::get(checkUrl(m_config.apiBaseUrl())));
    } catch (const HttpTransportError &) {
        throw CompatibilityFailure();
    }
    // Outside the try block: decode() already throws CompatibilityFailure, which passes to the
    // awaiting caller unchanged.
    co_return decode(response);
}

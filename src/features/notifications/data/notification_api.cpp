#include "features/notifications/data/notification_api.h"

#include "core/format/json_read.h"
#include "core/format/ordered_json.h"
#include "core/network/api_url.h"
#include "features/notifications/data/notification_failure.h"

#include <QJsonDocument>

namespace {

QCoro::Task<HttpResponse> sendChecked(std::shared_ptr<QaHttpClient> client, HttpRequest request)
{
    HttpResponse response = co_await client->send(std::move(request));
    if (response.status >= 400)
        throw NotificationFailure();
    co_return response;
}

QCoro::Task<void> sendCommand(std::shared_ptr<QaHttpClient> client, HttpRequest request)
{
    co_await sendChecked(std::move(client), std::move(request));
}

QJsonArray parseArray(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(QStringLiteral("body is not JSON: ") + error.errorString());
    if (!document.isArray())
        throw DecodingError(QStringLiteral("body is not a JSON array"));
    return document.array();
}

} // namespace

NotificationApi::NotificationApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_config(std::move(config)), m_client(std::move(client))
{
}

HttpRequest NotificationApi::request(QByteArray method, const QString &path, const QString &accessToken) const
{
    HttpRequest request = HttpRequest::get(ApiUrl::append(m_config.apiBaseUrl(), path));
    request.method = std::move(method);
    request.setHeader("authorization", "Bearer " + accessToken.toUtf8());
    return request;
}

QCoro::Task<QJsonObject> NotificationApi::inbox(QString accessToken)
{
    const HttpResponse response =
        co_await sendChecked(m_client, request("GET", QStringLiteral("/v1/player/notifications"), accessToken));
    co_return JsonRead::parseObject(response.body);
}

QCoro::Task<void> NotificationApi::read(QString accessToken, QString notificationId)
{
    // A bare POST: no body and no content type.
    return sendCommand(m_client, request("POST",
                                         QStringLiteral("/v1/player/notifications/") + ApiUrl::segment(notificationId)
                                             + QStringLiteral("/read"),
                                         accessToken));
}

QCoro::Task<void> NotificationApi::readAll(QString accessToken)
{
    return sendCommand(m_client, request("POST", QStringLiteral("/v1/player/notifications/read-all"), accessToken));
}

QCoro::Task<QJsonArray> NotificationApi::preferences(QString accessToken)
{
    const HttpResponse response =
        co_await sendChecked(m_client, request("GET", QStringLiteral("/v1/player/notification-preferences"), accessToken));
    co_return parseArray(response.body);
}

QCoro::Task<void> NotificationApi::setPreference(QString accessToken, QString category, QString channel, bool enabled)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("category"), category)
        .insert(QStringLiteral("channel"), channel)
        .insert(QStringLiteral("enabled"), enabled);
    HttpRequest patch = HttpRequest::withJson(
        "PATCH", ApiUrl::append(m_config.apiBaseUrl(), QStringLiteral("/v1/player/notification-preferences")), body.toJson());
    patch.setHeader("authorization", "Bearer " + accessToken.toUtf8());
    return sendCommand(m_client, std::move(patch));
}

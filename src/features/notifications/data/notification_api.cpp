#include "features/notifications/data/notification_api.h"

#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "features/notifications/data/notification_failure.h"

namespace {

// The answer of a call whose failures come from the response.
HttpResponse checked(HttpResponse response)
{
    if (response.status >= 400)
        throw NotificationFailure();
    return response;
}

} // namespace

NotificationApi::NotificationApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_config(std::move(config)), m_client(std::move(client))
{
}

QUrl NotificationApi::url(const QString &path) const { return ApiUrl::append(m_config.apiBaseUrl(), path); }

QCoro::Task<HttpResponse> NotificationApi::send(HttpRequest request)
{
    // The client outlives this object for the call's duration.
    std::shared_ptr<QaHttpClient> client = m_client;
    co_return checked(co_await client->send(std::move(request)));
}

QCoro::Task<QJsonObject> NotificationApi::inbox(QString accessToken)
{
    co_return JsonBody::object(co_await send(ApiRequest::read(url(QStringLiteral("/v1/player/notifications")), accessToken)));
}

QCoro::Task<void> NotificationApi::read(QString accessToken, QString notificationId)
{
    // A bare POST: no body and no content type.
    co_await send(ApiRequest::bare(
        "POST", url(QStringLiteral("/v1/player/notifications/") + ApiUrl::segment(notificationId) + QStringLiteral("/read")),
        accessToken));
}

QCoro::Task<void> NotificationApi::readAll(QString accessToken)
{
    co_await send(ApiRequest::bare("POST", url(QStringLiteral("/v1/player/notifications/read-all")), accessToken));
}

QCoro::Task<QJsonArray> NotificationApi::preferences(QString accessToken)
{
    co_return JsonBody::array(
        co_await send(ApiRequest::read(url(QStringLiteral("/v1/player/notification-preferences")), accessToken)));
}

QCoro::Task<void> NotificationApi::setPreference(QString accessToken, QString category, QString channel, bool enabled)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("category"), category)
        .insert(QStringLiteral("channel"), channel)
        .insert(QStringLiteral("enabled"), enabled);
    co_await send(ApiRequest::command("PATCH", url(QStringLiteral("/v1/player/notification-preferences")), accessToken,
                                      body.toJson()));
}

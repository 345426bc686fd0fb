/*
 * Turns each operation on notifications and preferences into one HTTP request sent through the
 * shared m_api. The caller passes the access token every time, so no sign-in state is kept here.
 * Reads convert the body to a JSON object or array, while commands only wait for the request to
 * succeed.
 */
#include "features/notifications/data/notification_api.h"

#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "features/notifications/data/notification_failure.h"

// The last argument is the status check given to the client; it ties error statuses to
// NotificationFailure for all requests below.
NotificationApi::NotificationApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_api(std::move(config), std::move(client), ApiClient::Paths::Appended, failOnErrorStatus<NotificationFailure>)
{
}

// The token is taken by value, so the coroutine owns its copy while it waits; the other calls do
// the same.
QCoro::Task<QJsonObject> NotificationApi::inbox(QString accessToken)
{
    co_return JsonBody::object(
        co_await m_api.send(ApiRequest::read(m_api.url(QStringLiteral("/v1/player/notifications")), accessToken)));
}

// The id is passed through ApiUrl::segment() before it joins the path: "42" gives
// /v1/player/notifications/42/read.
QCoro::Task<void> NotificationApi::read(QString accessToken, QString notificationId)
{
    // A bare POST: no body and no content type.
    co_await m_api.send(ApiRequest::bare("POST",
                                         m_api.url(QStringLiteral("/v1/player/notifications/")
                                                   + ApiUrl::segment(notificationId) + QStringLiteral("/read")),
                                         accessToken));
}

QCoro::Task<void> NotificationApi::readAll(QString accessToken)
{
    co_await m_api.send(
        ApiRequest::bare("POST", m_api.url(QStringLiteral("/v1/player/notifications/read-all")), accessToken));
}

QCoro::Task<QJsonArray> NotificationApi::preferences(QString accessToken)
{
    co_return JsonBody::array(co_await m_api.send(
        ApiRequest::read(m_api.url(QStringLiteral("/v1/player/notification-preferences")), accessToken)));
}

QCoro::Task<void> NotificationApi::setPreference(QString accessToken, QString category, QString channel, bool enabled)
{
    // One request carries one category and channel pair with its new switch value; other pairs are
    // not mentioned in the body.
    OrderedJsonObject body;
    body.insert(QStringLiteral("category"), category)
        .insert(QStringLiteral("channel"), channel)
        .insert(QStringLiteral("enabled"), enabled);
    co_await m_api.send(ApiRequest::command("PATCH", m_api.url(QStringLiteral("/v1/player/notification-preferences")),
                                            accessToken, body.toJson()));
}

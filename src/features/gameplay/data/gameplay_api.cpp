#include "features/gameplay/data/gameplay_api.h"

#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "features/gameplay/data/gameplay_failure.h"

namespace {

// The answer of a call whose failures come from the response.
HttpResponse checked(HttpResponse response)
{
    if (response.status >= 400)
        throw GameplayFailure();
    return response;
}

} // namespace

GameplayApi::GameplayApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_config(std::move(config)), m_client(std::move(client))
{
}

QUrl GameplayApi::url(const QString &path) const { return ApiUrl::resolve(m_config.apiBaseUrl(), path); }

QCoro::Task<HttpResponse> GameplayApi::send(HttpRequest request)
{
    // The client outlives this object for the call's duration.
    std::shared_ptr<QaHttpClient> client = m_client;
    co_return checked(co_await client->send(std::move(request)));
}

QCoro::Task<QJsonObject> GameplayApi::get(QString path, QString accessToken)
{
    co_return JsonBody::object(co_await send(ApiRequest::read(url(path), accessToken)));
}

QCoro::Task<QJsonObject> GameplayApi::active(QString accessToken)
{
    return get(QStringLiteral("/v1/player/realtime/active"), std::move(accessToken));
}

QCoro::Task<QJsonObject> GameplayApi::state(QString sessionId, QString accessToken)
{
    return get(QStringLiteral("/v1/player/game-runtime/sessions/") + ApiUrl::segment(sessionId), std::move(accessToken));
}

QCoro::Task<QJsonObject> GameplayApi::result(QString tournamentId, QString accessToken)
{
    return get(QStringLiteral("/v1/player/game-runtime/tournaments/") + ApiUrl::segment(tournamentId) + "/result",
               std::move(accessToken));
}

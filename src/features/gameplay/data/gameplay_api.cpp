#include "features/gameplay/data/gameplay_api.h"

#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "features/gameplay/data/gameplay_failure.h"

GameplayApi::GameplayApi(const AppConfig &config, QObject *parent)
    : QObject(parent), m_config(config), m_client(std::make_shared<QaHttpClient>()) {}

QCoro::Task<QJsonObject> GameplayApi::get(QString path, QString accessToken)
{
    std::shared_ptr<QaHttpClient> client = m_client;
    const HttpResponse response =
        co_await client->send(ApiRequest::read(ApiUrl::resolve(m_config.apiBaseUrl(), path), accessToken));
    if (response.status >= 400)
        throw GameplayFailure();
    co_return JsonBody::object(response);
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

/*
 * Reads the game runtime over HTTP: each public call builds its path, and the shared get sends it
 * with the access token and returns the JSON object of the body.
 */
#include "features/gameplay/data/gameplay_api.h"

#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "features/gameplay/data/gameplay_failure.h"

GameplayApi::GameplayApi(AppConfig config, QObject *parent)
    : QObject(parent),
      m_api(std::move(config), std::make_shared<QaHttpClient>(), ApiClient::Paths::Resolved,
            failOnErrorStatus<GameplayFailure>)
{
}

// Path and token are taken by value so that the suspended coroutine owns them; the callers pass
// temporaries that are gone before the answer arrives.
QCoro::Task<QJsonObject> GameplayApi::get(QString path, QString accessToken)
{
    co_return JsonBody::object(co_await m_api.send(ApiRequest::read(m_api.url(path), accessToken)));
}

QCoro::Task<QJsonObject> GameplayApi::active(QString accessToken)
{
    return get(QStringLiteral("/v1/player/realtime/active"), std::move(accessToken));
}

QCoro::Task<QJsonObject> GameplayApi::state(QString sessionId, QString accessToken)
{
    // The id must stay one path segment: joined raw, an id with a slash would address another
    // path.
    return get(QStringLiteral("/v1/player/game-runtime/sessions/") + ApiUrl::segment(sessionId), std::move(accessToken));
}

QCoro::Task<QJsonObject> GameplayApi::result(QString tournamentId, QString accessToken)
{
    return get(QStringLiteral("/v1/player/game-runtime/tournaments/") + ApiUrl::segment(tournamentId) + "/result",
               std::move(accessToken));
}

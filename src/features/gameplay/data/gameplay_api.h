#pragma once

#include "core/network/api_client.h"

#include <QJsonObject>

#include <memory>

// Client of the game runtime: the running game's launch data, a session's state and the result.
// Status 400 or above throws GameplayFailure; a success that is not an object JsonBodyError.
class GameplayApi {
public:
    explicit GameplayApi(AppConfig config, std::shared_ptr<QaHttpClient> client = std::make_shared<QaHttpClient>());

    QCoro::Task<QJsonObject> active(QString accessToken);
    QCoro::Task<QJsonObject> state(QString sessionId, QString accessToken);
    QCoro::Task<QJsonObject> result(QString tournamentId, QString accessToken);

private:
    QCoro::Task<QJsonObject> get(QString path, QString accessToken);

    ApiClient m_api;
};

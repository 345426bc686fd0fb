#pragma once

#include "core/network/api_client.h"

#include <QJsonObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Client of the game runtime: the running game's launch data, a session's state and the result.
// Status 400 or above throws GameplayFailure; a success that is not an object JsonBodyError.
// A QObject so that pages can hand it to the live game screen in QML.
class GameplayApi : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screens that open a game")
public:
    explicit GameplayApi(AppConfig config, QObject *parent = nullptr);

    QCoro::Task<QJsonObject> active(QString accessToken);
    QCoro::Task<QJsonObject> state(QString sessionId, QString accessToken);
    QCoro::Task<QJsonObject> result(QString tournamentId, QString accessToken);

    const AppConfig &config() const { return m_api.config(); }

private:
    QCoro::Task<QJsonObject> get(QString path, QString accessToken);

    ApiClient m_api;
};

#pragma once

#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

// Loads a finished game's result document in place of the player's result endpoint: the guest
// journey reads its own. A QObject that also derives from this can be handed to the live game
// screen from QML.
class GameResultLoader {
public:
    virtual ~GameResultLoader() = default;
    virtual QCoro::Task<QJsonObject> loadResult(QString accessToken) = 0;
};

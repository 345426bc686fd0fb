#pragma once

#include "features/gameplay/application/game_result_loader.h"

#include <QObject>
#include <QString>

#include <memory>

class GuestApi;

// The live game's result for a guest: the guest's own result endpoint of one tournament.
class GuestResultLoader : public QObject, public GameResultLoader {
    Q_OBJECT
public:
    GuestResultLoader(std::shared_ptr<GuestApi> api, QString tournamentId, QObject *parent = nullptr);

    QCoro::Task<QJsonObject> loadResult(QString accessToken) override;

private:
    std::shared_ptr<GuestApi> m_api;
    QString m_tournamentId;
};

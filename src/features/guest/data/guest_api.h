#pragma once

#include "core/network/api_client.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// Client of the guest endpoints (paths resolved against the base). An error status throws
// GuestFailure; a success body that is not a JSON object DecodingError.
class GuestApi {
public:
    explicit GuestApi(AppConfig config, std::shared_ptr<QaHttpClient> client = std::make_shared<QaHttpClient>());

    // Both answer {"accessToken", "expiresAt", "nickname"?}; creation also "recoverySecret".
    QCoro::Task<QJsonObject> createSession(QString tournamentId, QString nickname);
    QCoro::Task<QJsonObject> recover(QString tournamentId, QString recoverySecret);
    // Sends "promoCode" only when the trimmed code is not empty.
    QCoro::Task<QJsonObject> enroll(QString tournamentId, QString guestToken, QString promoCode);
    QCoro::Task<QJsonObject> lobby(QString tournamentId, QString guestToken);
    QCoro::Task<QJsonObject> result(QString tournamentId, QString guestToken);

    const AppConfig &config() const { return m_api.config(); }

private:
    // An empty token: a call made before the guest has a session.
    QCoro::Task<QJsonObject> post(QString path, QString guestToken, QByteArray body);
    QCoro::Task<QJsonObject> get(QString path, QString guestToken);

    ApiClient m_api;
};

#pragma once

#include "core/format/ordered_json.h"
#include "core/network/api_client.h"
#include "features/auth/data/auth_failure.h"
#include "features/auth/data/auth_tokens.h"

#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

// The client of the sign-in endpoints under /v1/auth/. Paths are resolved against the API base.
// Network and time-out errors reach the caller as they are; an answer that is not a JSON object
// is a DecodingError whatever its status.
class AuthApi {
public:
    static constexpr qint64 timeoutMs = 15'000;

    explicit AuthApi(AppConfig config, std::shared_ptr<QaHttpClient> client = std::make_shared<QaHttpClient>());

    const AppConfig &config() const { return m_api.config(); }

    QCoro::Task<AuthTokens> login(QString identifier, QString password, QString installId);
    QCoro::Task<QJsonObject> registerAccount(QString identifier, QString password);
    QCoro::Task<AuthTokens> verify(QString challengeId, QString code, QString installId);
    QCoro::Task<AuthTokens> refresh(QString refreshToken, QString requestId);
    QCoro::Task<QJsonObject> recovery(QString identifier);
    QCoro::Task<QJsonObject> resetPassword(QString challengeId, QString code, QString newPassword);
    QCoro::Task<QJsonObject> logout(QString accessToken);
    QCoro::Task<QJsonObject> logoutAll(QString accessToken);
    QCoro::Task<QJsonObject> changePassword(QString accessToken, QString currentPassword, QString newPassword);
    QCoro::Task<QJsonObject> startAccessChange(QString accessToken, OrderedJsonObject body);
    QCoro::Task<QJsonObject> confirmAccessChange(QString accessToken, OrderedJsonObject body);

    QCoro::Task<QJsonObject> accessSettings(QString accessToken);
    // Any status but 200 is "SESSION_EXPIRED" without a status; the error body is not read.
    QCoro::Task<QJsonObject> sessions(QString accessToken);
    // Any status outside 2xx, and an id that is empty, "." or "..", is "SESSION_REVOKE_FAILED".
    QCoro::Task<void> revokeSession(QString accessToken, QString sessionId);

private:
    QCoro::Task<QJsonObject> post(QString path, QByteArray body, QString accessToken = {});
    QCoro::Task<QJsonObject> exchange(HttpRequest request, bool onlyExactly200);

    ApiClient m_api;
};

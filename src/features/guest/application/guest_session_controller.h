#pragma once

#include "features/auth/application/access_token_provider.h"
#include "features/guest/data/guest_api.h"
#include "platform/key_value_store.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <stdexcept>

// validAccessToken was asked of a controller that never held a session.
class GuestSessionError : public std::runtime_error {
public:
    explicit GuestSessionError(const QString &code) : std::runtime_error(code.toStdString()), m_code(code) {}
    const QString &code() const { return m_code; }

private:
    QString m_code;
};

// The guest's session for one tournament. The recovery secret is kept in the guest option set
// under "guest_recovery_" + tournament id, so a later journey can come back as the same guest;
// the program never deletes it. A lapsed token is renewed with the secret on each
// validAccessToken call: no margin before expiry and no single flight, so concurrent calls each
// recover and the last answer wins.
class GuestSessionController : public QObject, public AccessTokenProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The guest journey makes its session.")
public:
    static constexpr const char *recoveryKeyPrefix = "guest_recovery_";
    static constexpr const char *expiredCode = "GUEST_SESSION_EXPIRED";

    explicit GuestSessionController(std::shared_ptr<GuestApi> api, KeyValueStore storage = KeyValueStore::guest(),
                                    QObject *parent = nullptr);

    static QString recoveryKey(const QString &tournamentId);

    // The client the session was made over; the guest pages send through it too.
    const std::shared_ptr<GuestApi> &api() const { return m_api; }

    // A new guest session; the secret is stored before the session is taken.
    QCoro::Task<void> create(QString tournamentId, QString nickname);
    // false without a stored secret (and without a request); a refused recovery throws and
    // leaves the secret in place.
    QCoro::Task<bool> restore(QString tournamentId);
    QCoro::Task<QString> validAccessToken() override;

    const std::optional<QString> &tournamentId() const { return m_tournamentId; }
    const std::optional<QDateTime> &expiresAt() const { return m_expiresAt; }
    bool hasSession() const { return m_accessToken.has_value(); }
    // A token is held and its expiry lies ahead.
    bool isActive() const;

Q_SIGNALS:
    void sessionTaken();

private:
    struct Answer {
        QString accessToken;
        QDateTime expiresAt;
    };
    static Answer readAnswer(const QJsonObject &answer);
    void take(const QString &tournamentId, const Answer &answer, const QString &secret);

    std::shared_ptr<GuestApi> m_api;
    KeyValueStore m_storage;
    std::optional<QString> m_tournamentId;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_recoverySecret;
    std::optional<QDateTime> m_expiresAt;
};

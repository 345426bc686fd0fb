#pragma once

#include "features/auth/data/auth_tokens.h"
#include "platform/key_value_store.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

// A session record that exists but cannot be used; the session set has already been wiped.
class SessionRecordError : public std::runtime_error {
public:
    explicit SessionRecordError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// The session, the installation id and the pending refresh id in the keychain's session set.
class SecureSessionStore {
public:
    static inline const QString keySession = QStringLiteral("a2_session_v2");
    static inline const QString keyAccess = QStringLiteral("a2_access");
    static inline const QString keyRefresh = QStringLiteral("a2_refresh");
    static inline const QString keyExpiry = QStringLiteral("a2_expiry");
    static inline const QString keyInstallId = QStringLiteral("a2_install_id");
    static inline const QString keyRefreshRetry = QStringLiteral("a2_refresh_retry");
    static QStringList knownKeys();

    SecureSessionStore();
    explicit SecureSessionStore(KeyValueStore keychain) : m_keychain(std::move(keychain)) {}

    // The keychain itself: the controller wipes the whole set through it.
    const KeyValueStore &keychain() const { return m_keychain; }

    // Writes the current record and, in step, the three older ones.
    QCoro::Task<void> write(AuthTokens tokens) const;
    // The stored session, or nothing. A record that cannot be read wipes the set and reads as
    // nothing; keychain failures reach the caller.
    QCoro::Task<std::optional<AuthTokens>> read() const;
    QCoro::Task<QString> installId() const;
    // The same id for every attempt with the same refresh token. An unreadable retry record wipes
    // the set and throws SessionRecordError.
    QCoro::Task<QString> refreshRequestId(QString refreshToken) const;

private:
    QCoro::Task<std::optional<AuthTokens>> readRecords() const;

    KeyValueStore m_keychain;
};

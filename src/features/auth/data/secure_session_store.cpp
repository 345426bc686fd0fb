/*
 * Keeps the session's tokens, the install id and the id of a refresh attempt in a key-value store.
 * The tokens are held twice: as one JSON record, which reading prefers, and as three separate
 * entries used when that record is absent. Unreadable token data is wiped and counts as no
 * session, while an unreadable retry record is wiped and reported as SessionRecordError. Errors of
 * the store itself pass through to the caller.
 */
#include "features/auth/data/secure_session_store.h"

#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"
#include "core/network/request_ids.h"

#include <QRandomGenerator>

#include <array>

QStringList SecureSessionStore::knownKeys()
{
    return {keySession, keyAccess, keyRefresh, keyExpiry, keyInstallId, keyRefreshRetry};
}

SecureSessionStore::SecureSessionStore() : m_keychain(KeyValueStore::session(knownKeys())) {}

QCoro::Task<void> SecureSessionStore::write(AuthTokens tokens) const
{
    const KeyValueStore keychain = m_keychain;
    // The full record goes first because readRecords() looks there first: if a later write fails,
    // the next read still finds the complete new pair.
    co_await keychain.write(keySession, QString::fromUtf8(tokens.toRecord().toJson()));
    co_await keychain.write(keyAccess, tokens.accessToken);
    co_await keychain.write(keyRefresh, tokens.refreshToken);
    co_await keychain.write(keyExpiry, IsoDateTime::format(tokens.accessExpiresAt));
}

QCoro::Task<std::optional<AuthTokens>> SecureSessionStore::readRecords() const
{
    const KeyValueStore keychain = m_keychain;
    const std::optional<QString> session = co_await keychain.read(keySession);
    if (session)
        co_return AuthTokens::fromJson(JsonRead::parseObject(session->toUtf8()));

    // The separate entries count only as a set; with one of them missing there is no session. They
    // hold no session id, so the result has none either.
    const std::optional<QString> access = co_await keychain.read(keyAccess);
    const std::optional<QString> refresh = co_await keychain.read(keyRefresh);
    const std::optional<QString> expiry = co_await keychain.read(keyExpiry);
    if (!access || !refresh || !expiry)
        co_return std::nullopt;
    const std::optional<QDateTime> expiresAt = IsoDateTime::parse(*expiry);
    if (!expiresAt)
        throw DecodingError(QStringLiteral("stored expiry is not a date-time"));
    co_return AuthTokens{*access, *refresh, *expiresAt, std::nullopt};
}

// Only a DecodingError leads to the wipe. A keychain error passes through with the records
// untouched, and restore() then shows Offline instead of SignedOut.
QCoro::Task<std::optional<AuthTokens>> SecureSessionStore::read() const
{
    const KeyValueStore keychain = m_keychain;
    try {
        co_return co_await readRecords();
    } catch (const DecodingError &) {
        // Wrong JSON and wrong types inside alike: such a record never becomes readable, so
        // keeping it would hold the player on an error page at every start.
    }
    // Placed after the handler because co_await is not allowed inside it.
    co_await keychain.deleteAll();
    co_return std::nullopt;
}

// Returns the stored id, or creates one on first use and stores it before returning, so later
// calls give the same id.
QCoro::Task<QString> SecureSessionStore::installId() const
{
    const KeyValueStore keychain = m_keychain;
    if (const std::optional<QString> stored = co_await keychain.read(keyInstallId))
        co_return *stored;
    static constexpr char hex[] = "0123456789abcdef";
    QString id;
    id.reserve(48);
    for (int i = 0; i < 24; ++i) {
        // Each byte becomes two hex digits, high half first: 167 gives 10 and 7, so "a7". The 24
        // bytes fill the 48 characters reserved above.
        const quint32 byte = QRandomGenerator::system()->bounded(256u);
        id += QLatin1Char(hex[byte >> 4]);
        id += QLatin1Char(hex[byte & 0x0F]);
    }
    co_await keychain.write(keyInstallId, id);
    co_return id;
}

// Ties one request id to one refresh token. While the token stays the same the stored id is
// returned; a new token gets a new id, which replaces the old record.
QCoro::Task<QString> SecureSessionStore::refreshRequestId(QString refreshToken) const
{
    const KeyValueStore keychain = m_keychain;
    if (const std::optional<QString> stored = co_await keychain.read(keyRefreshRetry)) {
        QJsonObject record;
        bool readable = true;
        try {
            record = JsonRead::parseObject(stored->toUtf8());
        } catch (const DecodingError &) {
            readable = false;
        }
        if (!readable) {
            // The whole set is deleted, not just this record, which is why the controller answers
            // SessionRecordError by returning to SignedOut.
            co_await keychain.deleteAll();
            throw SessionRecordError(QStringLiteral("the refresh retry record is unreadable"));
        }
        const QJsonValue token = record.value(QStringLiteral("refreshToken"));
        const QJsonValue id = record.value(QStringLiteral("requestId"));
        if (token.isString() && token.toString() == refreshToken && id.isString())
            co_return id.toString();
    }
    const QString id = newRequestId();
    OrderedJsonObject record;
    record.insert(QStringLiteral("refreshToken"), refreshToken);
    record.insert(QStringLiteral("requestId"), id);
    // Written before the id is handed out, so an attempt cut short after sending can be repeated
    // under the same id, even after a restart.
    co_await keychain.write(keyRefreshRetry, QString::fromUtf8(record.toJson()));
    co_return id;
}

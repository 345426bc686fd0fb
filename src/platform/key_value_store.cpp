/*
 * Turns each store operation into one keychain channel call whose argument map names the store's
 * option set. All operations go through callKeychain(), which reduces both kinds of channel
 * exception to KeychainError, so callers have one type to catch. The store keeps no copy of the
 * values: each read asks the host again.
 */
#include "platform/key_value_store.h"

#include "platform/keychain_channel.h"
#include "platform/platform_channels.h"

#include <QVariantMap>

namespace {

// Parameters are taken by value because the coroutine is suspended while the host answers, and
// references to a caller's temporaries could dangle by then.
QCoro::Task<QVariant> callKeychain(QString method, QVariantMap arguments)
{
    try {
        co_return co_await PlatformChannels::call(KeychainChannel::name, method, arguments);
    } catch (const ChannelFailure &failure) {
        throw KeychainError(failure.error().code, failure.error().message);
    } catch (const ChannelNotImplementedError &) {
        // A host without a keychain handler is reported under the unavailable code, like a
        // keychain that cannot be reached.
        throw KeychainError(KeychainChannel::errorUnavailable, QStringLiteral("No keychain plugin"));
    }
}

} // namespace

KeyValueStore::KeyValueStore(QString set, QStringList knownKeys)
    : m_set(std::move(set)), m_knownKeys(std::move(knownKeys))
{
}

KeyValueStore KeyValueStore::session(QStringList knownKeys)
{
    return KeyValueStore(KeychainChannel::setSession, std::move(knownKeys));
}

KeyValueStore KeyValueStore::guest() { return KeyValueStore(KeychainChannel::setGuest); }

QCoro::Task<std::optional<QString>> KeyValueStore::read(QString key) const
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("set"), m_set);
    arguments.insert(QStringLiteral("key"), key);
    const QVariant value = co_await callKeychain(KeychainChannel::methodRead, arguments);
    // Null is the channel's answer for a missing entry, so it becomes nullopt and not an empty
    // string.
    if (value.isNull() || !value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

QCoro::Task<void> KeyValueStore::write(QString key, QString value) const
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("set"), m_set);
    arguments.insert(QStringLiteral("key"), key);
    arguments.insert(QStringLiteral("value"), value);
    co_await callKeychain(KeychainChannel::methodWrite, arguments);
}

QCoro::Task<void> KeyValueStore::remove(QString key) const
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("set"), m_set);
    arguments.insert(QStringLiteral("key"), key);
    co_await callKeychain(KeychainChannel::methodDelete, arguments);
}

QCoro::Task<void> KeyValueStore::deleteAll() const
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("set"), m_set);
    // The host is told which entries to remove by this list, fixed at construction; a key left out
    // of it is not named in the call.
    arguments.insert(QStringLiteral("keys"), m_knownKeys);
    co_await callKeychain(KeychainChannel::methodDeleteAll, arguments);
}

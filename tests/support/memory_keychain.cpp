/*
 * Answers the keychain channel from nested maps: set, then key, then value. A call is recorded
 * first, then checked against the permanent failure, the queued failures and the known sets, and
 * only then carried out. The handler refers to this object and the destructor uses the registry,
 * so the registry has to outlive the keychain.
 */
#include "memory_keychain.h"

#include "platform/keychain_channel.h"
#include "platform/platform_channels.h"

#include <QVariantMap>

MemoryKeychain::MemoryKeychain(ChannelRegistry &registry) : m_registry(registry)
{
    registry.setHandler(KeychainChannel::name, [this](const QString &method, const QVariant &arguments, ChannelReply reply) {
        const QVariantMap args = arguments.toMap();
        const QString set = args.value(QStringLiteral("set")).toString();
        const QString key = args.value(QStringLiteral("key")).toString();
        // Recorded before any failure is answered, so calls() and writes() count failed attempts
        // too.
        m_calls.append({method, set, key});

        if (!m_failAlways.isEmpty()) {
            reply(ChannelError{m_failAlways, QStringLiteral("scripted"), {}});
            return;
        }
        // The oldest matching failure is used up. With a write failure queued before one for any
        // method, a read takes the second and the first stays for the next write.
        for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
            if (it->first.isEmpty() || it->first == method) {
                // Copied because erase() destroys the string it comes from.
                const QString code = it->second;
                m_failures.erase(it);
                reply(ChannelError{code, QStringLiteral("scripted"), {}});
                return;
            }
        }
        if (set != KeychainChannel::setSession && set != KeychainChannel::setGuest) {
            reply(ChannelError{KeychainChannel::errorBadArguments, QStringLiteral("unknown set"), {}});
            return;
        }
        if (method == KeychainChannel::methodRead) {
            const auto &records = m_data[set];
            // A missing key answers null, which a caller can tell apart from a stored empty
            // string.
            reply(records.contains(key) ? QVariant(records.value(key)) : QVariant::fromValue(nullptr));
        } else if (method == KeychainChannel::methodWrite) {
            m_data[set].insert(key, args.value(QStringLiteral("value")).toString());
            reply(QVariant::fromValue(nullptr));
        } else if (method == KeychainChannel::methodDelete) {
            m_data[set].remove(key);
            reply(QVariant::fromValue(nullptr));
        } else if (method == KeychainChannel::methodDeleteAll) {
            // Removes just the listed keys; others in the set stay, and unknown ones are ignored.
            for (const QVariant &k : args.value(QStringLiteral("keys")).toList())
                m_data[set].remove(k.toString());
            reply(QVariant::fromValue(nullptr));
        } else {
            reply(ChannelNotImplemented{});
        }
    });
}

MemoryKeychain::~MemoryKeychain() { m_registry.setHandler(KeychainChannel::name, nullptr); }

std::optional<QString> MemoryKeychain::value(const QString &set, const QString &key) const
{
    // value() on the outer map gives an empty map for an unknown set and, unlike operator[], does
    // not add one.
    const auto records = m_data.value(set);
    if (!records.contains(key))
        return std::nullopt;
    return records.value(key);
}

void MemoryKeychain::setValue(const QString &set, const QString &key, const QString &value) { m_data[set].insert(key, value); }

QStringList MemoryKeychain::keys(const QString &set) const { return m_data.value(set).keys(); }

void MemoryKeychain::failNext(const QString &method, const QString &code, const QString &) { m_failures.push_back({method, code}); }

void MemoryKeychain::clearFailures()
{
    m_failures.clear();
    m_failAlways.clear();
}

int MemoryKeychain::writes() const
{
    int n = 0;
    for (const Call &c : m_calls)
        n += c.method == KeychainChannel::methodWrite ? 1 : 0;
    return n;
}

// The keychain member has registered its handler by the time this body runs, so the registry is
// installed ready to answer.
TestPlatform::TestPlatform() { PlatformChannels::install(&registry); }

// Uninstalled before the members are destroyed, so the platform does not keep a pointer to a dead
// registry.
TestPlatform::~TestPlatform() { PlatformChannels::install(nullptr); }

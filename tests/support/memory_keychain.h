#pragma once

#include "platform/channel_registry.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

// The keychain plugin for tests: the same channel protocol as the real one, kept in memory.
// Failures can be scripted per method; every call is recorded.
class MemoryKeychain {
public:
    struct Call {
        QString method;
        QString set;
        QString key;
    };

    // Registers itself on the registry as the keychain channel.
    explicit MemoryKeychain(ChannelRegistry &registry);
    ~MemoryKeychain();

    std::optional<QString> value(const QString &set, const QString &key) const;
    void setValue(const QString &set, const QString &key, const QString &value);
    QStringList keys(const QString &set) const;
    void clear() { m_data.clear(); }

    // The next call of method (or of any method when empty) answers this channel error.
    void failNext(const QString &method, const QString &code, const QString &message = QStringLiteral("scripted"));
    // Every call answers this error until cleared (e.g. a locked keychain).
    void failAlways(const QString &code) { m_failAlways = code; }
    void clearFailures();

    const QList<Call> &calls() const { return m_calls; }
    int writes() const;

private:
    ChannelRegistry &m_registry;
    QMap<QString, QMap<QString, QString>> m_data;
    std::deque<std::pair<QString, QString>> m_failures; // method, code
    QString m_failAlways;
    QList<Call> m_calls;
};

// Installs a fresh channel registry as App's platform for the lifetime of the object.
class TestPlatform {
public:
    TestPlatform();
    ~TestPlatform();
    ChannelRegistry registry;
    MemoryKeychain keychain{registry};
};

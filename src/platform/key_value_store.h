#pragma once

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The keychain could not be used (not reachable, locked, refused). A missing entry is not an error.
class KeychainError : public std::runtime_error {
public:
    KeychainError(QString code, const QString &message)
        : std::runtime_error(message.toStdString()), m_code(std::move(code)) {}
    const QString &code() const { return m_code; }

private:
    QString m_code;
};

// A key-value store in the system keychain, reached through the keychain channel. One store per
// option set; deleteAll removes the set's known keys and never touches the other set.
class KeyValueStore {
public:
    KeyValueStore(QString set, QStringList knownKeys = {});
    virtual ~KeyValueStore() = default;

    static KeyValueStore session(QStringList knownKeys);
    static KeyValueStore guest();

    const QString &set() const { return m_set; }
    const QStringList &knownKeys() const { return m_knownKeys; }

    virtual QCoro::Task<std::optional<QString>> read(QString key) const;
    virtual QCoro::Task<void> write(QString key, QString value) const;
    virtual QCoro::Task<void> remove(QString key) const;
    virtual QCoro::Task<void> deleteAll() const;

private:
    QString m_set;
    QStringList m_knownKeys;
};

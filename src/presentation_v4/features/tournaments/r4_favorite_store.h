#pragma once

#include "platform/key_value_store.h"

#include <QObject>
#include <QStringList>

#include <QCoro/QCoroTask>

// The favourite tournaments of this device: one keychain record in the guest option set (which
// sign-out leaves alone), the ids joined by "|" in the order they were first added. Every call
// reads the keychain anew. Toggles run one after another, so two quick taps on two hearts never
// lose one of them; every heart goes through the one shared store for that reason.
class R4FavoriteStore : public QObject {
    Q_OBJECT
public:
    static inline const QString recordKey = QStringLiteral("velmora.favorite-tournaments.v1");

    explicit R4FavoriteStore(KeyValueStore storage = KeyValueStore::guest(), QObject *parent = nullptr);
    static R4FavoriteStore &shared();

    // The favourite ids in their order, without empty parts.
    QCoro::Task<QStringList> load();
    // True when the id is now a favourite, false when it was removed.
    QCoro::Task<bool> toggle(QString id);

Q_SIGNALS:
    void turnEnded();

private:
    KeyValueStore m_storage;
    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
};

/*
 * Reads and rewrites the favourites record, with a ticket queue around each read-change-write so
 * that no toggle works from a list another is about to replace.
 */
#include "presentation_v4/features/tournaments/r4_favorite_store.h"

#include <QCoro/QCoroSignal>

R4FavoriteStore::R4FavoriteStore(KeyValueStore storage, QObject *parent) : QObject(parent), m_storage(std::move(storage)) {}

R4FavoriteStore &R4FavoriteStore::shared()
{
    static R4FavoriteStore store;
    return store;
}

QCoro::Task<QStringList> R4FavoriteStore::load()
{
    const std::optional<QString> record = co_await m_storage.read(recordKey);
    QStringList ids;
    // A record of "b||a|b" gives b, a: empty parts and repeats are dropped.
    for (const QString &part : record.value_or(QString()).split(u'|', Qt::SkipEmptyParts)) {
        if (!ids.contains(part))
            ids.append(part);
    }
    co_return ids;
}

QCoro::Task<bool> R4FavoriteStore::toggle(QString id)
{
    // With tickets 0, 1 and 2 taken, the end of turn 0 wakes both waiters, but only the one whose
    // ticket equals m_serving, now 1, leaves the loop.
    const quint64 ticket = m_nextTicket++;
    while (m_serving != ticket)
        co_await qCoro(this, &R4FavoriteStore::turnEnded);
    // The next toggle starts from the event loop, after this one has settled, whatever its outcome.
    struct EndOfTurn {
        R4FavoriteStore *store;
        ~EndOfTurn()
        {
            // Being in a destructor, this also frees the queue when the keychain read or write
            // throws.
            ++store->m_serving;
            QMetaObject::invokeMethod(store, [s = store] { Q_EMIT s->turnEnded(); }, Qt::QueuedConnection);
        }
    } endOfTurn{this};

    QStringList ids = co_await load();
    const bool added = !ids.contains(id);
    if (added)
        ids.append(id);
    else
        ids.removeAll(id);
    co_await m_storage.write(recordKey, ids.join(u'|'));
    co_return added;
}

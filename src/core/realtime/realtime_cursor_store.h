#pragma once

#include <QHash>
#include <QString>

#include <QCoro/QCoroTask>

// The last accepted sequence of each stream, kept per scope ("player:<id>", "spectator:<id>").
class RealtimeCursorStore {
public:
    virtual ~RealtimeCursorStore() = default;
    // A copy of the scope's map of stream id to sequence; empty when nothing was saved.
    virtual QCoro::Task<QHash<QString, qint64>> load(const QString &scope) = 0;
    virtual QCoro::Task<void> save(const QString &scope, const QString &streamId, qint64 sequence) = 0;
    // Saves at once when the store needs no waiting for it (one in memory), which spares a
    // coroutine per event; false when it cannot, and save() is the way.
    virtual bool saveNow(const QString &scope, const QString &streamId, qint64 sequence)
    {
        Q_UNUSED(scope);
        Q_UNUSED(streamId);
        Q_UNUSED(sequence);
        return false;
    }
};

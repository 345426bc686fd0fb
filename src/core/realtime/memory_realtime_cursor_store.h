#pragma once

#include "core/realtime/realtime_cursor_store.h"

// Cursors that last as long as this object: each live and spectator screen makes its own.
class MemoryRealtimeCursorStore final : public RealtimeCursorStore {
public:
    QCoro::Task<QHash<QString, qint64>> load(const QString &scope) override;
    QCoro::Task<void> save(const QString &scope, const QString &streamId, qint64 sequence) override;
    bool saveNow(const QString &scope, const QString &streamId, qint64 sequence) override;

private:
    QHash<QString, QHash<QString, qint64>> m_scopes;
    // The entry saved last, written in place while the same stream goes on: no hashing per event.
    // Dropped whenever a copy of the maps may share it.
    qint64 *m_last = nullptr;
    QString m_lastScope;
    QString m_lastStreamId;
};

#include "core/realtime/memory_realtime_cursor_store.h"

QCoro::Task<QHash<QString, qint64>> MemoryRealtimeCursorStore::load(const QString &scope)
{
    co_return m_scopes.value(scope);
}

QCoro::Task<void> MemoryRealtimeCursorStore::save(const QString &scope, const QString &streamId, qint64 sequence)
{
    saveNow(scope, streamId, sequence);
    co_return;
}

bool MemoryRealtimeCursorStore::saveNow(const QString &scope, const QString &streamId, qint64 sequence)
{
    m_scopes[scope].insert(streamId, sequence);
    return true;
}

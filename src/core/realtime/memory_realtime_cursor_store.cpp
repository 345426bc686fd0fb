#include "core/realtime/memory_realtime_cursor_store.h"

QCoro::Task<QHash<QString, qint64>> MemoryRealtimeCursorStore::load(const QString &scope)
{
    // The copy shares the scope's map: the next save must detach it, not write into it.
    m_last = nullptr;
    co_return m_scopes.value(scope);
}

QCoro::Task<void> MemoryRealtimeCursorStore::save(const QString &scope, const QString &streamId, qint64 sequence)
{
    saveNow(scope, streamId, sequence);
    co_return;
}

bool MemoryRealtimeCursorStore::saveNow(const QString &scope, const QString &streamId, qint64 sequence)
{
    if (m_last && streamId == m_lastStreamId && scope == m_lastScope) {
        *m_last = sequence;
        return true;
    }
    const auto it = m_scopes[scope].insert(streamId, sequence);
    m_last = &it.value();
    m_lastScope = scope;
    m_lastStreamId = streamId;
    return true;
}

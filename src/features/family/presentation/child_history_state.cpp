/*
 * Turns the server's history of one child into title and place rows for a list. The base class
 * decides when to load and calls fetchHistory(); the answer comes back through the load's signals.
 */
#include "features/family/presentation/child_history_state.h"

#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "features/family/data/family_api.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QJsonArray>

namespace {

QCoro::Task<QVariant> fetchHistory(FamilySession session, QString childId)
{
    co_return QVariant(co_await session.family().history(childId, session.token));
}

} // namespace

ChildHistoryState::ChildHistoryState(QObject *parent)
    : FamilyChildPageState(fetchHistory, [](std::exception_ptr) { return QStringLiteral("Проверьте разрешения и подключение."); },
                           parent)
{
    // Rows are rebuilt from scratch, so a reload replaces the old ones instead of appending to
    // them. changed goes out only after the last row is in.
    connect(load(), &LoadState::loaded, this, [this] {
        m_rows.clear();
        for (const QJsonObject &entry : JsonRead::objects(load()->value().toJsonArray())) {
            m_rows.append(QVariantMap{{QStringLiteral("title"), ProductFormat::text(entry.value(QStringLiteral("tournamentTitle")))},
                                      {QStringLiteral("place"),
                                       QStringLiteral("Место: ") + ProductFormat::text(entry.value(QStringLiteral("place")))}});
        }
        Q_EMIT changed();
    });
    connect(load(), &LoadState::changed, this, &ChildHistoryState::changed);
}

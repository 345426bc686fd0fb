/*
 * Holds a catalogue's tournaments as rows for a list view, with the title and start text worked
 * out once, when the catalogue is set. setCatalogue() replaces all rows in one model reset; data()
 * then serves the prepared texts and reads only the id from the JSON kept in the row.
 * tournamentAt() gives that whole JSON object back.
 */
#include "features/guest/presentation/guest_catalog_model.h"

#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"

GuestCatalogModel::GuestCatalogModel(QObject *parent) : QAbstractListModel(parent) {}

QString GuestCatalogModel::startText(const QJsonValue &startAt)
{
    const std::optional<QDateTime> start = IsoDateTime::parse(startAt.toString());
    if (!start)
        return QStringLiteral("Время уточняется");
    // Shown in the viewer's own time zone: a start at 18:00 UTC reads 21:00 at UTC+3.
    return start->toLocalTime().toString(QStringLiteral("dd.MM · HH:mm"));
}

QList<GuestCatalogModel::Row> GuestCatalogModel::rowsOf(const QJsonObject &catalogue)
{
    QList<Row> rows;
    for (const QJsonObject &tournament : JsonRead::objects(catalogue, QStringLiteral("tournaments"))) {
        const QString title = JsonRead::string(tournament, QStringLiteral("title"));
        rows.append({tournament, title.isEmpty() ? QStringLiteral("Турнир") : title,
                     startText(tournament.value(QStringLiteral("startAt")))});
    }
    return rows;
}

void GuestCatalogModel::setCatalogue(const QJsonObject &catalogue)
{
    // Taken before the rows are replaced, so countChanged goes out only for a different size; a
    // catalogue of equal size still resets the rows.
    const qsizetype before = m_rows.size();
    beginResetModel();
    m_rows = rowsOf(catalogue);
    endResetModel();
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

QJsonObject GuestCatalogModel::tournamentAt(int row) const
{
    // A row outside the list, such as -1 for no selection, gives an empty object.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).tournament : QJsonObject();
}

int GuestCatalogModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant GuestCatalogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case TournamentIdRole: return JsonRead::string(row.tournament, QStringLiteral("tournamentId"));
    case TitleRole: return row.title;
    case StartRole: return row.start;
    default: return {};
    }
}

QHash<int, QByteArray> GuestCatalogModel::roleNames() const
{
    return {{TournamentIdRole, "tournamentId"}, {TitleRole, "title"}, {StartRole, "start"}};
}

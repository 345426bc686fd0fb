/*
 * Keeps leaderboard rows together with the set of account keys already shown. reset starts a new
 * table and append adds later rows, skipping accounts in that set, so a player who changes place
 * between two page requests is not listed twice. Both let the caller's reader build a row and then
 * set its accountId themselves.
 */
#include "features/ratings/presentation/rating_rows_model.h"

#include "features/ratings/presentation/rating_text.h"

QVariant RatingRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case PlaceRole: return row.place;
    case NameRole: return row.name;
    case DetailRole: return row.detail;
    case TotalRole: return row.total;
    case AvatarKeyRole: return row.avatarKey;
    case OwnRole: return row.own;
    case ToneRole: return QVariant::fromValue(row.tone);
    default: return {};
    }
}

QHash<int, QByteArray> RatingRowsModel::roleNames() const
{
    return {{PlaceRole, "place"}, {NameRole, "name"},       {DetailRole, "detail"}, {TotalRole, "total"},
            {AvatarKeyRole, "avatarKey"}, {OwnRole, "own"}, {ToneRole, "tone"}};
}

QString RatingRowsModel::accountKey(const QJsonObject &row)
{
    const QJsonValue id = row.value(QLatin1String("accountId"));
    // The prefix keeps the types apart: the text "7" gives s7 and the number 7 gives n7, so they
    // are not taken for the same account.
    if (id.isString())
        return u's' + id.toString();
    if (id.isDouble())
        return u'n' + RatingText::value(id, {});
    return {};
}

void RatingRowsModel::clear()
{
    if (m_rows.isEmpty() && m_seen.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_seen.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void RatingRowsModel::reset(const QList<QJsonObject> &rows, const QJsonObject &me, RowReader reader)
{
    beginResetModel();
    m_rows.clear();
    m_seen.clear();
    m_rows.reserve(rows.size());
    for (const QJsonObject &row : rows) {
        m_rows.append(reader(row, me));
        m_rows.last().accountId = accountKey(row);
        // Unlike append, reset keeps every given row, repeats too; the keys are recorded for
        // append to compare with.
        if (!m_rows.last().accountId.isEmpty())
            m_seen.insert(m_rows.last().accountId);
    }
    endResetModel();
    Q_EMIT countChanged();
}

void RatingRowsModel::append(const QList<QJsonObject> &rows, const QJsonObject &me, RowReader reader)
{
    QList<Row> fresh;
    for (const QJsonObject &row : rows) {
        const QString key = accountKey(row);
        if (!key.isEmpty()) {
            if (m_seen.contains(key))
                continue;
            m_seen.insert(key);
        }
        fresh.append(reader(row, me));
        fresh.last().accountId = key;
    }
    // An empty insert would give a last index below the first, which beginInsertRows does not
    // allow.
    if (fresh.isEmpty())
        return;
    // The last index is inclusive: 20 rows plus 5 fresh ones insert 20 to 24.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + fresh.size() - 1));
    m_rows.append(fresh);
    endInsertRows();
    Q_EMIT countChanged();
}

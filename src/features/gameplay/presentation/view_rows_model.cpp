/*
 * Serves a list of maps to a view, each role being an offset from Qt::UserRole. setRows() either
 * resets the whole list or compares it with the held one and reports removals at the end, changed
 * rows and additions at the end, in that order. Rows are matched by position, not by identity, so
 * a row inserted at the top appears as changes to the rows after it.
 */
#include "features/gameplay/presentation/view_rows_model.h"

ViewRowsModel::ViewRowsModel(QList<QByteArray> roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int ViewRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant ViewRowsModel::data(const QModelIndex &index, int role) const
{
    // The reverse of the numbering in roleNames(). Built-in roles such as Qt::DisplayRole lie
    // below Qt::UserRole, come out negative and give an invalid value.
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roles.at(column)));
}

QHash<int, QByteArray> ViewRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles.at(i));
    return names;
}

QVariant ViewRowsModel::value(int row, const QString &role) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(role);
}

void ViewRowsModel::setRows(QList<QVariantMap> rows, bool fresh)
{
    const int before = int(m_rows.size());
    if (fresh) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        if (rows == m_rows)
            return;
        const int after = int(rows.size());
        const int kept = std::min(before, after);
        if (after < before) {
            // Both bounds are inclusive: going from 5 rows to 3 removes rows 3 and 4.
            beginRemoveRows({}, after, before - 1);
            m_rows.resize(after);
            endRemoveRows();
        }
        int first = -1;
        int last = -1;
        for (int i = 0; i < kept; ++i) {
            if (m_rows.at(i) == rows.at(i))
                continue;
            m_rows[i] = rows.at(i);
            first = first < 0 ? i : first;
            last = i;
        }
        // One signal spans the first to the last changed row, unchanged ones between included:
        // changes in rows 1 and 4 announce 1 to 4.
        if (first >= 0)
            Q_EMIT dataChanged(index(first), index(last));
        if (after > before) {
            beginInsertRows({}, before, after - 1);
            for (int i = before; i < after; ++i)
                m_rows.append(rows.at(i));
            endInsertRows();
        }
    }
    if (int(m_rows.size()) != before)
        Q_EMIT countChanged();
}

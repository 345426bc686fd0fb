/*
 * Serves a list of maps to QML views, giving the key at position i the role Qt::UserRole + i;
 * roleNames() and data() must agree on that offset.
 */
#include "features/product/presentation/legal_rows_model.h"

LegalRowsModel::LegalRowsModel(QStringList roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles)) {}

int LegalRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant LegalRowsModel::data(const QModelIndex &index, int role) const
{
    const int column = role - Qt::UserRole;
    // The third key has role Qt::UserRole + 2 and so column 2; a built-in role such as
    // Qt::DisplayRole gives a negative column and an empty value.
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(m_roles.at(column));
}

QHash<int, QByteArray> LegalRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles.at(i).toUtf8());
    return names;
}

void LegalRowsModel::setRows(QList<QVariantMap> rows)
{
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        // Equal rows emit nothing, so their delegates are not re-evaluated.
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        Q_EMIT dataChanged(index(i), index(i));
    }
}

#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantMap>
#include <qqmlregistration.h>

// The rows of a list view, each a map of role name to value, worked out in C++ from the server's
// JSON. A new set of rows updates the rows in place (delegates stay) unless it starts afresh.
class ViewRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the state that fills it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    ViewRowsModel(QList<QByteArray> roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<QVariantMap> &rows() const { return m_rows; }
    // The value of one role in one row (invalid outside the model), for tests and views alike.
    Q_INVOKABLE QVariant value(int row, const QString &role) const;

    // fresh: reset the whole list (another list, e.g. another league), else change it in place.
    void setRows(QList<QVariantMap> rows, bool fresh = false);

Q_SIGNALS:
    void countChanged();

private:
    QList<QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};

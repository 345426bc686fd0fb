#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The rows of a legal list, each a map of the same keys, which are the roles. The owning state
// computes the rows in C++ and hands them over whole; rows of an unchanged count are updated in
// place so that the delegates (and their focus) stay.
class LegalRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the legal screens' states.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    LegalRowsModel(QStringList roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QVariantMap &row(int index) const { return m_rows.at(index); }
    void setRows(QList<QVariantMap> rows);

Q_SIGNALS:
    void countChanged();

private:
    QStringList m_roles;
    QList<QVariantMap> m_rows;
};

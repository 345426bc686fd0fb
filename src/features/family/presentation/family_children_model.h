#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <qqmlregistration.h>

// The family cabinet's children in the server's order: id, name and the line under it (the
// child's restriction, or what the child's page holds when there is none).
class FamilyChildrenModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The family cabinet makes its list.")
public:
    enum Role { ChildIdRole = Qt::UserRole + 1, TitleRole, SubtitleRole };

    explicit FamilyChildrenModel(QObject *parent = nullptr);

    // The rows of a children answer: its "children", nothing when absent.
    void setAnswer(const QJsonObject &answer);
    QString childId(int row) const;

    static QString subtitleFor(const QJsonObject &child);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QJsonObject> m_children;
};

#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <qqmlregistration.h>

// The inbox's rows in the server's order: title, body, whether unread, and the category's icon.
class NotificationListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The inbox makes its list.")
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY changed)
public:
    enum Role { TitleRole = Qt::UserRole + 1, BodyRole, UnreadRole, IconRole, LastRole };

    explicit NotificationListModel(QObject *parent = nullptr);

    // The rows of an inbox answer: its "items", nothing when absent.
    void setAnswer(const QJsonObject &answer);
    QJsonObject item(int row) const;
    int unreadCount() const { return m_unread; }

    // The icon of a notification category.
    static QString categoryIcon(const QString &category);
    // Unread while "readAt" is null or absent.
    static bool isUnread(const QJsonObject &item);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();

private:
    QList<QJsonObject> m_items;
    int m_unread = 0;
};

#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <qqmlregistration.h>

// The preference switches in the server's order: one row per (category, channel) pair.
class NotificationPreferenceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The preferences page makes its list.")
public:
    enum Role { TitleRole = Qt::UserRole + 1, IconRole, ChannelRole, EnabledRole, MandatoryRole, LastRole };

    explicit NotificationPreferenceModel(QObject *parent = nullptr);

    void setPreferences(const QJsonArray &preferences);
    QJsonObject preference(int row) const;

    static QString categoryTitle(const QString &category);
    static QString categoryIcon(const QString &category);
    static QString channelName(const QString &channel);
    // The line under the title: the channel's name, and " · обязательно" for a mandatory pair.
    static QString channelLine(const QJsonObject &preference);
    // A flag counts only when it is exactly true.
    static bool flag(const QJsonObject &preference, const QString &key);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QJsonObject> m_items;
};

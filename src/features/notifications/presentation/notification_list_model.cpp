/*
 * Keeps the notifications of the last inbox answer and derives what a row shows from their JSON on
 * request. setAnswer() replaces the whole list and counts the unread entries once, so the heading
 * need not walk the list. The same isUnread() test serves that count, the row's mark and the
 * inbox's decision to mark an item read.
 */
#include "features/notifications/presentation/notification_list_model.h"

#include "presentation_v4/product_sections/product_format.h"

NotificationListModel::NotificationListModel(QObject *parent) : QAbstractListModel(parent) {}

void NotificationListModel::setAnswer(const QJsonObject &answer)
{
    beginResetModel();
    m_items = ProductFormat::maps(answer.value(QStringLiteral("items")));
    // Counted from zero for each answer: of three items with one "readAt" set, two are unread.
    // changed() follows the end of the reset, so listeners already see the new rows.
    m_unread = 0;
    for (const QJsonObject &item : m_items)
        m_unread += isUnread(item) ? 1 : 0;
    endResetModel();
    Q_EMIT changed();
}

// A row outside the list gives an empty object: with three items, row 3 or -1.
QJsonObject NotificationListModel::item(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : QJsonObject();
}

// The match is exact and case-sensitive, with singular and plural forms listed separately; an
// unlisted category gets the general bell name "notifications".
QString NotificationListModel::categoryIcon(const QString &category)
{
    if (category == u"TOURNAMENT" || category == u"TOURNAMENTS")
        return QStringLiteral("emoji_events");
    if (category == u"ACHIEVEMENT" || category == u"ACHIEVEMENTS")
        return QStringLiteral("military_tech");
    if (category == u"BILLING" || category == u"SUBSCRIPTION")
        return QStringLiteral("receipt_long");
    if (category == u"RATING")
        return QStringLiteral("leaderboard");
    if (category == u"SECURITY")
        return QStringLiteral("shield");
    return QStringLiteral("notifications");
}

bool NotificationListModel::isUnread(const QJsonObject &item)
{
    const QJsonValue readAt = item.value(QStringLiteral("readAt"));
    // A missing "readAt" and an explicit null both mean unread; a value of another kind counts as
    // read without being parsed.
    return readAt.isNull() || readAt.isUndefined();
}

int NotificationListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which would be a row, has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant NotificationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const QJsonObject &item = m_items.at(index.row());
    switch (role) {
    case TitleRole: return ProductFormat::text(item.value(QStringLiteral("title")));
    case BodyRole: return ProductFormat::text(item.value(QStringLiteral("body")));
    case UnreadRole: return isUnread(item);
    case IconRole: return categoryIcon(ProductFormat::text(item.value(QStringLiteral("category"))));
    // Depends on the list's length, which is sound because setAnswer() resets all rows rather than
    // inserting some.
    case LastRole: return index.row() == m_items.size() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> NotificationListModel::roleNames() const
{
    return {{TitleRole, "title"}, {BodyRole, "body"}, {UnreadRole, "unread"}, {IconRole, "icon"}, {LastRole, "last"}};
}

/*
 * Turns the server's notification preferences into list rows that QML reads by role.
 * setPreferences swaps the stored JSON objects as a whole, and data derives title, icon, channel
 * line and flags from them at the time of reading, so no prepared text can go stale. Category and
 * channel codes are matched exactly, and an unknown code gets a general wording instead of an
 * empty row.
 */
#include "features/notifications/presentation/notification_preference_model.h"

#include "presentation_v4/product_sections/product_format.h"

namespace {

struct Category {
    const char16_t *code;
    const char16_t *title;
    const char *icon;
};

// A category's title and icon are kept in one entry, so a new code gains both at once; until then
// categoryTitle and categoryIcon use their fallbacks.
constexpr Category categories[] = {
    {u"TOURNAMENT", u"Турниры", "emoji_events"},      {u"GAME", u"Игра", "sports_esports"},
    {u"RATING", u"Рейтинг", "leaderboard"},          {u"ACHIEVEMENT", u"Достижения", "military_tech"},
    {u"BILLING", u"Абонемент", "workspace_premium"}, {u"SECURITY", u"Безопасность", "security"},
};

// The result points into the static table, so it stays valid and is not owned by the caller. Null
// means the code is unknown.
const Category *categoryOf(const QString &code)
{
    for (const Category &category : categories) {
        if (code == QStringView(category.code))
            return &category;
    }
    return nullptr;
}

} // namespace

NotificationPreferenceModel::NotificationPreferenceModel(QObject *parent) : QAbstractListModel(parent) {}

void NotificationPreferenceModel::setPreferences(const QJsonArray &preferences)
{
    // The assignment must stay between the two reset calls: the new list may have another length,
    // and views have to drop their old indexes and read the rows again.
    beginResetModel();
    m_items = ProductFormat::maps(preferences);
    endResetModel();
}

QJsonObject NotificationPreferenceModel::preference(int row) const
{
    // A row outside the list gives an empty object, which NotificationPreferencesState::toggle
    // takes as nothing to write.
    return row >= 0 && row < m_items.size() ? m_items.at(row) : QJsonObject();
}

QString NotificationPreferenceModel::categoryTitle(const QString &category)
{
    const Category *known = categoryOf(category);
    return known ? QString::fromUtf16(known->title) : QStringLiteral("Системные");
}

QString NotificationPreferenceModel::categoryIcon(const QString &category)
{
    const Category *known = categoryOf(category);
    return known ? QString::fromLatin1(known->icon) : QStringLiteral("notifications");
}

QString NotificationPreferenceModel::channelName(const QString &channel)
{
    if (channel == u"PUSH")
        return QStringLiteral("На устройство");
    if (channel == u"IN_APP")
        return QStringLiteral("В приложении");
    if (channel == u"EMAIL")
        return QStringLiteral("Электронная почта");
    return QStringLiteral("Основной канал");
}

QString NotificationPreferenceModel::channelLine(const QJsonObject &preference)
{
    const QString name = channelName(ProductFormat::text(preference.value(QStringLiteral("channel"))));
    return flag(preference, QStringLiteral("mandatory")) ? name + QStringLiteral(" · обязательно") : name;
}

bool NotificationPreferenceModel::flag(const QJsonObject &preference, const QString &key)
{
    // The text "true", the number 1 and a missing key all read as false.
    const QJsonValue value = preference.value(key);
    return value.isBool() && value.toBool();
}

int NotificationPreferenceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant NotificationPreferenceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const QJsonObject &item = m_items.at(index.row());
    const QString category = ProductFormat::text(item.value(QStringLiteral("category")));
    switch (role) {
    case TitleRole: return categoryTitle(category);
    case IconRole: return categoryIcon(category);
    case ChannelRole: return channelLine(item);
    case EnabledRole: return flag(item, QStringLiteral("enabled"));
    case MandatoryRole: return flag(item, QStringLiteral("mandatory"));
    // Counted from zero: with 3 rows, row 2 is the last.
    case LastRole: return index.row() == m_items.size() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> NotificationPreferenceModel::roleNames() const
{
    // QML binds to these names, so a rename here must be repeated there; the server's "enabled" is
    // published as "switchedOn".
    return {{TitleRole, "title"},         {IconRole, "icon"},          {ChannelRole, "channel"},
            {EnabledRole, "switchedOn"}, {MandatoryRole, "mandatory"}, {LastRole, "last"}};
}

/*
 * Turns league codes into Russian names, short names and badge picture paths, with one fixed table
 * behind them. The free functions do the work, while the members of Leagues adapt QML values and
 * forward to them. A badge is found in two steps: a tier is settled first, and the path is built
 * from it.
 */
#include "features/ratings/presentation/league_badge.h"

#include <QHash>

namespace {

struct League {
    QString name;
    QString shortName;
    // Goes into the picture path without a check against badgeTiers(), so a new row needs a tier
    // that has a picture.
    QString tier;
};

const QHash<QString, League> &leagues()
{
    // Built at the first call and only read afterwards, so references and iterators into it stay
    // valid.
    static const QHash<QString, League> table{
        {QStringLiteral("children"), {QStringLiteral("Детская лига"), QStringLiteral("ДЛ"), QStringLiteral("novice")}},
        {QStringLiteral("school"), {QStringLiteral("Школьная лига"), QStringLiteral("ШЛ"), QStringLiteral("bronze")}},
        {QStringLiteral("youth"), {QStringLiteral("Юношеская лига"), QStringLiteral("ЮЛ"), QStringLiteral("silver")}},
        {QStringLiteral("student"), {QStringLiteral("Студенческая лига"), QStringLiteral("СЛ"), QStringLiteral("gold")}},
        {QStringLiteral("young_adult"), {QStringLiteral("Молодёжная лига"), QStringLiteral("МЛ"), QStringLiteral("elite")}},
        {QStringLiteral("higher"), {QStringLiteral("Высшая лига"), QStringLiteral("ВЛ"), QStringLiteral("diamond")}},
        {QStringLiteral("premier_b"), {QStringLiteral("Премьер-лига «Б»"), QStringLiteral("ПЛ-Б"), QStringLiteral("elite")}},
        {QStringLiteral("premier_a"), {QStringLiteral("Премьер-лига «А»"), QStringLiteral("ПЛ-А"), QStringLiteral("diamond")}},
        {QStringLiteral("super"), {QStringLiteral("Суперлига"), QStringLiteral("Супер"), QStringLiteral("legendary")}},
        {QStringLiteral("masters"), {QStringLiteral("Лига мастеров"), QStringLiteral("ЛМ"), QStringLiteral("legendary")}},
    };
    return table;
}

// The text form of a code: a text as it is, a number by its digits; anything else has none.
QString textForm(const QVariant &code)
{
    switch (code.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return code.toString();
    default:
        // Other types, bool and an invalid value among them, match no league, so
        // publicLeagueName() answers "Лига" for them.
        return {};
    }
}

} // namespace

QString publicLeagueName(const QVariant &code)
{
    const auto found = leagues().constFind(textForm(code));
    return found == leagues().constEnd() ? QStringLiteral("Лига") : found->name;
}

QString shortLeagueName(const QString &code)
{
    const auto found = leagues().constFind(code);
    return found == leagues().constEnd() ? code : found->shortName;
}

QStringList Leagues::badgeTiers()
{
    return {QStringLiteral("novice"), QStringLiteral("bronze"), QStringLiteral("silver"), QStringLiteral("gold"),
            QStringLiteral("elite"), QStringLiteral("diamond"), QStringLiteral("legendary")};
}

std::optional<QString> leagueBadgeAsset(const std::optional<QString> &badgeKey, const QString &code)
{
    QString key = badgeKey.value_or(QString()).trimmed();
    const qsizetype prefix = key.indexOf(QStringLiteral("league-"));
    // The 7 is the length of "league-": " league-gold " is trimmed and becomes "gold". A key
    // without the prefix is used as it stands.
    if (prefix >= 0)
        key.remove(prefix, 7);
    const QStringList tiers = Leagues::badgeTiers();
    QString tier;
    // The order decides. The key "league-gold" with the code "school" gives gold; without a key,
    // "school" is no tier itself and gives bronze through the table. An unknown key does not end
    // the search, it only passes it on to the code.
    if (tiers.contains(key))
        tier = key;
    else if (tiers.contains(code))
        tier = code;
    else if (const auto found = leagues().constFind(code); found != leagues().constEnd())
        tier = found->tier;
    if (tier.isEmpty())
        return std::nullopt;
    return QStringLiteral("assets/league_badges/") + tier + QStringLiteral(".png");
}

QString Leagues::leagueBadgeAsset(const QVariant &badgeKey, const QVariant &code) const
{
    const std::optional<QString> key =
        badgeKey.typeId() == QMetaType::QString ? std::optional<QString>(badgeKey.toString()) : std::nullopt;
    // The leading :: is needed because the member of the same name hides the free function. A code
    // that is not a text counts as empty, so numbers are not converted here as they are in
    // publicLeagueName().
    return ::leagueBadgeAsset(key, code.typeId() == QMetaType::QString ? code.toString() : QString()).value_or(QString());
}

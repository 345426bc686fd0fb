/*
 * Turns JSON values and codes from the server into the short texts of the rating pages, with a
 * fallback for what cannot be read; the functions keep no state.
 */
#include "features/ratings/presentation/rating_text.h"

#include "core/format/public_player_name.h"

#include <cmath>

namespace RatingText {

QString value(const QJsonValue &v, const QString &fallback)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers go through qint64 because QString::number(double) keeps six significant
        // digits: 1234567 would read 1.23457e+06. The bound keeps the cast in range.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    return fallback;
}

bool isOwnRow(const QJsonObject &row, const QJsonObject &me)
{
    const QJsonValue mine = me.value(QLatin1String("accountId"));
    // Two missing ids compare equal, so without these checks a row with no accountId would pass as
    // the player's own.
    return !mine.isNull() && !mine.isUndefined() && mine == row.value(QLatin1String("accountId"));
}

QString rowName(const QJsonObject &row, bool withCity)
{
    QJsonObject copy = row;
    const QJsonValue fullName = row.value(QLatin1String("fullName"));
    // Only the copy is changed; a blank full name leaves its displayName as it was.
    if (fullName.isString() && !fullName.toString().trimmed().isEmpty())
        copy.insert(QLatin1String("displayName"), fullName);
    if (!withCity)
        copy.remove(QLatin1String("city"));
    return publicPlayerName(copy);
}

QString scopeLabel(const QString &scopeType)
{
    if (scopeType == QLatin1String("GLOBAL"))
        return QStringLiteral("Общий");
    if (scopeType == QLatin1String("LEAGUE"))
        return QStringLiteral("Лига");
    if (scopeType == QLatin1String("SEASON") || scopeType == QLatin1String("SEASON_GLOBAL"))
        return QStringLiteral("Сезон");
    if (scopeType == QLatin1String("SEASON_LEAGUE"))
        return QStringLiteral("Сезон · лига");
    return QStringLiteral("Рейтинг");
}

QString signedChange(qint64 change)
{
    return change < 0 ? QString::number(change) : u'+' + QString::number(change);
}

QString accuracy(const QJsonValue &basisPoints)
{
    const double percent = basisPoints.toDouble() / 100.0;
    // 8765 gives 87.65 as it is, while 9000 gives 90 and gets its .0 below. A value that is not a
    // number counts as 0 and gives 0.0.
    QString text = QString::number(percent, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace RatingText

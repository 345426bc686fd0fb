/*
 * Reads a birth date out of a JSON value and formats one for display.
 */
#include "presentation_v4/product_sections/profile_birth_date.h"

#include "core/format/iso_date_time.h"

std::optional<QDate> profileBirthDate(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (!IsoDateTime::parseUs(QStringView(text)))
        return std::nullopt;
    // Only the first ten characters count: "2012-05-07T23:30:00Z" stays 7 May in whatever zone the
    // program runs, since no conversion takes place.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString profileBirthDateText(const QDate &date)
{
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

/*
 * Builds one display line from a player record. The display name may be of any JSON type and is
 * turned into text, while a city counts only when it is a string. Both are trimmed before the test
 * for empty, so blanks alone read as absent.
 */
#include "core/format/public_player_name.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>

namespace {

// The value as text; absent and null read as empty.
QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        char buffer[64];
        // Gives the shortest text that reads back as the same double, whatever the locale: 7.0
        // becomes "7" and 12.5 becomes "12.5".
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
        return error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString();
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

} // namespace

QString publicPlayerName(const QJsonObject &player)
{
    QString name = textForm(player.value(QLatin1String("displayName"))).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Участник");
    const QJsonValue city = player.value(QLatin1String("city"));
    const QString place = city.isString() ? city.toString().trimmed() : QString();
    if (place.isEmpty())
        return name;
    return name + QStringLiteral(" · ") + place;
}

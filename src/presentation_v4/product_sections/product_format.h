#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The signed-in product's tolerant readers and shared labels. All pure: a wrong or missing value
// reads as an empty list or map, 0 or a fixed fallback text, never as an error.
namespace ProductFormat {

// The maps of a list, in order; anything else is an empty list.
QList<QJsonObject> maps(const QJsonValue &value);
QJsonObject map(const QJsonValue &value);
// The league names of a leagues answer ({"leagues": [{"code", "name"}]}) by league code.
QHash<QString, QString> leagueNames(const QJsonObject &leagues);
// A number truncated towards zero, or a text holding an integer literal (sign, decimal digits or
// 0x and hexadecimal digits, blanks around); anything else 0.
qint64 toInt(const QJsonValue &value);
// part / whole clamped to 0..1; 0 when whole is not above 0.
double ratio(const QJsonValue &part, const QJsonValue &whole);
// A value as the text it shows: texts as they are, numbers and booleans written out, else empty.
QString text(const QJsonValue &value);

// "05.03.2026 · 09:07" in local time, else "Дата уточняется".
QString date(const QJsonValue &value);
// "5 мар · 09:07" in local time, else "Дата скоро".
QString shortDate(const QJsonValue &value);

// The status badge of a tournament.
QString tournamentStatus(const QJsonObject &tournament);
// The format name of a game-mode label.
QString gameMode(const QJsonValue &label);
// Why the player cannot enter: the first reason present in a fixed order decides.
QString eligibility(const QSet<QString> &reasonCodes, bool promoAvailable);

// What the profile still lacks before tournaments, in order: "имя", "город", "дату рождения".
QStringList missingProfileParts(const QJsonObject &profile);
// "Укажите имя, город"; empty when nothing is missing.
QString profileReadinessLine(const QJsonObject &profile);

} // namespace ProductFormat

// The picture of a trophy key ("trophy-01" to "trophy-10"); any other key gives "trophy-01".
QString tournamentTrophyAsset(const QJsonValue &key);

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The small texts the rating pages share.
namespace RatingText {

// A number as the server sent it (whole numbers without a fraction), a text as it is, else the
// fallback.
QString value(const QJsonValue &value, const QString &fallback);
inline QString place(const QJsonValue &v) { return value(v, QStringLiteral("—")); }
inline QString total(const QJsonValue &v) { return value(v, QStringLiteral("0")); }
// The row is the player's own: "me" has an "accountId" that is not null and equals the row's.
bool isOwnRow(const QJsonObject &row, const QJsonObject &me);
// The name of a leaderboard row: its "fullName" when present, else its "displayName"; with its
// city or without.
QString rowName(const QJsonObject &row, bool withCity);
// The label of a rating scope type ("Общий", "Лига", ...).
QString scopeLabel(const QString &scopeType);
// A rating change with its sign: "+0", "+24", "-6".
QString signedChange(qint64 change);
// Hundredths of a per cent as a real number with a decimal point: 9000 gives "90.0".
QString accuracy(const QJsonValue &basisPoints);

} // namespace RatingText

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>

// The shared product labels as the tournament pages use them. These stand in until the product's
// shared readers and labels are on main; then each forwards to them.
namespace TournamentPageFormat {

QString date(const QJsonValue &value);
QString tournamentStatus(const QJsonObject &tournament);
QString gameMode(const QJsonValue &label);
QString eligibility(const QSet<QString> &reasonCodes, bool promoAvailable);
double ratio(const QJsonValue &part, const QJsonValue &whole);
QString trophyAsset(const QJsonValue &key);
// A number or a text as the text it shows; anything else empty.
QString text(const QJsonValue &value);
// The text, or "—" when it is empty.
inline QString orDash(const QString &text) { return text.isEmpty() ? QStringLiteral("—") : text; }

} // namespace TournamentPageFormat

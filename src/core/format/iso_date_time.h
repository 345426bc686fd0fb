#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Server date-times: "YYYY-MM-DDTHH:MM:SS", an optional fraction of any length (kept to the
// millisecond) and "Z", a "+HH:MM" / "+HHMM" offset or no zone (UTC). Qt's own ISO reader refuses
// some of these.
namespace IsoDateTime {

std::optional<QDateTime> parse(const QString &text);
// UTC with milliseconds: "2026-01-01T00:00:00.000Z".
QString format(const QDateTime &instant);

} // namespace IsoDateTime

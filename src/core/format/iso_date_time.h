#pragma once

#include <QDateTime>
#include <QByteArrayView>
#include <QStringView>

#include <optional>

// The one reader of the server's ISO 8601 date-times: "YYYY-MM-DD", optionally followed by "T"
// (or a space) and "HH[:MM[:SS[.fraction]]]" and a zone ("Z" or "+HH", "+HHMM", "+HH:MM").
// A fraction of any length is read to the microsecond; a time without a zone is local time.
// QDateTime::fromString takes only some of these forms and stops at milliseconds.
namespace IsoDateTime {
// Microseconds since the Unix epoch, or nothing when the text is not such a date-time.
std::optional<qint64> parseUs(QStringView text);
std::optional<qint64> parseUs(QByteArrayView utf8); // non-ASCII never matches

// The same, to the millisecond, in UTC.
std::optional<QDateTime> parse(QStringView text);

// UTC with milliseconds: "2026-01-01T00:00:00.000Z".
QString format(const QDateTime &instant);
}

/*
 * Turns a JSON number or text into display text and gives nothing for other values, so callers
 * choose their own placeholder.
 */
#include "features/gameplay/presentation/standings_text.h"

#include <cmath>

std::optional<QString> StandingsText::number(const QJsonValue &value)
{
    if (value.isString())
        return value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    const double n = value.toDouble();
    // Below 1e15 the cast to qint64 is exact: 3.0 gives "3", while 2.5 falls through to the
    // 15-digit form.
    if (n == std::trunc(n) && std::abs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'g', 15);
}

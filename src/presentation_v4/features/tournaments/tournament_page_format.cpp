/*
 * Turns single JSON values of a tournament into the Russian labels and numbers its pages show. The
 * functions keep no state, and each has a fallback for a missing or unexpected value, so callers
 * need no checks of their own.
 */
#include "presentation_v4/features/tournaments/tournament_page_format.h"

#include "core/format/iso_date_time.h"

#include <QDateTime>

// Plain stand-ins until the product's shared readers and labels are on main.
namespace TournamentPageFormat {

QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // Up to 15 significant digits, without trailing zeros: 20 reads "20" and 2.5 reads "2.5".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return {};
}

QString date(const QJsonValue &value)
{
    const std::optional<QDateTime> instant = IsoDateTime::parse(text(value));
    if (!instant)
        return QStringLiteral("Дата уточняется");
    return instant->toLocalTime().toString(QStringLiteral("dd.MM.yyyy · HH:mm"));
}

// Case is ignored. An unknown or missing status falls through to "СКОРО".
QString tournamentStatus(const QJsonObject &tournament)
{
    const QString status = text(tournament.value(QStringLiteral("status"))).toUpper();
    if (status == u"RUNNING" || status == u"LIVE")
        return QStringLiteral("СЕЙЧАС В ЭФИРЕ");
    if (status == u"FINISHED")
        return QStringLiteral("ЗАВЕРШЁН");
    if (status == u"LOBBY_OPEN")
        return QStringLiteral("ЛОББИ ОТКРЫТО");
    if (status == u"REGISTRATION_OPEN")
        return QStringLiteral("РЕГИСТРАЦИЯ");
    return QStringLiteral("СКОРО");
}

QString gameMode(const QJsonValue &label) { return text(label).toLower(); }

QString eligibility(const QSet<QString> &reasonCodes, bool promoAvailable)
{
    if (reasonCodes.contains(QStringLiteral("PROMO_REQUIRED")))
        return promoAvailable ? QStringLiteral("Для участия нужен промокод этого турнира или активный абонемент")
                              : QStringLiteral("Для участия нужен активный абонемент");
    return QStringLiteral("Участие сейчас недоступно");
}

double ratio(const QJsonValue &part, const QJsonValue &whole)
{
    // A value that is not a number reads as 0, so a missing whole gives 0 instead of a division by
    // zero. 30 of 40 gives 0.75, and 50 of 40 is capped at 1.
    const double w = whole.toDouble();
    return w > 0 ? qBound(0.0, part.toDouble() / w, 1.0) : 0.0;
}

QString trophyAsset(const QJsonValue &) { return {}; }

} // namespace TournamentPageFormat

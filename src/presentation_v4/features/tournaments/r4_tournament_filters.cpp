/*
 * Decides whether a tournament's JSON passes the chosen filter. accepts runs the period, league,
 * format, question and free-place tests in turn, and the first that fails refuses the tournament.
 */
#include "presentation_v4/features/tournaments/r4_tournament_filters.h"

#include "core/format/iso_date_time.h"
#include "platform/clock.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QJsonArray>

const R4TournamentFilters R4TournamentFilters::defaults{};

bool R4TournamentFilters::active() const
{
    return period != u"all" || league != u"all" || format != u"all" || availableOnly || minQuestions > 0
           || maxQuestions < 80;
}

bool R4TournamentFilters::accepts(const QJsonObject &tournament) const
{
    return accepts(tournament, Clock::current().now().toLocalTime());
}

bool R4TournamentFilters::accepts(const QJsonObject &tournament, const QDateTime &now) const
{
    if (period == u"today" || period == u"week" || period == u"month") {
        // A start that cannot be parsed fails a chosen period, but is not looked at while the
        // period is "all".
        const std::optional<QDateTime> start = IsoDateTime::parse(ProductFormat::text(tournament.value(QStringLiteral("startAt"))));
        if (!start)
            return false;
        if (period == u"today" && start->toLocalTime().date() != now.toLocalTime().date())
            return false;
        // 691200 seconds are 8 days and the limit itself is excluded: from noon on the 1st, a
        // start at 11:59 on the 9th passes and one at noon does not.
        if (period == u"week" && !(*start < now.addSecs(691200)))
            return false;
        if (period == u"month" && !(*start < now.addSecs(2764800)))
            return false;
    }

    if (league != u"all") {
        QStringList allowed;
        const QJsonValue codes = tournament.value(QStringLiteral("allowedLeagueCodes"));
        for (const QJsonValue &code : codes.toArray()) {
            if (code.isString())
                allowed.append(code.toString());
        }
        // A missing or empty code list means open to everyone, so it passes "open" but fails a
        // named league.
        if (league == u"open" ? !allowed.isEmpty() : !allowed.contains(league))
            return false;
    }

    if (format != u"all") {
        // The label is used only when the format key is absent; a format that is present but null
        // does not fall back to it.
        const QJsonValue written = tournament.contains(QStringLiteral("format")) ? tournament.value(QStringLiteral("format"))
                                                                                 : tournament.value(QStringLiteral("gameModeLabel"));
        if (!ProductFormat::text(written).toLower().contains(format))
            return false;
    }

    const qint64 questions = ProductFormat::toInt(tournament.value(QStringLiteral("questionCount")));
    if (questions < minQuestions || questions > maxQuestions)
        return false;

    const QJsonValue capacity = tournament.value(QStringLiteral("capacity"));
    // No capacity means no limit. With 30 places, 29 registered passes and 30 is refused.
    if (availableOnly && !capacity.isUndefined() && !capacity.isNull()
        && ProductFormat::toInt(tournament.value(QStringLiteral("registeredCount"))) >= ProductFormat::toInt(capacity))
        return false;
    return true;
}

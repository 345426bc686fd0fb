/*
 * Loads what the profile's league card shows and derives each of its texts from that one answer.
 * fetch() returns either the age-league answer or the standard leagues with the overall place
 * added as globalPlace. The getters store nothing: they read value(), which is empty unless the
 * load is Ready, and branch on official(). Every change of m_load is passed on as changed(), so
 * QML reads them all again.
 */
#include "features/ratings/presentation/r4_league_summary_state.h"

#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "features/ratings/presentation/rating_text.h"

#include <cmath>

R4LeagueSummaryState::R4LeagueSummaryState(QObject *parent) : RatingPageState(parent), m_load(new LoadState(this))
{
    m_load->setLoader([this] { return fetch(); });
    connect(m_load, &LoadState::changed, this, &R4LeagueSummaryState::changed);
}

void R4LeagueSummaryState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_load->reload();
}

void R4LeagueSummaryState::reload()
{
    m_started = true;
    m_load->reload();
}

QCoro::Task<QVariant> R4LeagueSummaryState::fetch()
{
    const auto api = this->api();
    const QString token = co_await this->token();
    const QJsonObject ages = co_await api->ageLeagues(token);
    // The answer goes out unchanged, with its "enabled" flag, by which official() later tells the
    // two kinds of answer apart.
    if (JsonRead::isTrue(ages, QStringLiteral("enabled")))
        co_return ages;
    // Both at once; the place is optional, the leagues are not.
    auto leaguesTask = api->leagues(token);
    // A QCoro task starts running when it is created, so this request is already under way while
    // the leagues are awaited below.
    auto boardTask = api->leaderboard(token);
    QJsonObject board;
    std::exception_ptr leaguesError;
    QJsonObject leagues;
    try {
        leagues = co_await std::move(leaguesTask);
    } catch (...) {
        // Kept and rethrown later, because C++ allows no co_await inside a handler and the
        // leaderboard task is to be awaited in either case. A leaderboard failure is swallowed:
        // board stays empty and the card merely lacks its place.
        leaguesError = std::current_exception();
    }
    try {
        board = co_await std::move(boardTask);
    } catch (...) {
    }
    if (leaguesError)
        std::rethrow_exception(leaguesError);
    const QJsonValue place = JsonRead::object(board, QStringLiteral("me")).value(QLatin1String("place"));
    // Inserting an undefined value would remove the key, so a missing place is written as null;
    // placeLine() shows nothing for it, as it wants a number.
    leagues.insert(QStringLiteral("globalPlace"), place.isUndefined() ? QJsonValue(QJsonValue::Null) : place);
    co_return leagues;
}

QJsonObject R4LeagueSummaryState::value() const
{
    return m_load->shown() == LoadState::Status::Ready ? m_load->value().toJsonObject() : QJsonObject();
}

bool R4LeagueSummaryState::official() const { return JsonRead::isTrue(value(), QStringLiteral("enabled")); }

// The first league of kind STANDARD whose membership is an object, that is, one the player belongs
// to. With no such league the result is empty, and title() falls back to its general text.
QJsonObject R4LeagueSummaryState::standardLeague() const
{
    for (const QJsonObject &league : JsonRead::objects(value(), QStringLiteral("leagues")))
        if (JsonRead::string(league, QStringLiteral("kind")) == QLatin1String("STANDARD")
            && league.value(QLatin1String("membership")).isObject())
            return league;
    return {};
}

QVariant R4LeagueSummaryState::badgeKey() const
{
    if (official())
        return {};
    const QJsonValue key = standardLeague().value(QLatin1String("badgeKey"));
    return key.isString() ? QVariant(key.toString()) : QVariant();
}

QString R4LeagueSummaryState::badgeCode() const
{
    if (official())
        return RatingText::value(JsonRead::object(value(), QStringLiteral("current")).value(QLatin1String("leagueCode")), {});
    return RatingText::value(standardLeague().value(QLatin1String("code")), {});
}

QString R4LeagueSummaryState::title() const
{
    if (official()) {
        // An empty code must not match an entry that has no code either; without a match the title
        // invites the player to determine the league.
        const QString code = badgeCode();
        for (const QJsonObject &league : JsonRead::objects(value(), QStringLiteral("leagues")))
            if (!code.isEmpty() && JsonRead::string(league, QStringLiteral("code")) == code)
                return JsonRead::string(league, QStringLiteral("name"));
        return QStringLiteral("Определить лигу");
    }
    const QString name = JsonRead::string(standardLeague(), QStringLiteral("name"));
    return name.isEmpty() ? QStringLiteral("Мои лиги") : name;
}

QString R4LeagueSummaryState::line() const
{
    if (official())
        return RatingText::total(JsonRead::object(value(), QStringLiteral("current")).value(QLatin1String("ratingTotal")))
               + QStringLiteral(" рейтинговых баллов");
    // No answer yet, or a failed one: a general line stands here instead of a rating of zero.
    if (value().isEmpty())
        return QStringLiteral("Уровень игры и специальные лиги");
    return QString::number(JsonRead::integer(value(), QStringLiteral("ratingTotal"))) + QStringLiteral(" очков рейтинга");
}

QString R4LeagueSummaryState::nextLine() const
{
    if (official() || value().isEmpty())
        return {};
    const qint64 rating = JsonRead::integer(value(), QStringLiteral("ratingTotal"));
    const QJsonValue max = standardLeague().value(QLatin1String("maxRating"));
    if (!max.isDouble())
        return {};
    // maxRating is the last rating that still belongs to the league, hence the 1 added below: with
    // maxRating 1199 and rating 1150 the line says 50, and at exactly 1199 it says 1. A fraction
    // is cut off first. A rating already above the bound gives no line, and neither does a league
    // without a numeric maxRating.
    const qint64 top = qint64(std::trunc(max.toDouble()));
    if (top < rating)
        return {};
    return QStringLiteral("До следующей лиги: ") + QString::number(top - rating + 1) + QStringLiteral(" очков");
}

QString R4LeagueSummaryState::placeLine() const
{
    if (official())
        return {};
    const QJsonValue place = value().value(QLatin1String("globalPlace"));
    return place.isDouble() ? QStringLiteral("Общий рейтинг: ") + RatingText::value(place, {}) + QStringLiteral(" место")
                            : QString();
}

/*
 * Turns the standings array into display rows for a list model, either for everyone or for one
 * league. A new array or a new filter leads to update(), which gathers the league codes and the
 * viewer's own league in a first pass and builds the rows in a second. The filter's entries, its
 * index and the notice are computed on demand from what update() left behind, so changed is
 * emitted last, once the rows are in place.
 */
#include "features/gameplay/presentation/tournament_standings_state.h"

#include "core/format/json_read.h"
#include "core/format/public_player_name.h"
#include "core/format/tournament_score.h"
#include "features/gameplay/presentation/standings_text.h"
#include "features/ratings/presentation/league_badge.h"

TournamentStandingsState::TournamentStandingsState(QObject *parent)
    : QObject(parent), m_rows({"placeText", "seed", "avatarKey", "name", "leagueName", "score", "own"}, this)
{
}

void TournamentStandingsState::setStandings(const QJsonValue &value)
{
    if (value == m_standings)
        return;
    m_standings = value;
    Q_EMIT inputsChanged();
    update();
}

QString TournamentStandingsState::filter() const
{
    // A league that has left the standings no longer filters: the list falls back to all rows.
    return m_leagues.contains(m_filter) ? m_filter : allFilter;
}

void TournamentStandingsState::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    // Kept as given, even when no league has this code: filter() does the falling back, so the
    // choice takes effect again if that league returns with later standings.
    m_filter = filter;
    update();
}

QVariantList TournamentStandingsState::filterOptions() const
{
    QVariantList options{QVariantMap{{"value", allFilter}, {"text", QStringLiteral("Общий зачёт")}}};
    for (const QString &league : m_leagues) {
        QString text = publicLeagueName(league);
        if (league == m_ownLeague)
            text += QStringLiteral(" · моя");
        options.append(QVariantMap{{"value", league}, {"text", text}});
    }
    return options;
}

int TournamentStandingsState::filterIndex() const
{
    const QString current = filter();
    // Entry 0 is "all", so the leagues are shifted by one: the league at index 1 of m_leagues is
    // entry 2.
    return current == allFilter ? 0 : int(m_leagues.indexOf(current)) + 1;
}

QString TournamentStandingsState::notice() const
{
    // m_rows holds the filtered rows, so under a league filter its count is that league's size.
    if (filter() != allFilter && m_rows.count() == 1)
        return QStringLiteral("В этой лиге один участник. Отдельный зачёт не проводится.");
    return {};
}

void TournamentStandingsState::update()
{
    const QList<QJsonObject> all = JsonRead::objects(m_standings.toArray());
    m_leagues.clear();
    m_ownLeague.clear();
    bool ownSeen = false;
    for (const QJsonObject &row : all) {
        const QJsonValue code = row.value(QStringLiteral("leagueCode"));
        // Leagues keep the order of their first appearance. A row whose code is not a string adds
        // none and shows up only under "all".
        if (code.isString() && !m_leagues.contains(code.toString()))
            m_leagues.append(code.toString());
        // The first own row alone decides the own league; if it has no code, no filter entry is
        // marked.
        if (!ownSeen && JsonRead::isTrue(row, QStringLiteral("own"))) {
            ownSeen = true;
            m_ownLeague = code.isString() ? code.toString() : QString();
        }
    }
    // Read only after m_leagues is rebuilt, because filter() checks the choice against that list.
    const QString current = filter();
    QList<QVariantMap> rows;
    for (const QJsonObject &row : all) {
        const QJsonValue code = row.value(QStringLiteral("leagueCode"));
        if (current != allFilter && !(code.isString() && code.toString() == current))
            continue;
        const bool own = JsonRead::isTrue(row, QStringLiteral("own"));
        const QString place = StandingsText::number(row.value(current == allFilter ? QStringLiteral("place")
                                                                                  : QStringLiteral("leaguePlace")))
                                  .value_or(QStringLiteral("—"));
        QString name = publicPlayerName(row);
        if (own)
            name += QStringLiteral(" · вы");
        // The seed comes from the overall place even under a league filter, so a player keeps it
        // when the filter changes. The mask holds it within 0 to 7: place 10 gives 2.
        rows.append(QVariantMap{
            {"placeText", place},
            {"seed", int(JsonRead::integer(row, QStringLiteral("place")) & 7)},
            {"avatarKey", JsonRead::string(row, QStringLiteral("avatarKey"))},
            {"name", name},
            {"leagueName", code.isString() ? publicLeagueName(code.toString()) : QString()},
            {"score", formatTournamentScore(row.value(QStringLiteral("totalScore")), row.value(QStringLiteral("totalScoreExact")))},
            {"own", own},
        });
    }
    m_rows.setRows(std::move(rows), false);
    Q_EMIT changed();
}

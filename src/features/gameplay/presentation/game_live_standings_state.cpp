/*
 * Turns the game state's raw standings into display rows, chips, header texts and list measures.
 * Every setter goes through setInput, and a new value leads to update, which rebuilds the rows and
 * then emits changed; the other texts are computed when read. The chosen league is kept as a code
 * and looked up again in the current data each time, so it survives new standings.
 */
#include "features/gameplay/presentation/game_live_standings_state.h"

#include "core/format/json_read.h"
#include "core/format/tournament_score.h"
#include "features/gameplay/presentation/standings_text.h"
#include "features/ratings/presentation/league_badge.h"

#include <algorithm>

GameLiveStandingsState::GameLiveStandingsState(QObject *parent)
    : QObject(parent),
      m_rows({"placeText", "self", "medal", "name", "score", "striped", "accessibleName"}, this)
{
}

// An equal value stops here, so a binding that writes the same data again neither rebuilds the
// rows nor signals. Otherwise inputsChanged goes out while m_rows still holds the old rows;
// changed follows when they are replaced.
template<typename T>
void GameLiveStandingsState::setInput(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
    update();
}

void GameLiveStandingsState::setStandings(const QJsonValue &value) { setInput(m_standings, value); }
void GameLiveStandingsState::setOwnPlace(const QJsonValue &value) { setInput(m_ownPlace, value); }
void GameLiveStandingsState::setLeagueStandings(const QJsonValue &value) { setInput(m_leagueStandings, value); }
void GameLiveStandingsState::setParticipantCount(const QJsonValue &value) { setInput(m_participantCount, value); }
void GameLiveStandingsState::setCompact(bool value) { setInput(m_compact, value); }
void GameLiveStandingsState::setWide(bool value) { setInput(m_wide, value); }
void GameLiveStandingsState::setWindowHeight(qreal value) { setInput(m_windowHeight, value); }
void GameLiveStandingsState::setTextScale(qreal value) { setInput(m_textScale, value); }

QJsonObject GameLiveStandingsState::selectedEntry() const
{
    if (m_selectedLeague.isEmpty())
        return {};
    for (const QJsonObject &entry : JsonRead::objects(m_leagueStandings.toArray())) {
        const QJsonValue code = entry.value(QStringLiteral("leagueCode"));
        if (code.isString() && code.toString() == m_selectedLeague)
            return entry;
    }
    // The chosen code is kept when its league is missing from the data: the view falls back to all
    // players, and returns to the league if a later update brings it back.
    return {};
}

QJsonArray GameLiveStandingsState::shownRows() const
{
    // With no entry, or an entry whose "rows" is not an array, the standings of all players are
    // shown.
    const QJsonValue entryRows = selectedEntry().value(QStringLiteral("rows"));
    return entryRows.isArray() ? entryRows.toArray() : m_standings.toArray();
}

QVariantList GameLiveStandingsState::chips() const
{
    if (!showsChips())
        return {};
    // Taken from the entry found, not from m_selectedLeague, so "Все лиги" is marked when the
    // chosen league has left the data.
    const QString selected = selectedEntry().value(QStringLiteral("leagueCode")).toString();
    QVariantList chips{QVariantMap{{"code", QString()}, {"label", allLeaguesText()}, {"selected", selected.isEmpty()}}};
    for (const QJsonObject &entry : JsonRead::objects(m_leagueStandings.toArray())) {
        const QJsonValue code = entry.value(QStringLiteral("leagueCode"));
        // A league without a text code could not be chosen, so it gets no chip.
        if (!code.isString())
            continue;
        chips.append(QVariantMap{{"code", code.toString()},
                                 {"label", shortLeagueName(code.toString())},
                                 {"selected", !selected.isEmpty() && code.toString() == selected}});
    }
    return chips;
}

QString GameLiveStandingsState::title() const
{
    const QJsonObject entry = selectedEntry();
    if (!entry.isEmpty())
        return publicLeagueName(entry.value(QStringLiteral("leagueCode")).toVariant());
    return showsChips() ? allLeaguesText() : QStringLiteral("Участники");
}

QString GameLiveStandingsState::countText() const
{
    // The count falls back in steps: the league's own number, the overall number, then the rows on
    // show. Only JSON numbers are accepted, so a count sent as the text "12" is passed over.
    const QJsonValue entryCount = selectedEntry().value(QStringLiteral("participantCount"));
    if (const auto count = StandingsText::number(entryCount.isDouble() ? entryCount : QJsonValue()))
        return *count;
    if (const auto count = StandingsText::number(m_participantCount.isDouble() ? m_participantCount : QJsonValue()))
        return *count;
    return QString::number(shownRows().size());
}

QString GameLiveStandingsState::ownPlaceText() const
{
    const QJsonObject entry = selectedEntry();
    // Inside a league the overall place is never used instead: it would be a rank among other
    // players.
    const QJsonValue place = entry.isEmpty() ? m_ownPlace : entry.value(QStringLiteral("ownPlace"));
    const auto text = StandingsText::number(place);
    return text ? QStringLiteral("Вы: ") + *text + QStringLiteral(" место") : QStringLiteral("Вы: —");
}

qreal GameLiveStandingsState::rowHeight() const
{
    // The text scale counts only in the wide layout, where compact is ignored: a scale of 1.5
    // gives 34.5.
    if (m_wide)
        return 23 * m_textScale;
    return m_compact ? 24 : 29;
}

int GameLiveStandingsState::visibleRows() const
{
    // At height 820 fifteen rows show as 10, at 819 as 8. An empty list still counts as one row,
    // so listHeight does not fall to zero. A compact list of eight rows is 8 * 24 = 192 high.
    const int most = m_windowHeight >= 820 ? 10 : 8;
    return std::clamp(int(m_rows.count()), 1, most);
}

void GameLiveStandingsState::selectLeague(const QString &code)
{
    // Emitted before the comparison, so tapping the chip already chosen still brings the list back
    // to its top.
    Q_EMIT scrollToTop();
    if (code == m_selectedLeague)
        return;
    m_selectedLeague = code;
    // A league change is the one case that passes fresh as true to the rows model; new inputs
    // leave it false.
    update(true);
}

void GameLiveStandingsState::update(bool fresh)
{
    QList<QVariantMap> rows;
    const QJsonArray shown = shownRows();
    for (int i = 0; i < shown.size(); ++i) {
        const QJsonObject row = shown.at(i).toObject();
        const bool self = JsonRead::isTrue(row, QStringLiteral("isSelf"));
        // A row without a usable place takes its position, so the third one reads "3".
        const QString place = StandingsText::number(row.value(QStringLiteral("place"))).value_or(QString::number(i + 1));
        QString name = JsonRead::string(row, QStringLiteral("displayName"), QStringLiteral("Участник"));
        const QJsonValue city = row.value(QStringLiteral("city"));
        if (city.isString() && !city.toString().isEmpty())
            name += QStringLiteral(" · ") + city.toString();
        const QJsonValue total = row.value(QStringLiteral("totalScore"));
        // A missing or null total is formatted as 0.
        const QString score =
            formatTournamentScore(total.isUndefined() || total.isNull() ? QJsonValue(0) : total,
                                  row.value(QStringLiteral("totalScoreExact")));
        // The spoken text is built from the name before " · вы" is added, and says "это вы" at its
        // end instead.
        QString spoken = place + QStringLiteral(" место, ") + name + QStringLiteral(", ") + score + QStringLiteral(" очков");
        if (self)
            spoken += QStringLiteral(", это вы");
        // The medal follows the place text, so tied rows placed 1 all get it, and so does a first
        // row without a place. Stripes fall on the second, fourth and later even rows, in the wide
        // layout only.
        rows.append(QVariantMap{{"placeText", place + u'.'},
                                {"self", self},
                                {"medal", place == QStringLiteral("1")},
                                {"name", self ? name + QStringLiteral(" · вы") : name},
                                {"score", score},
                                {"striped", m_wide && i % 2 == 1},
                                {"accessibleName", spoken}});
    }
    // The rows go in before changed is sent, because empty, visibleRows and listHeight read their
    // count from m_rows.
    m_rows.setRows(std::move(rows), fresh);
    Q_EMIT changed();
}

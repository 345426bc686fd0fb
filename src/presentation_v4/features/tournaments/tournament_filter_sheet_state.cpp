/*
 * Runs the tournament filter sheet: a coroutine makes the sheet's state from the caller's filters,
 * awaits the popup and turns its answer back into filters or nothing. While the sheet is open,
 * edits go through setters that touch only the state's own fields and emit one shared changed
 * signal, so the caller's filters stay as they were until a result is handed back. Both ways of
 * closing end in finish(), which reports at most once.
 */
#include "presentation_v4/features/tournaments/tournament_filter_sheet_state.h"

#include "design_system/popup_host.h"

#include <QUrl>
#include <QVariantMap>

#include <cmath>

namespace {

// Turns each pair into a map with "key" and "label", since QML can read a map's entries by name
// but not a std::pair. The order of the list is kept, so it is also the order of the choices.
QVariantList choiceList(const FilterChoices &choices)
{
    QVariantList list;
    for (const auto &[key, label] : choices)
        list.append(QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("label"), label}});
    return list;
}

} // namespace

QCoro::Task<std::optional<R4TournamentFilters>> showR4TournamentFilters(QQuickItem *context, R4TournamentFilters filters,
                                                                         FilterChoices leagueChoices)
{
    auto *state = new TournamentFilterSheetState(filters, std::move(leagueChoices));
    const QVariant result =
        co_await showPopup(context, QUrl(QStringLiteral("qrc:/Velmora/presentation_v4/features/tournaments/TournamentFilterSheet.qml")),
                           QStringLiteral("sheetState"), state);
    // A dismissed sheet answers with an invalid QVariant, which does not convert, so the caller
    // can tell "no change" from filters that happen to equal the old ones.
    if (!result.canConvert<R4TournamentFilters>())
        co_return std::nullopt;
    co_return result.value<R4TournamentFilters>();
}

TournamentFilterSheetState::TournamentFilterSheetState(const R4TournamentFilters &filters, FilterChoices leagueChoices,
                                                       QObject *parent)
    : QObject(parent),
      m_period(filters.period),
      m_league(filters.league),
      m_format(filters.format),
      m_availableOnly(filters.availableOnly),
      m_low(filters.minQuestions),
      m_high(filters.maxQuestions),
      m_leagueChoices(std::move(leagueChoices))
{
}

// Shared by the three text setters. An equal value returns before the signal, which keeps a
// two-way binding from notifying itself again. The value is stored as given and not checked
// against the choice lists.
void TournamentFilterSheetState::set(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void TournamentFilterSheetState::setPeriod(const QString &value) { set(m_period, value); }
void TournamentFilterSheetState::setLeague(const QString &value) { set(m_league, value); }
void TournamentFilterSheetState::setFormat(const QString &value) { set(m_format, value); }

void TournamentFilterSheetState::setAvailableOnly(bool value)
{
    if (value == m_availableOnly)
        return;
    m_availableOnly = value;
    Q_EMIT changed();
}

// Takes both ends in one call, so a listener never sees a new low beside an old high, and one
// signal covers the pair. Fractions are kept here and rounded only in result(). The order of low
// and high is not checked: the caller must pass them in order.
void TournamentFilterSheetState::setQuestions(qreal low, qreal high)
{
    if (low == m_low && high == m_high)
        return;
    m_low = low;
    m_high = high;
    Q_EMIT changed();
}

QVariantList TournamentFilterSheetState::periodChoices() const
{
    return choiceList({{QStringLiteral("all"), QStringLiteral("Любая")},
                       {QStringLiteral("today"), QStringLiteral("Сегодня")},
                       {QStringLiteral("week"), QStringLiteral("Неделя")},
                       {QStringLiteral("month"), QStringLiteral("Месяц")}});
}

QVariantList TournamentFilterSheetState::leagueChoices() const { return choiceList(m_leagueChoices); }

// Apart from "all", the keys are lower-case beginnings of Russian words, not codes. The chosen key
// leaves unchanged in result().format, so editing one here changes what the receiver of the
// filters has to match.
QVariantList TournamentFilterSheetState::formatChoices() const
{
    return choiceList({{QStringLiteral("all"), QStringLiteral("Любой")},
                       {QStringLiteral("индивиду"), QStringLiteral("Индивидуальный")},
                       {QStringLiteral("команд"), QStringLiteral("Командный")}});
}

R4TournamentFilters TournamentFilterSheetState::result() const
{
    R4TournamentFilters filters;
    filters.period = m_period;
    filters.league = m_league;
    filters.format = m_format;
    filters.availableOnly = m_availableOnly;
    // Rounds to the nearest whole number, halves away from zero: 12.4 becomes 12 and 36.5 becomes
    // 37. A plain cast would cut 36.9 down to 36.
    filters.minQuestions = int(std::lround(m_low));
    filters.maxQuestions = int(std::lround(m_high));
    return filters;
}

// Writes the fields directly instead of calling the setters, so the whole reset is announced by a
// single signal. It leaves m_open alone, so apply() or dismissed() can still report afterwards.
void TournamentFilterSheetState::reset()
{
    const R4TournamentFilters &d = R4TournamentFilters::defaults;
    m_period = d.period;
    m_league = d.league;
    m_format = d.format;
    m_availableOnly = d.availableOnly;
    m_low = d.minQuestions;
    m_high = d.maxQuestions;
    Q_EMIT changed();
}

void TournamentFilterSheetState::apply() { finish(QVariant::fromValue(result())); }
void TournamentFilterSheetState::dismissed() { finish(QVariant()); }

void TournamentFilterSheetState::finish(const QVariant &result)
{
    // The first close wins. If dismissed() follows apply(), its empty answer is dropped here and
    // finished is not emitted a second time. The flag falls before the signal, so a listener that
    // calls back into the state is stopped as well.
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT finished(result);
}

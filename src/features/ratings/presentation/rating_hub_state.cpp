/*
 * Loads the player's history and rating summary together and derives the overview, the rating
 * chips and the result cards from that one answer. start and applyFilters lead to a reload;
 * LoadState runs fetch, and its loaded signal runs show, which fills both models and recounts wins
 * and points. The filters are shared state: fetch sends them, and filtered decides whether an
 * empty list means no results yet or no match. The controller and the rating client must be set
 * before the first load.
 */
#include "features/ratings/presentation/rating_hub_state.h"

#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "core/format/tournament_score.h"
#include "features/ratings/presentation/rating_text.h"
#include "platform/clock.h"

#include <QVariantMap>

RatingHubState::RatingHubState(QObject *parent)
    : RatingPageState(parent), m_load(new LoadState(this)), m_ratings(new RatingCardsModel({"label"}, this)),
      m_entries(new RatingCardsModel(
          {"title", "placeText", "scoreLine", "ratingLine", "ratingApplied", "first", "resultRevisionId"}, this))
{
    m_load->setShowLoadingOnEveryLoad(true);
    m_load->setLoader([this] { return fetch(); });
    m_load->setErrorText([](std::exception_ptr) { return QStringLiteral("История временно недоступна"); });
    connect(m_load, &LoadState::loaded, this, &RatingHubState::show);
    // Passed on because emptyShown and noMatchShown depend on the load's status, which can change
    // without show running.
    connect(m_load, &LoadState::changed, this, &RatingHubState::changed);
}

void RatingHubState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_load->reload();
}

bool RatingHubState::filtered() const
{
    return m_year || !m_season.isEmpty() || !m_gameMode.isEmpty() || !m_league.isEmpty();
}

QString RatingHubState::filterLabel() const
{
    // Counts the kinds of filter in use: year 2024 with a league and nothing else gives 2.
    const int count = int(m_year.has_value()) + int(!m_season.isEmpty()) + int(!m_gameMode.isEmpty())
                      + int(!m_league.isEmpty());
    return count > 0 ? QStringLiteral("Фильтры: ") + QString::number(count) : QStringLiteral("Фильтры истории");
}

QVariantList RatingHubState::yearChoices() const
{
    QVariantList out{QVariantMap{{"value", 0}, {"text", QStringLiteral("Все годы")}}};
    const int now = Clock::current().now().toLocalTime().date().year();
    // If the clock says 2022 this adds 2022, 2021 and 2020; a year before 2020 leaves only the
    // all-years choice.
    for (int year = now; year >= 2020; --year)
        out.append(QVariantMap{{"value", year}, {"text", QString::number(year)}});
    return out;
}

void RatingHubState::applyFilters(int year, const QString &season, const QString &gameMode, const QString &league)
{
    // Zero or less means no year filter, which filtered and filterLabel see as an empty optional.
    m_year = year > 0 ? std::optional<int>(year) : std::nullopt;
    // Trimmed so that a field of blanks counts as no filter.
    m_season = season.trimmed();
    m_gameMode = gameMode.trimmed();
    m_league = league.trimmed();
    // Marks the first load as done, so a later start does not load a second time.
    m_started = true;
    m_load->reload();
    Q_EMIT changed();
}

void RatingHubState::resetFilters() { applyFilters(0, {}, {}, {}); }

QCoro::Task<QVariant> RatingHubState::fetch()
{
    const auto api = this->api();
    // The filters are copied before the first suspension, so a change made meanwhile goes only
    // into the next request.
    RatingHistoryFilter filter{m_year, m_season, m_gameMode, m_league};
    const QString token = co_await this->token();
    // Both at once: QCoro tasks start when made.
    auto history = api->history(token, filter);
    auto summary = api->summary(token);
    const QJsonArray historyAnswer = co_await std::move(history);
    const QJsonArray summaryAnswer = co_await std::move(summary);
    co_return QJsonObject{{QStringLiteral("history"), historyAnswer}, {QStringLiteral("ratings"), summaryAnswer}};
}

void RatingHubState::show()
{
    const QJsonObject value = m_load->value().toJsonObject();
    QList<QVariantMap> ratings;
    for (const QJsonObject &entry : JsonRead::objects(value, QStringLiteral("ratings"))) {
        ratings.append({{"label", RatingText::scopeLabel(JsonRead::string(entry, QStringLiteral("scopeType"))) + QStringLiteral(": ")
                                      + RatingText::value(entry.value(QLatin1String("total")), {}) + QStringLiteral(" · #")
                                      + RatingText::place(entry.value(QLatin1String("place")))}});
    }
    m_ratings->setCards(std::move(ratings));

    QList<QVariantMap> cards;
    TournamentScore sum(0, 1);
    // Started over on each answer, otherwise a reload would add to the earlier wins.
    m_wins = 0;
    for (const QJsonObject &entry : JsonRead::objects(value, QStringLiteral("history"))) {
        const QJsonValue place = entry.value(QLatin1String("place"));
        // Only the JSON number 1 is a win; the text "1" is shown as a place but not counted.
        if (place.isDouble() && place.toDouble() == 1)
            ++m_wins;
        // The exact score is preferred; the plain one is tried only when that cannot be read, and
        // an entry with neither adds nothing to the sum.
        auto score = TournamentScore::tryRead(entry.value(QLatin1String("totalScoreExact")));
        if (!score)
            score = TournamentScore::tryRead(entry.value(QLatin1String("totalScore")));
        if (score)
            sum = sum + *score;
        const bool applied = JsonRead::string(entry, QStringLiteral("ratingState")) == QLatin1String("APPLIED");
        cards.append({{"title", JsonRead::string(entry, QStringLiteral("tournamentTitle"))},
                      {"placeText", u'#' + RatingText::value(place, {})},
                      {"scoreLine", formatTournamentScore(entry.value(QLatin1String("totalScore")),
                                                          entry.value(QLatin1String("totalScoreExact")))
                                        + QStringLiteral(" очков · ")
                                        + RatingText::accuracy(entry.value(QLatin1String("accuracyBasisPoints")))
                                        + QStringLiteral("% точность")},
                      {"ratingLine", applied ? QStringLiteral("Рейтинг ")
                                                   + RatingText::signedChange(JsonRead::integer(entry, QStringLiteral("ratingDelta")))
                                             : QStringLiteral("Без рейтинга")},
                      {"ratingApplied", applied},
                      {"first", cards.isEmpty()},
                      {"resultRevisionId", JsonRead::string(entry, QStringLiteral("resultRevisionId"))}});
    }
    m_points = sum.display();
    m_entries->setCards(std::move(cards));
    Q_EMIT changed();
}

bool RatingHubState::emptyShown() const
{
    // An empty model alone is not enough, as it is also empty before the first answer; the filters
    // then choose between this and noMatchShown.
    return m_load->shown() == LoadState::Status::Ready && m_entries->count() == 0 && !filtered();
}

bool RatingHubState::noMatchShown() const
{
    return m_load->shown() == LoadState::Status::Ready && m_entries->count() == 0 && filtered();
}

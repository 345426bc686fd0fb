/*
 * Runs the rating page: a table of players, overall or by league, or a table of package authors,
 * with further pages on demand. selectScope() and selectLeague() change the choice and call
 * restart(), which raises m_counter and reloads. loadPage() fetches the first page into m_page,
 * and showAnswer() turns it into rows; loadMore() appends to them and moves nextOffset forward
 * inside m_page. Each request remembers the m_counter it began with, so an answer that arrives
 * after a newer choice does not overwrite that choice's page.
 */
#include "features/ratings/presentation/r4_rating_state.h"

#include "core/async/late_answer_guard.h"
#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "features/ratings/presentation/rating_text.h"
#include "features/ratings/presentation/tournament_feedback_state.h"

#include <QVariantMap>

R4RatingState::R4RatingState(QObject *parent)
    : RatingPageState(parent), m_load(new LoadState(this)), m_rows(new RatingRowsModel(this))
{
    m_load->setShowLoadingOnEveryLoad(true);
    m_load->setLoader([this] { return loadPage(); });
    m_load->setErrorText([](std::exception_ptr) { return QStringLiteral("Рейтинг временно недоступен"); });
    connect(m_load, &LoadState::loaded, this, &R4RatingState::showAnswer);
    // The getters depend on the load status through shownPage(), so each change of status has to
    // make QML read them again.
    connect(m_load, &LoadState::changed, this, &R4RatingState::changed);
}

R4RatingState::~R4RatingState() = default;

QString R4RatingState::scopeType(Scope scope)
{
    switch (scope) {
    case Scope::Global: return QStringLiteral("GLOBAL");
    case Scope::League: return QStringLiteral("LEAGUE");
    case Scope::Season: return QStringLiteral("SEASON");
    case Scope::Authors: return QStringLiteral("AUTHORS");
    }
    return {};
}

RatingRowsModel::Row R4RatingState::playerRow(const QJsonObject &row, const QJsonObject &me)
{
    RatingRowsModel::Row out;
    out.own = RatingText::isOwnRow(row, me);
    const QJsonValue place = row.value(QLatin1String("place"));
    // First place wins over the own-row tone: a player in place 1 sees the own row in gold, with
    // out.own still set. The place must be a JSON number, so a string "1" does not count.
    out.tone = place.isDouble() && place.toDouble() == 1 ? RatingRowsModel::Tone::Gold
               : out.own                                 ? RatingRowsModel::Tone::Own
                                                         : RatingRowsModel::Tone::Plain;
    out.place = RatingText::place(place);
    out.name = RatingText::rowName(row, false);
    out.detail = JsonRead::string(row, QStringLiteral("city")).trimmed();
    out.total = RatingText::total(row.value(QLatin1String("total")));
    out.avatarKey = JsonRead::string(row, QStringLiteral("avatarKey"));
    if (out.avatarKey.isEmpty())
        out.avatarKey = QStringLiteral("avatar-neon-bird");
    return out;
}

// The unused second parameter keeps the signature equal to that of playerRow(), so showAnswer()
// can choose between the two by pointer.
RatingRowsModel::Row R4RatingState::authorRow(const QJsonObject &row, const QJsonObject &)
{
    RatingRowsModel::Row out;
    out.place = RatingText::place(row.value(QLatin1String("place")));
    out.name = JsonRead::string(row, QStringLiteral("displayName"));
    const QJsonValue average = row.value(QLatin1String("average"));
    // Without a numeric average the author has no score yet, and a text stands in its place rather
    // than a zero.
    out.total = average.isDouble() ? TournamentFeedbackState::averageText(average.toDouble())
                                   : QStringLiteral("Нет оценок");
    out.detail = QStringLiteral("Голосов: ") + RatingText::total(row.value(QLatin1String("voteCount")));
    out.tone = RatingRowsModel::Tone::Gold;
    return out;
}

void R4RatingState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_load->reload();
}

void R4RatingState::restart()
{
    // Raised before the reload, so that the new loadPage() remembers the new value while requests
    // already in flight hold an older one.
    ++m_counter;
    m_loadMoreError.clear();
    m_load->reload();
    Q_EMIT changed();
}

void R4RatingState::selectScope(Scope scope)
{
    // Seasons are not a table of this page: the request is passed on by signal, and the current
    // scope and rows stay as they are.
    if (scope == Scope::Season) {
        Q_EMIT seasonsRequested();
        return;
    }
    m_scope = scope;
    // A start() that comes after the choice must not load a second time.
    m_started = true;
    restart();
}

void R4RatingState::selectLeague(const QString &code)
{
    m_selectedLeague = code;
    restart();
}

QCoro::Task<QVariant> R4RatingState::loadPage()
{
    // Both are copied before the first suspension, since m_counter and m_scope can change during
    // any await below.
    const int remembered = m_counter;
    const Scope scope = m_scope;
    // Emptied at once, so rows of the previous scope or league do not stand under the new heading
    // while the answer is on its way.
    m_page.reset();
    m_rows->clear();
    const LateAnswerGuard guard(this);
    const auto api = this->api();
    const QString token = co_await this->token();
    if (!guard)
        co_return QVariant();
    if (scope == Scope::Authors) {
        const QJsonObject answer = co_await api->authors(token);
        // m_pageKey is left alone here: it serves only fetchMore(), and moreShown() is false for
        // authors.
        if (guard && m_counter == remembered)
            m_page = answer;
        co_return answer;
    }
    const QJsonArray summary = co_await api->summary(token);
    if (!guard)
        co_return QVariant();
    const QJsonObject ages = co_await api->ageLeagues(token);
    if (!guard)
        co_return QVariant();
    m_ownLeague = JsonRead::optionalString(JsonRead::object(ages, QStringLiteral("current")), QStringLiteral("leagueCode"));
    m_leagues = JsonRead::objects(ages, QStringLiteral("leagues"));
    // A default is picked only while nothing is selected, so a reload keeps the player's choice.
    // The own league comes first, then the first league of the list.
    if (!m_selectedLeague) {
        if (m_ownLeague)
            m_selectedLeague = m_ownLeague;
        else if (!m_leagues.isEmpty())
            m_selectedLeague = RatingText::value(m_leagues.first().value(QLatin1String("code")), {});
    }
    QString key = QStringLiteral("global");
    if (scope == Scope::League) {
        if (m_selectedLeague) {
            key = *m_selectedLeague;
        } else {
            // With no league to select, the first LEAGUE entry of the summary supplies the key. If
            // there is none, the key stays empty and the page ends as an empty table without a
            // leaderboard request.
            key.clear();
            for (const QJsonObject &entry : JsonRead::objects(summary)) {
                if (JsonRead::string(entry, QStringLiteral("scopeType")) == QLatin1String("LEAGUE")) {
                    key = RatingText::value(entry.value(QLatin1String("scopeKey")), {});
                    break;
                }
            }
        }
    }
    // Sent before the leaderboard is awaited, so the league chips appear without waiting for the
    // table.
    Q_EMIT changed(); // the chips
    if (key.isEmpty())
        co_return QJsonObject{{QStringLiteral("items"), QJsonArray()}, {QStringLiteral("me"), QJsonValue::Null}};
    const QJsonObject answer = co_await api->leaderboard(token, 0, key, scopeType(scope));
    // Page and key are stored together, and only if no restart() came in between; fetchMore()
    // relies on the key belonging to the page.
    if (guard && m_counter == remembered) {
        m_page = answer;
        m_pageKey = key;
    }
    co_return answer;
}

QJsonObject R4RatingState::shownPage() const
{
    if (m_load->shown() != LoadState::Status::Ready)
        return {};
    // m_page comes first because fetchMore() updates its nextOffset. The loaded value serves when
    // m_page was not set, as for the empty table of loadPage().
    return m_page ? *m_page : m_load->value().toJsonObject();
}

void R4RatingState::showAnswer()
{
    const QJsonObject page = shownPage();
    m_rows->reset(JsonRead::objects(page, QStringLiteral("items")), JsonRead::object(page, QStringLiteral("me")),
                  m_scope == Scope::Authors ? &authorRow : &playerRow);
    Q_EMIT changed();
}

QVariantList R4RatingState::leagueChips() const
{
    QVariantList chips;
    for (const QJsonObject &league : m_leagues) {
        const QString code = RatingText::value(league.value(QLatin1String("code")), {});
        QString label = JsonRead::string(league, QStringLiteral("name"));
        // The own league is marked in its label, apart from the selection: the player may be
        // looking at another league's table.
        if (m_ownLeague && code == *m_ownLeague)
            label += QStringLiteral(" · моя");
        chips.append(QVariantMap{{"code", code}, {"label", label}, {"selected", m_selectedLeague == code}});
    }
    return chips;
}

bool R4RatingState::meShown() const { return !JsonRead::object(shownPage(), QStringLiteral("me")).isEmpty(); }

QString R4RatingState::mePlace() const
{
    const QJsonValue place = JsonRead::object(shownPage(), QStringLiteral("me")).value(QLatin1String("place"));
    return place.isDouble() || place.isString() ? RatingText::place(place) + QStringLiteral(" место")
                                                : QStringLiteral("—");
}

QString R4RatingState::meTotal() const
{
    return RatingText::total(JsonRead::object(shownPage(), QStringLiteral("me")).value(QLatin1String("total")));
}

bool R4RatingState::emptyShown() const
{
    // loadPage() clears the rows while it loads, so a zero count means an empty table only once
    // the load is Ready.
    return m_load->shown() == LoadState::Status::Ready && m_rows->count() == 0;
}

QString R4RatingState::emptyTitle() const
{
    return m_scope == Scope::Authors ? QStringLiteral("Авторы пока не добавлены") : QStringLiteral("Рейтинг формируется");
}

QString R4RatingState::emptyMessage() const
{
    return m_scope == Scope::Authors ? QStringLiteral("Здесь появятся авторы пакетов и оценки участников.")
                                     : QStringLiteral("Результаты завершённых турниров появятся здесь.");
}

QString R4RatingState::heading() const
{
    return m_scope == Scope::Authors ? QStringLiteral("Авторы пакетов") : QStringLiteral("Участники");
}

QString R4RatingState::caption() const
{
    return m_scope == Scope::Authors ? QStringLiteral("Оценка / 10 · голосов") : QStringLiteral("Очки");
}

bool R4RatingState::moreShown() const
{
    // Only a leaderboard read continues a table; an authors answer has no next page.
    return m_scope != Scope::Authors && m_load->shown() == LoadState::Status::Ready && m_page
           && JsonRead::optionalInteger(*m_page, QStringLiteral("nextOffset")).has_value();
}

void R4RatingState::loadMore()
{
    // fetchMore() sets m_loadingMore before its first suspension, so a second call made right
    // after this one stops here.
    if (m_loadingMore || !moreShown())
        return;
    fetchMore();
}

// Requires moreShown() to be true, as loadMore() checks: m_page and its nextOffset are
// dereferenced without another test.
QCoro::Task<void> R4RatingState::fetchMore()
{
    // Two guards for two questions: alive asks whether the object still exists, guard also takes
    // m_counter and so ties the request to the table it continues. After a restart() the answer is
    // dropped, yet the busy mark must still be cleared.
    const LateAnswerGuard alive(this);
    const LateAnswerGuard guard(this, m_counter);
    const int offset = int(*JsonRead::optionalInteger(*m_page, QStringLiteral("nextOffset")));
    // Key and type are taken before the first await, so the request continues the table on screen
    // even if the selection changes meanwhile.
    const QString key = m_pageKey;
    const QString type = scopeType(m_scope);
    m_loadingMore = true;
    m_loadMoreError.clear();
    Q_EMIT changed();
    try {
        const auto api = this->api();
        const QString token = co_await this->token();
        if (guard) {
            const QJsonObject answer = co_await api->leaderboard(token, offset, key, type);
            if (guard && m_page) {
                m_rows->append(JsonRead::objects(answer, QStringLiteral("items")),
                               JsonRead::object(*m_page, QStringLiteral("me")), &playerRow);
                // The next call starts from the new offset: if this answer carries nextOffset 100,
                // the following request asks for 100. An answer without the field removes it from
                // m_page, which makes moreShown() false and ends the paging.
                if (answer.contains(QLatin1String("nextOffset")))
                    m_page->insert(QStringLiteral("nextOffset"), answer.value(QLatin1String("nextOffset")));
                else
                    m_page->remove(QStringLiteral("nextOffset"));
            }
        }
    } catch (...) {
        // A failure of a request that a restart() has overtaken is not reported, as its message
        // would stand under another table.
        if (guard)
            m_loadMoreError = QStringLiteral("Не удалось загрузить участников. Попробуйте ещё раз.");
    }
    // Tests alive and not guard: after a restart() guard no longer holds, and m_loadingMore would
    // stay set and block every later loadMore().
    if (alive) {
        m_loadingMore = false;
        Q_EMIT changed();
    }
}

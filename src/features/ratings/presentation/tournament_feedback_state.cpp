/*
 * Keeps one tournament's feedback document and the chosen score, and derives the panel's texts and
 * flags from them whenever they are read. load() fetches the document and submit() sends the
 * score. Both run as coroutines that first get an access token, work on local copies while
 * suspended, and touch members again only if the late-answer guard still holds. The answer to a
 * vote takes the place of the loaded document.
 */
#include "features/ratings/presentation/tournament_feedback_state.h"

#include "core/async/late_answer_guard.h"
#include "design_system/arena_theme.h"
#include "features/auth/application/access_token_provider.h"
#include "features/ratings/data/rating_api.h"
#include "platform/clock.h"

#include <QJsonValue>

#include <cmath>

namespace {

// A missing key, null or a text such as "7" gives nullopt, so callers have one absent case to
// handle.
std::optional<double> numberOf(const QJsonObject &document, const QString &key)
{
    const QJsonValue value = document.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// A number as the server sent it: 7, not 7.0.
QString plain(double value) { return QString::number(value, 'g', 15); }

} // namespace

TournamentFeedbackState::TournamentFeedbackState(AccessTokenProvider *tokenProvider, std::shared_ptr<RatingApi> api,
                                                 QString tournamentId, QObject *parent)
    : QObject(parent), m_tokenProvider(tokenProvider), m_api(std::move(api)), m_tournamentId(std::move(tournamentId))
{
}

// Defined here because the header only forward-declares ClockTimer, and unique_ptr needs the
// complete type to delete it.
TournamentFeedbackState::~TournamentFeedbackState() = default;

QString TournamentFeedbackState::averageText(double average)
{
    // 8.46 becomes "8.5", then "8,5". QString::number ignores the locale, so there is a dot to
    // replace.
    return QString::number(average, 'f', 1).replace(u'.', u',');
}

// A vote's answer replaces the loaded document whole, with no merging of fields, and counts even
// if the load failed or is still running.
const QJsonObject *TournamentFeedbackState::document() const
{
    if (m_submitted)
        return &*m_submitted;
    return m_load == Load::Loaded ? &m_loaded : nullptr;
}

bool TournamentFeedbackState::shown() const
{
    const QJsonObject *doc = document();
    // Tests presence, not value: an average of 0 still shows the panel.
    return doc && (numberOf(*doc, QStringLiteral("average")) || canVote());
}

QString TournamentFeedbackState::title() const
{
    const QJsonObject *doc = document();
    const auto average = doc ? numberOf(*doc, QStringLiteral("average")) : std::nullopt;
    if (!average)
        return QStringLiteral("Оценка автора пакета");
    return QStringLiteral("Оценка автора пакета · ") + averageText(*average) + QStringLiteral(" из 10");
}

QString TournamentFeedbackState::votesText() const
{
    const QJsonObject *doc = document();
    if (!doc || !numberOf(*doc, QStringLiteral("average")))
        return {};
    return QStringLiteral("Голосов: ") + plain(numberOf(*doc, QStringLiteral("voteCount")).value_or(0));
}

QString TournamentFeedbackState::myScoreText() const
{
    const QJsonObject *doc = document();
    const auto mine = doc ? numberOf(*doc, QStringLiteral("myScore")) : std::nullopt;
    return mine ? QStringLiteral("Ваша оценка · ") + plain(*mine) + QStringLiteral(" из 10") : QString();
}

bool TournamentFeedbackState::canVote() const
{
    const QJsonObject *doc = document();
    // Strict comparison: 1 or the text "true" does not allow voting.
    return doc && doc->value(QStringLiteral("canVote")) == QJsonValue(true);
}

void TournamentFeedbackState::load()
{
    if (m_load == Load::NotStarted)
        loadOnce();
}

QCoro::Task<void> TournamentFeedbackState::loadOnce()
{
    // Set before the first co_await, so a load() during the request finds the state changed and
    // does nothing.
    m_load = Load::Running;
    const LateAnswerGuard guard(this);
    // The shared pointer keeps the client alive through the request even if the panel is destroyed
    // meanwhile.
    std::shared_ptr<RatingApi> api = m_api;
    const QString tournamentId = m_tournamentId;
    QJsonObject loaded;
    bool failed = false;
    try {
        const QString token = co_await m_tokenProvider->validAccessToken();
        if (!guard)
            co_return;
        loaded = co_await api->tournamentFeedback(tournamentId, token);
    } catch (...) {
        failed = true;
    }
    // Failures come through here too, which is why the catch block sets a local flag and no
    // member.
    if (!guard)
        co_return;
    m_loaded = loaded;
    m_load = failed ? Load::Failed : Load::Loaded;
    Q_EMIT changed();
}

void TournamentFeedbackState::toggleScore(int score)
{
    // The choice is frozen while a vote is in flight. 0 must stay out, as selectedScore() uses it
    // for no choice.
    if (m_busy || score < 1 || score > 10)
        return;
    if (m_selectedScore == score)
        m_selectedScore.reset();
    else
        m_selectedScore = score;
    Q_EMIT changed();
}

void TournamentFeedbackState::submit() { vote(); }

QCoro::Task<void> TournamentFeedbackState::vote()
{
    if (!m_selectedScore || m_busy)
        co_return;
    m_busy = true;
    Q_EMIT changed();

    const LateAnswerGuard guard(this);
    std::shared_ptr<RatingApi> api = m_api;
    const QString tournamentId = m_tournamentId;
    const int score = *m_selectedScore;
    // Stays empty if either the token or the rating call throws.
    std::optional<QJsonObject> answer;
    try {
        const QString token = co_await m_tokenProvider->validAccessToken();
        if (!guard)
            co_return;
        answer = co_await api->rateTournament(tournamentId, token, score);
    } catch (...) {
    }
    if (!guard)
        co_return;
    if (answer)
        m_submitted = *answer;
    else
        showSnack(QStringLiteral("Не удалось сохранить оценку. Попробуйте ещё раз."));
    // Reached on success and failure alike. The score stays chosen, so a failed vote can be sent
    // again.
    m_busy = false;
    Q_EMIT changed();
}

void TournamentFeedbackState::showSnack(const QString &text)
{
    m_snackText = text;
    Q_EMIT snackTextChanged();
    m_snackTimer = Clock::current().startTimer(ArenaTheme::snackBarMs(), false, this, [this] {
        m_snackText.clear();
        Q_EMIT snackTextChanged();
    });
}

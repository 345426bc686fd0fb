/*
 * Loads one tournament result by its id and turns the JSON answer into texts and card rows for a
 * page. A reload runs fetch() through the LoadState, whose loaded signal leads to show(), which
 * refills the three card models and makes the feedback panel. The text getters keep no copy: they
 * read the load's value on each call, so changed() has to follow every new value. Sharing runs
 * beside this as its own coroutine and leaves its outcome in a note.
 */
#include "features/ratings/presentation/history_detail_state.h"

#include "core/async/late_answer_guard.h"
#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "core/format/tournament_score.h"
#include "features/auth/application/access_token_provider.h"
#include "features/ratings/presentation/rating_text.h"
#include "features/ratings/presentation/tournament_feedback_state.h"
#include "platform/platform_channels.h"
#include "platform/share_channel.h"

namespace {

// Made outside the coroutine: GCC 12 cannot take a string literal's array into a coroutine frame.
QString copiedNote() { return QStringLiteral("Текст результата скопирован в буфер обмена."); }
QString shareFailedNote() { return QStringLiteral("Не удалось поделиться результатом."); }

} // namespace

HistoryDetailState::HistoryDetailState(QObject *parent)
    : RatingPageState(parent), m_load(new LoadState(this)), m_stats(new RatingCardsModel({"value", "caption"}, this)),
      m_standings(new RatingCardsModel({"place", "name", "score"}, this)),
      m_review(new RatingCardsModel({"heading", "question", "selected", "correct", "earned", "outcome"}, this))
{
    m_load->setLoader([this] { return fetch(); });
    // Two signals are needed: loaded refills the card models, while changed is passed on because
    // ready() and the texts read straight from the load.
    connect(m_load, &LoadState::loaded, this, &HistoryDetailState::show);
    connect(m_load, &LoadState::changed, this, &HistoryDetailState::changed);
}

HistoryDetailState::~HistoryDetailState() = default;

void HistoryDetailState::setResultRevisionId(const QString &id)
{
    // A new id is only stored here and starts no request; the load keeps its earlier value until
    // reload() is called. Setting the same id again emits nothing.
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT changed();
}

void HistoryDetailState::reload() { m_load->reload(); }

QCoro::Task<QVariant> HistoryDetailState::fetch()
{
    const auto api = this->api();
    // The id is copied before the first suspension, so a setResultRevisionId() during the wait for
    // the token does not alter this request.
    const QString id = m_id;
    const QString token = co_await this->token();
    co_return co_await api->historyDetail(id, token);
}

bool HistoryDetailState::ready() const { return m_load->hasValue(); }

// A value that holds no JSON object reads as an empty one, so the getters built on this can look
// fields up without first asking ready().
QJsonObject HistoryDetailState::answer() const { return m_load->value().toJsonObject(); }

QString HistoryDetailState::title() const { return JsonRead::string(answer(), QStringLiteral("tournamentTitle")); }

QString HistoryDetailState::placeText() const
{
    return RatingText::value(answer().value(QLatin1String("place")), {}) + QStringLiteral(" место");
}

QString HistoryDetailState::score() const
{
    // Gives the bare number without a unit, since scoreText() and shareText() each add their own
    // ending. Both forms of the score are handed to the formatter.
    const QJsonObject a = answer();
    return formatTournamentScore(a.value(QLatin1String("totalScore")), a.value(QLatin1String("totalScoreExact")));
}

QString HistoryDetailState::scoreText() const { return score() + QStringLiteral(" очков"); }

QString HistoryDetailState::ratingText() const { return RatingText::total(answer().value(QLatin1String("ratingDelta"))); }

QString HistoryDetailState::shareText() const
{
    // With the place text 3, the title Кубок and the score text 12 this reads "Я занял(а) 3 место
    // в турнире «Кубок» и набрал(а) 12 очков."
    return QStringLiteral("Я занял(а) ") + RatingText::value(answer().value(QLatin1String("place")), {})
           + QStringLiteral(" место в турнире «") + title() + QStringLiteral("» и набрал(а) ") + score()
           + QStringLiteral(" очков.");
}

QString HistoryDetailState::shareSubject() const
{
    return QStringLiteral("Результат турнира «") + title() + u'»';
}

// What counts is that the field is an array, not how long it is: an empty table is still shown, a
// missing or null one is not.
bool HistoryDetailState::standingsShown() const { return answer().value(QLatin1String("standings")).isArray(); }

bool HistoryDetailState::reviewShown() const { return answer().value(QLatin1String("answerReview")).isArray(); }

TournamentFeedbackState *HistoryDetailState::feedback() const
{
    // Looks the panel up by the tournament of the current answer. The lookup gives null while
    // show() has made no panel for that id, and an id that is not a text gives null as well.
    const QJsonValue id = answer().value(QLatin1String("tournamentId"));
    return id.isString() ? m_feedback.value(id.toString()) : nullptr;
}

void HistoryDetailState::show()
{
    const QJsonObject a = answer();
    // The keys are the field names the constructor gave this model, and the list order is the
    // order of the cards.
    m_stats->setCards({{{"value", RatingText::total(a.value(QLatin1String("correctAnswers")))}, {"caption", QStringLiteral("Верно")}},
                       {{"value", RatingText::total(a.value(QLatin1String("incorrectAnswers")))}, {"caption", QStringLiteral("Ошибки")}},
                       {{"value", RatingText::total(a.value(QLatin1String("skippedAnswers")))}, {"caption", QStringLiteral("Пропуски")}},
                       {{"value", RatingText::accuracy(a.value(QLatin1String("accuracyBasisPoints"))) + u'%'},
                        {"caption", QStringLiteral("Точность")}}});
    QList<QVariantMap> standings;
    for (const QJsonObject &row : JsonRead::objects(a, QStringLiteral("standings"))) {
        QString name = JsonRead::string(row, QStringLiteral("displayName"));
        // The general word goes in before the own mark is added, so the player's own row without a
        // name reads "Вы · Участник".
        if (name.isEmpty())
            name = QStringLiteral("Участник");
        if (JsonRead::isTrue(row, QStringLiteral("own")))
            name = QStringLiteral("Вы · ") + name;
        standings.append({{"place", u'#' + RatingText::value(row.value(QLatin1String("place")), {})},
                          {"name", name},
                          {"score", formatTournamentScore(row.value(QLatin1String("totalScore")),
                                                          row.value(QLatin1String("totalScoreExact")))}});
    }
    m_standings->setCards(std::move(standings));
    QList<QVariantMap> review;
    for (const QJsonObject &entry : JsonRead::objects(a, QStringLiteral("answerReview"))) {
        const QString outcome = JsonRead::string(entry, QStringLiteral("outcome"));
        QString selected = JsonRead::string(entry, QStringLiteral("selectedAnswerText"));
        // The chosen answer is described by its text, then by its key, and by "нет ответа" when
        // both are empty, as for a skipped question.
        if (selected.isEmpty())
            selected = JsonRead::string(entry, QStringLiteral("selectedAnswerKey"));
        if (selected.isEmpty())
            selected = QStringLiteral("нет ответа");
        QString correct = JsonRead::string(entry, QStringLiteral("correctAnswerText"));
        // The right answer falls back from its text to its key in the same way, without a third
        // step.
        if (correct.isEmpty())
            correct = JsonRead::string(entry, QStringLiteral("correctAnswerKey"));
        // The outcome is stored as a plain int of the enum. Only the two exact words are told
        // apart; a missing or unknown one becomes Other.
        review.append({{"heading", QStringLiteral("Вопрос ") + RatingText::value(entry.value(QLatin1String("questionNumber")), {})},
                       {"question", JsonRead::string(entry, QStringLiteral("questionText"))},
                       {"selected", QStringLiteral("Ваш ответ: ") + selected},
                       {"correct", QStringLiteral("Правильный ответ: ") + correct},
                       {"earned", formatTournamentScore(entry.value(QLatin1String("earnedPoints")),
                                                        entry.value(QLatin1String("earnedPointsExact")))
                                      + QStringLiteral(" очков")},
                       {"outcome", int(outcome == QLatin1String("CORRECT")     ? Outcome::Correct
                                       : outcome == QLatin1String("INCORRECT") ? Outcome::Incorrect
                                                                               : Outcome::Other)}});
    }
    m_review->setCards(std::move(review));
    const QJsonValue tournament = a.value(QLatin1String("tournamentId"));
    // The panel needs an access token provider, and the controller may not be one; the cast then
    // gives null and no panel is made.
    auto *provider = dynamic_cast<AccessTokenProvider *>(controller());
    // One panel is kept for each tournament id, so a reload of the same result finds the existing
    // panel with its state instead of making a second one. Panels are children of this object and
    // live as long as it does.
    if (tournament.isString() && provider && ratingClient() && !m_feedback.contains(tournament.toString()))
        m_feedback.insert(tournament.toString(),
                          new TournamentFeedbackState(provider, ratingClient()->api(), tournament.toString(), this));
    // Comes after the insert, so that whoever reads feedback on this signal already finds the new
    // panel.
    Q_EMIT changed();
}

void HistoryDetailState::share()
{
    // Without an answer there is nothing to share and the call does nothing. The text is built
    // here, so a reload during the platform call does not change what is sent.
    if (ready())
        sendShare(shareText());
}

// The text is taken by value because it has to outlive the caller's temporary once the coroutine
// suspends.
QCoro::Task<void> HistoryDetailState::sendShare(QString text)
{
    // Made before the wait, so that after it the coroutine can tell whether this object still
    // exists.
    const LateAnswerGuard alive(this);
    // Starts as the success note; only an exception from the platform call replaces it.
    QString note = copiedNote();
    QVariantMap arguments;
    arguments.insert(ShareChannel::keyText, text);
    try {
        co_await PlatformChannels::call(ShareChannel::name, ShareChannel::methodShareText, QVariant(arguments));
    } catch (...) {
        note = shareFailedNote();
    }
    // Must come before any member is touched: the page may have been destroyed during the call,
    // and m_shareNote with it.
    if (!alive)
        co_return;
    m_shareNote = note;
    Q_EMIT changed();
}

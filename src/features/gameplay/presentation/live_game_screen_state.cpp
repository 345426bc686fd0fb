/*
 * Runs the live game page: it reads the game state over HTTP, listens to realtime events and turns
 * both into the texts, lists and flags the view shows. start() launches the ticker and
 * connectGame(), which reads once and then opens the realtime connection. After that, events,
 * ticks, a return to the foreground and retry() lead to refresh(), whose reads replace m_state and
 * redraw. Coroutines can outlive the page, so each checks its guard and m_ended after waiting,
 * before it touches members again. end() stops everything.
 */
#include "features/gameplay/presentation/live_game_screen_state.h"

#include "core/async/late_answer_guard.h"
#include "core/diagnostics/qa_diagnostics.h"
#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"
#include "core/format/ordered_json.h"
#include "core/format/tournament_score.h"
#include "core/network/api_url.h"
#include "core/realtime/memory_realtime_cursor_store.h"
#include "core/realtime/realtime_manager.h"
#include "features/auth/application/access_token_provider.h"
#include "features/gameplay/application/game_result_loader.h"
#include "features/ratings/data/rating_api.h"
#include "features/ratings/presentation/tournament_feedback_state.h"
#include "platform/clock.h"
#include "platform/platform_channels.h"
#include "platform/share_channel.h"

#include <QJsonArray>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kAccepted = QStringLiteral("game.answer.accepted");
const QString kRejected = QStringLiteral("game.answer.rejected");
// The same key names the question in the state document and in the answer events, which is how the
// two are matched.
const QString kQuestionId = QStringLiteral("questionInstanceId");

// A free coroutine, so that its arguments are copied into its own frame and outlast the lambda
// that calls it. object watches the lifetime of what loader points to. The exception reaches
// readState(), which reports a read error.
QCoro::Task<QJsonObject> resultFrom(QPointer<QObject> object, GameResultLoader *loader, QString token)
{
    if (!object || !loader)
        throw std::runtime_error("no result loader");
    co_return co_await loader->loadResult(std::move(token));
}

// A text that is present; anything else is none.
std::optional<QString> textOf(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Microseconds, or none when the value is not a text or can't be parsed.
std::optional<qint64> dateUs(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return IsoDateTime::parseUs(value.toString());
}

// A number goes through the score format and a text is shown as it is; other kinds give an empty
// text.
QString numberText(const QJsonValue &value)
{
    if (value.isDouble())
        return formatTournamentScore(value, QJsonValue());
    return value.toString();
}

// Takes the function by value, so this copy stays alive while its task is awaited.
QCoro::Task<QString> tokenOf(LiveGameScreenState::TokenFunction tokens)
{
    co_return co_await tokens();
}

// The page's token function as the rating panel takes it.
class FunctionTokens final : public AccessTokenProvider {
public:
    explicit FunctionTokens(LiveGameScreenState::TokenFunction tokens) : m_tokens(std::move(tokens)) {}
    QCoro::Task<QString> validAccessToken() override { return tokenOf(m_tokens); }

private:
    LiveGameScreenState::TokenFunction m_tokens;
};

QString shareNotice(bool copied)
{
    return copied ? QStringLiteral("Результат скопирован в буфер обмена") : QStringLiteral("Не удалось скопировать результат");
}

QString appLifecycleName(AppLifecycle::State state)
{
    switch (state) {
    case AppLifecycle::State::Resumed: return QStringLiteral("resumed");
    case AppLifecycle::State::Inactive: return QStringLiteral("inactive");
    case AppLifecycle::State::Paused: return QStringLiteral("paused");
    case AppLifecycle::State::Unknown: break;
    }
    return QStringLiteral("unknown");
}

} // namespace

// Maps the server's refusal to what the player can still do. REJECTED_INVALID returns to Ready, so
// another option can be chosen and sent. REJECTED_ALREADY_FINAL counts as accepted, because an
// earlier answer stands and the button should say so.
LiveGameScreenState::Rejection LiveGameScreenState::rejectionFor(const QString &status)
{
    if (status == QLatin1String("REJECTED_LATE"))
        return {AnswerUiState::Locked, false, QStringLiteral("Время вышло")};
    if (status == QLatin1String("REJECTED_SEALED"))
        return {AnswerUiState::Locked, false, QStringLiteral("Приём ответов уже завершён")};
    if (status == QLatin1String("REJECTED_ALREADY_FINAL"))
        return {AnswerUiState::Locked, true, QStringLiteral("Ответ на этот вопрос уже зафиксирован")};
    const QString retry = QStringLiteral("Ответ не принят. Проверьте выбор и повторите.");
    if (status == QLatin1String("REJECTED_INVALID"))
        return {AnswerUiState::Ready, false, retry};
    return {AnswerUiState::Locked, false, retry};
}

QString LiveGameScreenState::missingConfirmationText()
{
    return QStringLiteral("Не получили подтверждение. Отправьте ответ ещё раз.");
}

// Both sides must be large enough: 700 by 700 is still compact because of its height.
bool LiveGameScreenState::isCompact(qreal width, qreal height) { return !(width >= 600 && height >= 760); }

bool LiveGameScreenState::isWide(qreal width) { return width >= 960; }

// About a third of the width up to a cap: 1000 gives 340, while 1200 would give 408 and is cut to
// 390.
qreal LiveGameScreenState::sidePanelWidthFor(qreal width) { return std::clamp(width * 0.34, 0.0, 390.0); }

QString LiveGameScreenState::leaveTitle() { return QStringLiteral("Выйти из экрана игры?"); }

QString LiveGameScreenState::leaveText()
{
    return QStringLiteral("Турнир продолжится на сервере. Уже принятые ответы сохранятся, но следующие вопросы можно "
                          "пропустить. Вернуться можно через турнир.");
}

namespace {
// The first row marked as the player's own, or none when the standings are missing or hold no such
// row.
std::optional<QJsonObject> ownRowOf(const QJsonObject &result)
{
    for (const QJsonObject &row : JsonRead::objects(result, QStringLiteral("standings")))
        if (JsonRead::isTrue(row, QStringLiteral("own")))
            return row;
    return std::nullopt;
}

// The own row's place as the screen shows it; also what the share text says.
QString placePhrase(const QJsonObject &row)
{
    const std::optional<qint64> place = JsonRead::optionalInteger(row, QStringLiteral("place"));
    return place ? QString::number(*place) + QStringLiteral(" место") : QStringLiteral("Место уточняется");
}
} // namespace

QString LiveGameScreenState::shareTextFor(const QJsonObject &result)
{
    const std::optional<QJsonObject> own = ownRowOf(result);
    if (!own)
        return QStringLiteral("Мой турнир в Dovevevi завершён!");
    const QString score = formatTournamentScore(own->value(QStringLiteral("totalScore")),
                                                own->value(QStringLiteral("totalScoreExact")));
    const std::optional<qint64> place = JsonRead::optionalInteger(*own, QStringLiteral("place"));
    // Written out again rather than taken from placePhrase(), because here the words stand in
    // mid-sentence and need a small first letter.
    const QString placeText = place ? QString::number(*place) + QStringLiteral(" место") : QStringLiteral("место уточняется");
    return QStringLiteral("Мой результат в Dovevevi: ") + placeText + QStringLiteral(", ") + score
        + QStringLiteral(" очков.");
}

LiveGameScreenState::LiveGameScreenState(QObject *parent) : QObject(parent) {}

LiveGameScreenState::~LiveGameScreenState()
{
    // Runs while all members still exist. The feedback panel is deleted by hand next because, as a
    // QObject child, it would otherwise go in the base destructor, after m_feedbackTokens is
    // already destroyed.
    end();
    delete m_feedback.data(); // before the token function it borrows
}

// QML calls this after the initial property values are set, so start() finds the launch data, the
// API and the token source in place.
void LiveGameScreenState::componentComplete()
{
    m_complete = true;
    start();
}

void LiveGameScreenState::setTokenFunction(TokenFunction tokens)
{
    m_tokens = std::move(tokens);
    Q_EMIT inputsChanged();
}

void LiveGameScreenState::setResultLoader(ResultLoader loader)
{
    m_resultLoader = std::move(loader);
    Q_EMIT inputsChanged();
}

void LiveGameScreenState::setLaunch(const QJsonObject &launch)
{
    m_launch = launch;
    Q_EMIT inputsChanged();
}

// Writes the same m_tokens as setTokenFunction(), so the later call wins. The dynamic_cast gives
// null for an object that is not a token provider.
void LiveGameScreenState::setTokenProvider(QObject *provider)
{
    m_tokenProviderObject = provider;
    m_tokens = guardedTokenFunction(provider, dynamic_cast<AccessTokenProvider *>(provider));
    Q_EMIT inputsChanged();
}

void LiveGameScreenState::setApi(GameplayApi *api)
{
    m_api = api;
    Q_EMIT inputsChanged();
}

void LiveGameScreenState::setResultLoaderObject(QObject *loader)
{
    m_resultLoaderObject = loader;
    if (auto *typed = dynamic_cast<GameResultLoader *>(loader)) {
        // The typed pointer can't tell when its object dies, so a QPointer to the same object
        // travels with it and is checked before use.
        m_resultLoader = [object = QPointer<QObject>(loader), typed](QString token) {
            return resultFrom(object, typed, std::move(token));
        };
    } else {
        // Without a loader, readState() asks the API for the result itself.
        m_resultLoader = nullptr;
    }
    Q_EMIT inputsChanged();
}

void LiveGameScreenState::setFinishedAction(const QJSValue &action)
{
    m_finishedAction = action;
    Q_EMIT inputsChanged();
}

void LiveGameScreenState::setLeftAction(const QJSValue &action)
{
    m_leftAction = action;
    Q_EMIT inputsChanged();
}

void LiveGameScreenState::setWindowWidth(qreal width)
{
    if (qFuzzyCompare(m_width, width))
        return;
    m_width = width;
    Q_EMIT layoutChanged();
    // The width can change wide(), which decides whether the standings are shortened. The height
    // has no part in the lists, so its setter doesn't rebuild them.
    rebuildLists();
}

void LiveGameScreenState::setWindowHeight(qreal height)
{
    if (qFuzzyCompare(m_height, height))
        return;
    m_height = height;
    Q_EMIT layoutChanged();
}

QString LiveGameScreenState::sessionId() const { return m_launch.value(QStringLiteral("sessionId")).toString(); }

QString LiveGameScreenState::tournamentId() const { return m_launch.value(QStringLiteral("tournamentId")).toString(); }

QUrl LiveGameScreenState::apiBaseUrl() const { return m_api ? m_api->config().apiBaseUrl() : QUrl(); }

// Hands out a copy, so a coroutine or the realtime manager keeps working with its own function
// when the provider is replaced later.
LiveGameScreenState::TokenFunction LiveGameScreenState::tokens() const
{
    if (m_tokens)
        return m_tokens;
    return guardedTokenFunction(nullptr, nullptr);
}

// Works once; a second call, or a call after end(), does nothing.
void LiveGameScreenState::start()
{
    if (m_started || m_ended)
        return;
    m_started = true;
    connect(AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &LiveGameScreenState::onLifecycle);
    m_ticker = Clock::current().startTimer(tickMs, true, this, [this] { onTick(); });
    // The task is not awaited: it runs up to its first real wait and goes on by itself later. Its
    // errors are therefore handled inside.
    connectGame();
}

// May be called repeatedly; the destructor calls it as well.
void LiveGameScreenState::end()
{
    if (m_ended)
        return;
    // Set before anything is torn down, so a slot or coroutine that runs during the teardown sees
    // it and stops.
    m_ended = true;
    disconnect(AppLifecycle::instance(), nullptr, this, nullptr);
    m_ticker.reset();
    m_waits.clear();
    retireRealtimeManager(m_manager, this);
}

// The first read comes before the connection, so the page has content early. A failed read doesn't
// stop the connection, because readState() keeps its errors to itself.
QCoro::Task<void> LiveGameScreenState::connectGame()
{
    const LateAnswerGuard guard(this);
    co_await refresh();
    // The guard is tested first: if the page is gone, m_ended must not be read either.
    if (!guard || m_ended)
        co_return;
    try {
        if (!m_api)
            throw std::runtime_error("no gameplay client");
        const QJsonValue streamsValue = m_launch.value(QString::fromLatin1("streams"));
        // A launch without a stream list can't be followed live; the throw ends in the handler
        // below and shows as a read error.
        if (!streamsValue.isArray())
            throw std::invalid_argument("the launch's streams are not a list");
        QStringList streams;
        for (const QJsonValue &stream : streamsValue.toArray())
            streams << stream.toString();

        m_manager = std::make_unique<RealtimeManager>(QString::fromLatin1("player:") + tournamentId(),
                                                      std::make_shared<MemoryRealtimeCursorStore>(), tokens(),
                                                      m_api->config().webSocketUrl());
        // Connected before start(), so that no phase change or event raised while starting is
        // missed. Both signals share one slot because the banner depends on the phase and on the
        // interruption.
        connect(m_manager.get(), &RealtimeManager::phaseChanged, this, &LiveGameScreenState::onRealtimePhase);
        connect(m_manager.get(), &RealtimeManager::interruptedChanged, this, &LiveGameScreenState::onRealtimePhase);
        connect(m_manager.get(), &RealtimeManager::events, this, &LiveGameScreenState::onEvent);
        redraw();
        // The call goes through a local pointer because end() may give m_manager away during the
        // wait.
        QPointer<RealtimeManager> manager(m_manager.get());
        co_await manager->start(streams);
        if (!guard || m_ended)
            co_return;
        redraw();
    } catch (...) {
        if (!guard || m_ended)
            co_return;
        m_readError = true;
        redraw();
    }
}

// Lets one read run at a time. A call that comes in during a read only asks for another round and
// waits for the end, so three calls during one read cause one further read, not three. Each caller
// thereby returns after a read that began after its call, unless the page has ended.
QCoro::Task<void> LiveGameScreenState::refresh()
{
    const LateAnswerGuard guard(this);
    if (m_draining) {
        m_refreshAgain = true;
        co_await qCoro(this, &LiveGameScreenState::readsDrained);
        co_return;
    }
    m_draining = true;
    do {
        m_refreshAgain = false;
        // Taken at the start of the read; onTick() measures its pause between fallback reads from
        // here.
        m_lastRefreshAtMs = Clock::current().nowMs();
        co_await readState();
        if (!guard)
            co_return;
    } while (!m_ended && m_refreshAgain);
    // Cleared before the signal, so that a waiter woken by it can begin a new round instead of
    // waiting for one that is over. The signal is also sent after end(), which releases those
    // still waiting.
    m_draining = false;
    Q_EMIT readsDrained();
}

// Reads the state and, for a finished tournament, the result too. Every failure is caught here and
// becomes m_readError while the last good m_state stays on screen. refresh() relies on this: an
// escaping exception would leave m_draining set and block later reads.
QCoro::Task<void> LiveGameScreenState::readState()
{
    const LateAnswerGuard guard(this);
    // Asked after each wait, both for success and for failure.
    const auto gone = [&] { return !guard || m_ended; };
    try {
        const TokenFunction tokenFunction = tokens();
        const QString token = co_await tokenFunction();
        if (gone())
            co_return;
        m_accessToken = token;
        QPointer<GameplayApi> api = m_api;
        if (!api)
            throw std::runtime_error("no gameplay client");
        const QJsonObject document = co_await api->state(sessionId(), token);
        if (gone())
            co_return;

        const QJsonValue questionValue = document.value(QString::fromLatin1("question"));
        const QJsonObject questionObject = questionValue.toObject();
        const std::optional<QString> id = questionValue.isObject() ? textOf(questionObject.value(kQuestionId)) : std::nullopt;
        // A different question, or the change to or from none, drops the choice, the message and
        // the lock of the old one. Two absent ids compare equal, so repeated reads between
        // questions reset nothing.
        if (id != m_questionInstanceId) {
            m_questionInstanceId = id;
            m_selectedOptionKey.reset();
            m_message.reset();
            m_answerState = AnswerUiState::Ready;
            m_accepted = false;
        }
        // The server's word overrides the local answer state. This restores the lock after the
        // page is reopened, and confirms a sent answer whose event never came.
        if (questionObject.value(QString::fromLatin1("ownAnswerStatus")).toString() == QLatin1String("LOCKED")) {
            m_answerState = AnswerUiState::Locked;
            m_accepted = true;
        }
        if (document.value(QString::fromLatin1("status")).toString() == QLatin1String("FINISHED")) {
            const QString resultToken = co_await tokenFunction();
            if (gone())
                co_return;
            QJsonObject resultDocument;
            if (m_resultLoader) {
                // A copy, because the member may be replaced while the call is still running.
                const ResultLoader loader = m_resultLoader;
                resultDocument = co_await loader(resultToken);
            } else {
                // Checked again, since the API object may have been deleted during the waits
                // above.
                if (!api)
                    throw std::runtime_error("no gameplay client");
                resultDocument = co_await api->result(tournamentId(), resultToken);
            }
            if (gone())
                co_return;
            m_result = resultDocument;
            makeFeedback();
        }
        // Stored only after the result has loaded, so the page never holds a FINISHED state from
        // this read without its result. If the result fails, the previous state remains.
        m_state = document;
        m_readError = false;
        redraw();
    } catch (...) {
        if (gone())
            co_return;
        m_readError = true;
        redraw();
    }
}

// Called with each loaded result but creates the panel only once, and not without an API.
void LiveGameScreenState::makeFeedback()
{
    // One panel per page, which shows one tournament: it keeps its state across result reloads.
    if (m_feedback || !m_api)
        return;
    // Must exist before the panel, which gets a plain pointer to it. It holds the token function
    // of this moment, so a provider set later doesn't reach the panel.
    m_feedbackTokens = std::make_unique<FunctionTokens>(tokens());
    m_feedback = new TournamentFeedbackState(m_feedbackTokens.get(), std::make_shared<RatingApi>(m_api->config()),
                                             tournamentId(), this);
}

// An answer event for the question on screen changes the answer state at once, without waiting for
// a read. Every event, of whatever type, then triggers a read that brings the rest up to date.
void LiveGameScreenState::onEvent(const RealtimeEvent &event)
{
    if (m_ended)
        return;
    const bool acceptance = event.type() == kAccepted;
    const bool rejection = event.type() == kRejected;
    if (acceptance || rejection) {
        const QJsonObject payload = event.payload();
        // An event without a question id matches no question, not even "no question".
        const std::optional<QString> id = textOf(payload.value(kQuestionId));
        // A late verdict on the previous question must not lock or unlock the current one.
        if (id && m_questionInstanceId && *id == *m_questionInstanceId) {
            if (acceptance) {
                m_answerState = AnswerUiState::Locked;
                m_accepted = true;
                m_message.reset();
            } else {
                const Rejection outcome = rejectionFor(payload.value(QStringLiteral("status")).toString());
                m_answerState = outcome.answerState;
                m_accepted = outcome.accepted;
                m_message = outcome.message;
            }
            redraw();
        }
    }
    refresh();
}

void LiveGameScreenState::onRealtimePhase()
{
    if (m_ended || !m_manager)
        return;
    redrawClock();
    const RealtimePhase phase = m_manager->phase();
    // The slot also runs when only the interruption changed. Comparing with the last phase limits
    // the read below to a real switch into live.
    if (m_lastPhase == phase)
        return;
    m_lastPhase = phase;
    // Events may have passed by while the connection was down, so the state is read afresh once it
    // is live.
    if (phase == RealtimePhase::live)
        refresh();
}

bool LiveGameScreenState::live() const { return m_manager && m_manager->phase() == RealtimePhase::live; }

void LiveGameScreenState::select(const QString &optionKey)
{
    // Ignored while the options are disabled, whatever the view lets through.
    if (m_ended || !optionsEnabled())
        return;
    m_selectedOptionKey = optionKey;
    redraw();
}

// Sends the chosen option over the realtime connection and starts the wait for its confirmation.
// The confirmation arrives by event or by a read that finds the answer locked; if neither happens
// in time, awaitConfirmation() frees the button.
void LiveGameScreenState::submit()
{
    if (m_ended || !m_state || !m_state->value(QStringLiteral("question")).isObject() || !m_selectedOptionKey || !live())
        return;
    // Set before sending, so the button is already off and a verdict that comes quickly is not
    // overwritten with Sending.
    m_answerState = AnswerUiState::Sending;
    redraw();
    const QString questionId = question().value(kQuestionId).toString();
    m_manager->submitAnswer(OrderedJsonObject()
                                .insert(QStringLiteral("kind"), QStringLiteral("ANSWER"))
                                .insert(QStringLiteral("optionKey"), *m_selectedOptionKey),
                            questionId, QString::number(Clock::current().nowUs()) + QStringLiteral("-answer"),
                            sessionId());
    // Numbers the send; the timer keeps this number and compares it with m_sends when it fires.
    const quint64 send = ++m_sends;
    // Drops the timers that have already fired, so the list doesn't grow with every answer.
    std::erase_if(m_waits, [](const auto &timer) { return !timer->isActive(); });
    m_waits.push_back(Clock::current().startTimer(confirmationWaitMs, false, this, [this, send, questionId] {
        awaitConfirmation(send, questionId);
    }));
}

// Runs when the wait for send is over. It reads the state once more before giving up, because the
// answer may have been accepted and only the event lost.
QCoro::Task<void> LiveGameScreenState::awaitConfirmation(quint64 send, QString questionId)
{
    // Only the latest send's own wait speaks: an earlier one never times out a later send.
    const auto mine = [&] {
        return !m_ended && m_sends == send && m_answerState == AnswerUiState::Sending
            && m_questionInstanceId == questionId;
    };
    // An accepted or rejected answer has left Sending by now, so there is nothing to do.
    if (!mine())
        co_return;
    const LateAnswerGuard guard(this);
    co_await refresh();
    // If the read found the answer locked, or a new question, mine() is false and the message is
    // not shown. Otherwise the player may send again.
    if (!guard || !mine())
        co_return;
    m_answerState = AnswerUiState::Ready;
    m_message = missingConfirmationText();
    redraw();
}

// Moves the countdown and, when the realtime connection can't be relied on, falls back to reading
// the state at intervals.
void LiveGameScreenState::onTick()
{
    if (m_ended)
        return;
    redrawClock();
    // Without a manager the first read or the connection setup isn't done, and a finished game has
    // nothing left to follow.
    if (!m_manager || (m_state && m_state->value(QStringLiteral("status")).toString() == QLatin1String("FINISHED")))
        return;
    std::optional<qint64> deadline = questionDeadlineUs();
    // A question without the deadline key is timed by the end of the result display. A deadline
    // that is present but unreadable counts as no deadline.
    if (!question().contains(QStringLiteral("answerDeadline")))
        deadline = resultEndsUs();
    // Current means live, with a state, and with a deadline that is not long past. The limit is in
    // milliseconds and the clock in microseconds, hence the factor. Were staleDeadlineMs 3000, a
    // deadline 2 s past would still be current and one 4 s past would cause a read.
    const bool current = live() && m_state && (!deadline || *deadline - serverNowUs() >= -staleDeadlineMs * 1000);
    if (current)
        return;
    // No second read while one runs, and none within fallbackReadMs of the start of the last one.
    if (m_draining || (m_lastRefreshAtMs && Clock::current().nowMs() - *m_lastRefreshAtMs < fallbackReadMs))
        return;
    refresh();
}

// Each change is logged, but only a return to the foreground acts: the manager is told first, then
// the state is read, since it may have moved on in the meantime.
void LiveGameScreenState::onLifecycle(AppLifecycle::State state)
{
    QaDiagnostics::event(QStringLiteral("app.lifecycle"), {{QStringLiteral("state"), appLifecycleName(state)}});
    if (m_ended || state != AppLifecycle::State::Resumed)
        return;
    if (m_manager)
        m_manager->onForeground();
    refresh();
}

// Does for a tap on the banner's button what a return to the foreground does.
void LiveGameScreenState::retry()
{
    if (m_ended)
        return;
    if (m_manager)
        m_manager->onForeground();
    refresh();
}

// Only asks the view for confirmation; the actual exit is confirmLeave().
void LiveGameScreenState::leave()
{
    if (!m_ended)
        Q_EMIT leaveRequested();
}

// A callable action takes the place of the signal, so just one of the two happens. Neither path
// calls end().
void LiveGameScreenState::confirmLeave()
{
    if (m_ended)
        return;
    if (m_leftAction.isCallable())
        m_leftAction.call();
    else
        Q_EMIT closeRequested();
}

void LiveGameScreenState::finishViewing()
{
    if (m_ended)
        return;
    if (m_finishedAction.isCallable())
        m_finishedAction.call();
    else
        Q_EMIT closeRequested();
}

// Does nothing until a result has been loaded.
void LiveGameScreenState::share()
{
    if (m_result)
        shareNow(shareText());
}

// Takes the text by value, as it must outlive the caller during the wait.
QCoro::Task<void> LiveGameScreenState::shareNow(QString text)
{
    const LateAnswerGuard guard(this);
    bool copied = false;
    try {
        QVariantMap arguments;
        arguments.insert(ShareChannel::keyText, text);
        co_await PlatformChannels::call(ShareChannel::name, ShareChannel::methodShareText, arguments);
        // Reached only when the channel call didn't throw; any exception leaves false and so picks
        // the failure notice.
        copied = true;
    } catch (...) {
    }
    const QString notice = shareNotice(copied);
    if (!guard || m_ended)
        co_return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}

// ---- What the view draws ----

void LiveGameScreenState::redraw()
{
    if (m_ended)
        return;
    rebuildLists();
    Q_EMIT changed();
    Q_EMIT ticked();
}

// The cheaper variant for the ticker: changed() is left out, so bindings that don't depend on time
// are not evaluated again.
void LiveGameScreenState::redrawClock()
{
    if (m_ended)
        return;
    // The options' enabled state moves with the clock.
    rebuildLists();
    Q_EMIT ticked();
}

// Builds the options, materials and standings anew and signals each only if it differs from the
// last one. This matters because it runs on every tick, and an unconditional signal would make the
// view rebuild its items each time.
void LiveGameScreenState::rebuildLists()
{
    QVariantList options;
    const QList<QJsonObject> answerOptions = JsonRead::objects(question(), QStringLiteral("answerOptions"));
    const bool locked = m_answerState == AnswerUiState::Locked;
    const bool enabled = optionsEnabled();
    for (qsizetype i = 0; i < answerOptions.size(); ++i) {
        const QJsonObject &option = answerOptions.at(i);
        const QString key = option.value(QStringLiteral("key")).toString();
        const QString text = option.value(QStringLiteral("text")).toString();
        const bool selected = m_selectedOptionKey && key == *m_selectedOptionKey;
        // 1040 is the code of the Cyrillic capital А, so the indexes 0, 1 and 2 give А, Б and В.
        // Only the selected option is marked as locked; the others are merely disabled.
        options.append(QVariantMap{
            {QStringLiteral("letter"), QString(QChar(char16_t(1040 + i)))},
            {QStringLiteral("key"), key},
            {QStringLiteral("text"), text},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("locked"), locked && selected},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("accessibleName"), locked && selected ? text + QStringLiteral(", ответ принят") : text}});
    }
    if (options != m_options) {
        m_options = options;
        Q_EMIT optionsChanged();
    }

    QVariantList materials;
    for (const QJsonObject &media : JsonRead::objects(question(), QStringLiteral("media"))) {
        const QString kind = media.value(QStringLiteral("kind")).toString();
        // Pictures are shown through pictureUrl(), not in the list of materials.
        if (kind == QLatin1String("IMAGE"))
            continue;
        const QString name = media.value(QStringLiteral("fileName")).toString();
        materials.append(QVariantMap{
            {QStringLiteral("icon"), kind == QLatin1String("AUDIO") ? QStringLiteral("audio_file")
                                     : kind == QLatin1String("VIDEO") ? QStringLiteral("video_file")
                                                                      : QStringLiteral("table_chart")},
            {QStringLiteral("label"), name.isEmpty() ? QStringLiteral("Материал") : name}});
    }
    if (materials != m_materials) {
        m_materials = materials;
        Q_EMIT materialsChanged();
    }

    QJsonArray rows = m_state ? m_state->value(QStringLiteral("standings")).toArray() : QJsonArray();
    // The wide layout keeps the first wideStandingsRows rows and drops the rest from the end; the
    // narrow one keeps all.
    while (wide() && rows.size() > wideStandingsRows)
        rows.removeLast();
    if (rows != m_standings) {
        m_standings = rows;
        Q_EMIT standingsChanged();
    }
}

QJsonObject LiveGameScreenState::question() const
{
    return m_state ? m_state->value(QStringLiteral("question")).toObject() : QJsonObject();
}

QJsonObject LiveGameScreenState::reveal() const
{
    return m_state ? m_state->value(QStringLiteral("reveal")).toObject() : QJsonObject();
}

std::optional<qint64> LiveGameScreenState::questionDeadlineUs() const
{
    return dateUs(question().value(QStringLiteral("answerDeadline")));
}

std::optional<qint64> LiveGameScreenState::resultEndsUs() const
{
    return m_state ? dateUs(m_state->value(QStringLiteral("resultEndsAt"))) : std::nullopt;
}

// The manager's clock is used once there is a manager, because deadlines are compared with server
// time; until then the device clock has to do.
qint64 LiveGameScreenState::serverNowUs() const
{
    return m_manager ? m_manager->clock().nowUs() : Clock::current().nowUs();
}

QString LiveGameScreenState::readErrorText() const
{
    return m_readError ? QStringLiteral("Состояние временно недоступно") : QString();
}

// The state's own id comes first; the launch supplies it until a state is read or when the state
// has none.
QString LiveGameScreenState::moduleId() const
{
    const QJsonValue own = m_state ? m_state->value(QStringLiteral("moduleId")) : QJsonValue();
    return own.isString() ? own.toString() : m_launch.value(QStringLiteral("moduleId")).toString();
}

// Empty only when both score fields are absent, so one of them is enough to show a score.
QString LiveGameScreenState::scoreText() const
{
    if (!m_state || (!m_state->contains(QStringLiteral("ownScore")) && !m_state->contains(QStringLiteral("ownScoreExact"))))
        return {};
    return QStringLiteral("⚡ ")
        + formatTournamentScore(m_state->value(QStringLiteral("ownScore")), m_state->value(QStringLiteral("ownScoreExact")));
}

QString LiveGameScreenState::placeText() const
{
    if (!m_state || !m_state->contains(QStringLiteral("ownPlace")))
        return {};
    return QStringLiteral("🏆 ") + numberText(m_state->value(QStringLiteral("ownPlace"))) + QStringLiteral(" место");
}

// Needs two numbers and a count above 0. progressFraction() relies on that check for its division.
QString LiveGameScreenState::progressText() const
{
    if (!m_state)
        return {};
    const QJsonValue number = m_state->value(QStringLiteral("questionNumber"));
    const QJsonValue count = m_state->value(QStringLiteral("questionCount"));
    if (!number.isDouble() || !count.isDouble() || count.toDouble() <= 0)
        return {};
    return numberText(number) + QStringLiteral(" из ") + numberText(count);
}

qreal LiveGameScreenState::progressFraction() const
{
    if (progressText().isEmpty())
        return 0;
    // Question 3 of 12 gives 0.25; a number beyond the count stays at 1.
    return std::clamp(m_state->value(QStringLiteral("questionNumber")).toDouble()
                          / m_state->value(QStringLiteral("questionCount")).toDouble(),
                      0.0, 1.0);
}

QVariantList LiveGameScreenState::progress() const
{
    return m_state ? m_state->value(QStringLiteral("progress")).toArray().toVariantList() : QVariantList();
}

// Asks for the key, not for content, so an empty progress list still counts as present.
bool LiveGameScreenState::hasProgress() const { return m_state && m_state->contains(QStringLiteral("progress")); }

QString LiveGameScreenState::topicText() const
{
    return m_state ? m_state->value(QStringLiteral("questionTopic")).toVariant().toString() : QString();
}

QString LiveGameScreenState::valueText() const
{
    if (!m_state || !m_state->contains(QStringLiteral("questionValue")))
        return {};
    return numberText(m_state->value(QStringLiteral("questionValue"))) + QStringLiteral(" очков");
}

QString LiveGameScreenState::bonusText() const
{
    // The bonus line belongs to the topic and value, so it is left out when neither is shown.
    if (!m_state || (topicText().isEmpty() && valueText().isEmpty()))
        return {};
    const QJsonValue bonus = m_state->value(QStringLiteral("speedBonusMaximum"));
    if (!bonus.isDouble() || bonus.toDouble() <= 0)
        return {};
    return QStringLiteral("Бонус за скорость: до ") + numberText(bonus) + QStringLiteral(" очков");
}

QString LiveGameScreenState::questionText() const
{
    const QJsonValue text = question().value(QStringLiteral("questionText"));
    return text.isString() ? text.toString() : QStringLiteral("Ожидаем следующий вопрос…");
}

// Empty until a read has obtained a token. With several pictures, the first one is used.
QString LiveGameScreenState::pictureUrl() const
{
    if (!m_accessToken)
        return {};
    for (const QJsonObject &media : JsonRead::objects(question(), QStringLiteral("media")))
        if (media.value(QStringLiteral("kind")).toString() == QLatin1String("IMAGE"))
            return media.value(QStringLiteral("url")).toString();
    return {};
}

QJsonArray LiveGameScreenState::leagueStandings() const
{
    return m_state ? m_state->value(QStringLiteral("leagueStandings")).toArray() : QJsonArray();
}

// Undefined stands for an absent place, both without a state and without the key, so the reader
// can tell it from a real value.
QJsonValue LiveGameScreenState::ownPlace() const
{
    return m_state ? m_state->value(QStringLiteral("ownPlace")) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue LiveGameScreenState::participantCount() const
{
    return m_state ? m_state->value(QStringLiteral("participantCount")) : QJsonValue(QJsonValue::Undefined);
}

bool LiveGameScreenState::hasReveal() const { return m_state && m_state->value(QStringLiteral("reveal")).isObject(); }

namespace {
enum class Outcome { correct, noAnswer, wrong };
// A missing or non-text outcome counts as no answer, while an unknown text counts as wrong.
Outcome outcomeOf(const QJsonObject &reveal)
{
    const QJsonValue outcome = reveal.value(QStringLiteral("outcome"));
    const QString text = outcome.toString();
    if (text == QLatin1String("CORRECT"))
        return Outcome::correct;
    if (!outcome.isString() || text == QLatin1String("SKIPPED") || text == QLatin1String("NO_ANSWER"))
        return Outcome::noAnswer;
    return Outcome::wrong;
}
} // namespace

namespace {
// The pointers refer to string literals, which live as long as the program, so the struct can be
// copied and returned freely.
struct RevealLook {
    const char16_t *title;
    const char *icon;
    QRgb color;
};
// One lookup for title, icon and colour keeps the three in agreement.
RevealLook revealLookOf(const QJsonObject &reveal)
{
    switch (outcomeOf(reveal)) {
    case Outcome::correct: return {u"Верно!", "check_circle", 0xFF9BF5D0};
    case Outcome::noAnswer: return {u"Время вышло", "timer_off", 0xFFE8B873};
    case Outcome::wrong: break;
    }
    return {u"Неверно", "cancel", 0xFFFF4F78};
}
} // namespace

QString LiveGameScreenState::revealTitle() const { return QString::fromUtf16(revealLookOf(reveal()).title); }

QString LiveGameScreenState::revealIcon() const { return QString::fromLatin1(revealLookOf(reveal()).icon); }

// The colour value includes its alpha byte, which fromRgba() keeps.
QColor LiveGameScreenState::revealColor() const { return QColor::fromRgba(revealLookOf(reveal()).color); }

QString LiveGameScreenState::revealPoints() const
{
    const QJsonObject r = reveal();
    const QJsonValue points = r.value(QStringLiteral("earnedPoints"));
    // Only a positive number gets the plus sign. A missing value is formatted as 0 and gets none.
    const QString sign = points.isDouble() && points.toDouble() > 0 ? QStringLiteral("+") : QString();
    return sign + formatTournamentScore(r.contains(QStringLiteral("earnedPoints")) ? points : QJsonValue(0),
                                        r.value(QStringLiteral("earnedPointsExact")))
        + QStringLiteral(" очков");
}

QString LiveGameScreenState::revealCorrect() const
{
    const QJsonValue text = reveal().value(QStringLiteral("correctAnswerText"));
    return text.isString() ? QStringLiteral("Правильный ответ: ") + text.toString() : QString();
}

// Shows the chosen answer if there is one. Without it the player is told that no answer was given,
// but only when the outcome agrees; otherwise the line stays empty.
QString LiveGameScreenState::revealSelected() const
{
    const QJsonObject r = reveal();
    const QJsonValue text = r.value(QStringLiteral("selectedAnswerText"));
    if (text.isString())
        return QStringLiteral("Ваш ответ: ") + text.toString();
    return outcomeOf(r) == Outcome::noAnswer ? QStringLiteral("Вы не дали ответ") : QString();
}

// Whole seconds left, or -1 without a usable deadline. Before there is a manager it gives 0, as no
// server clock is available. Fractions are cut off: 4 999 999 microseconds give 4.
int LiveGameScreenState::answerSeconds() const
{
    const QJsonValue deadline = question().value(QStringLiteral("answerDeadline"));
    if (!deadline.isString())
        return -1;
    const std::optional<qint64> us = IsoDateTime::parseUs(deadline.toString());
    if (!us)
        return -1; // an unreadable deadline counts as none
    if (!m_manager)
        return 0;
    return int(std::clamp<qint64>(m_manager->clock().remainingUs(*us).count() / 1'000'000, 0, 999));
}

// The same countdown for the end of the result display, limited to 99.
int LiveGameScreenState::revealSeconds() const
{
    const std::optional<qint64> us = resultEndsUs();
    if (!us)
        return -1;
    if (!m_manager)
        return 0;
    return int(std::clamp<qint64>(m_manager->clock().remainingUs(*us).count() / 1'000'000, 0, 99));
}

// A reveal takes precedence over the answer state, so a locked answer no longer shows once its
// solution is up. hasReveal() also proves that m_state is set, which the lines below need.
QString LiveGameScreenState::actionLabel() const
{
    if (hasReveal()) {
        if (!JsonRead::isTrue(*m_state, QStringLiteral("automaticProgression")))
            return QStringLiteral("Ожидаем следующий вопрос");
        // A missing count is read as -1, not 0, so the final standings are announced only when the
        // server says that no question remains.
        const QString next = JsonRead::integer(*m_state, QStringLiteral("remainingQuestionCount"), -1) == 0
            ? QStringLiteral("Итоги турнира")
            : QStringLiteral("Следующий вопрос");
        const int seconds = revealSeconds();
        // With 5 seconds left the label ends in "через 5 с"; at 0, or at -1 for an unknown end, it
        // ends in an ellipsis.
        return seconds >= 1 ? next + QStringLiteral(" через ") + QString::number(seconds) + QStringLiteral(" с")
                            : next + QStringLiteral("…");
    }
    switch (m_answerState) {
    case AnswerUiState::Sending: return QStringLiteral("Отправляем ответ…");
    case AnswerUiState::Locked: return m_accepted ? QStringLiteral("Ответ принят") : QStringLiteral("Приём ответов завершён");
    case AnswerUiState::Ready: break;
    }
    // The time matters only in Ready: an answer being sent or already locked keeps its own label
    // after the deadline.
    return timeUp() ? QStringLiteral("Время вышло") : QStringLiteral("Зафиксировать ответ");
}

// All conditions must hold together; the connection counts too, because submit() sends nothing
// unless live.
bool LiveGameScreenState::actionEnabled() const
{
    return !hasReveal() && m_answerState == AnswerUiState::Ready && !timeUp() && m_selectedOptionKey && live();
}

bool LiveGameScreenState::bannerVisible() const { return !live(); }

// An interruption is reported only while not live, so the banner goes away as soon as the
// connection is back.
bool LiveGameScreenState::bannerLost() const { return !live() && m_manager && m_manager->interrupted(); }

QString LiveGameScreenState::bannerTitle() const
{
    if (live())
        return {};
    // Tested before the phase, so that a lost connection is named as such even while the manager
    // is already recovering.
    if (bannerLost())
        return QStringLiteral("Соединение потеряно");
    if (m_manager && m_manager->phase() == RealtimePhase::recovering)
        return QStringLiteral("Синхронизируем ход игры");
    return QStringLiteral("Подключаемся к турниру");
}

QString LiveGameScreenState::bannerMessage() const
{
    return bannerLost() ? QStringLiteral("Пытаемся вернуть вас в игру. Последний принятый ответ сохранён.") : QString();
}

// An empty label means there is nothing to retry by hand, as during the first connection.
QString LiveGameScreenState::bannerActionLabel() const
{
    if (bannerLost())
        return QStringLiteral("Повторить сейчас");
    if (!live() && m_manager && m_manager->phase() == RealtimePhase::reconnecting)
        return QStringLiteral("Повторить");
    return {};
}

std::optional<QJsonObject> LiveGameScreenState::ownRow() const
{
    return m_result ? ownRowOf(*m_result) : std::nullopt;
}

bool LiveGameScreenState::hasOwnRow() const { return ownRow().has_value(); }

// A result without an own row still gets a heading, just one without a place.
QString LiveGameScreenState::resultPlaceText() const
{
    const std::optional<QJsonObject> own = ownRow();
    return own ? placePhrase(*own) : QStringLiteral("Результат подтверждён");
}

QString LiveGameScreenState::resultPicture() const
{
    const std::optional<QJsonObject> own = ownRow();
    // The default of 99 lies outside the three prize places, so an unknown place gets the
    // participant picture. Place 2 gives place-2.png.
    const qint64 place = own ? JsonRead::integer(*own, QStringLiteral("place"), 99) : 99;
    const QString base = QStringLiteral("assets/production_visuals/placement_rewards/");
    if (place >= 1 && place <= 3)
        return base + QStringLiteral("place-%1.png").arg(place);
    return base + QStringLiteral("participant.png");
}

QString LiveGameScreenState::resultScoreText() const
{
    const std::optional<QJsonObject> own = ownRow();
    if (!own)
        return {};
    // An own row without a score shows as 0, whereas without a row the text stays empty.
    return formatTournamentScore(own->contains(QStringLiteral("totalScore")) ? own->value(QStringLiteral("totalScore"))
                                                                             : QJsonValue(0),
                                 own->value(QStringLiteral("totalScoreExact")));
}

// The full list from the result, not shortened as the live standings are in the wide layout.
QJsonArray LiveGameScreenState::resultStandings() const
{
    return m_result ? m_result->value(QStringLiteral("standings")).toArray() : QJsonArray();
}

/*
 * Shows a tournament to a spectator by following one realtime stream. connectOnce() gets a token,
 * asks the API to watch the tournament and starts a realtime client on the stream named in the
 * answer. Each event replaces the snapshot, and the text getters read from it. A failure at any
 * step schedules a fresh attempt from the token onwards, until end() sets m_ended. Work that
 * resumes after a wait checks for that end before it touches the object.
 */
#include "features/gameplay/presentation/spectator_screen_state.h"

#include "core/async/late_answer_guard.h"
#include "core/format/tournament_score.h"
#include "core/realtime/memory_realtime_cursor_store.h"
#include "core/realtime/realtime_manager.h"
#include "platform/clock.h"

#include <QJsonArray>

#include <stdexcept>

namespace {

const QString kPhase = QStringLiteral("phase");
const QString kQuestion = QStringLiteral("question");
const QString kLeaderboard = QStringLiteral("leaderboard");

// The first key that is present, else the second.
QJsonValue eitherOf(const QJsonObject &object, const QString &key, const QString &fallbackKey)
{
    // Presence decides, not the value. With totalScore null and score 5 the result is null, not 5.
    return object.contains(key) ? object.value(key) : object.value(fallbackKey);
}

} // namespace

QString SpectatorScreenState::phaseLabel(const QString &phase)
{
    if (phase == QLatin1String("WAITING"))
        return QStringLiteral("ожидание");
    if (phase == QLatin1String("QUESTION") || phase == QLatin1String("ACTIVE"))
        return QStringLiteral("идёт вопрос");
    if (phase == QLatin1String("INTERMISSION"))
        return QStringLiteral("перерыв");
    if (phase == QLatin1String("FINISHED"))
        return QStringLiteral("завершён");
    // Also the answer for an empty phase, which is what currentPhaseLabel() passes before the
    // first event or when the phase is not a string.
    return QStringLiteral("синхронизация");
}

QString SpectatorScreenState::leaderScore(const QJsonObject &leader)
{
    return formatTournamentScore(eitherOf(leader, QStringLiteral("totalScore"), QStringLiteral("score")),
                                 eitherOf(leader, QStringLiteral("totalScoreExact"), QStringLiteral("scoreExact")));
}

SpectatorScreenState::SpectatorScreenState(QObject *parent) : TournamentPageState(parent) {}

// Calls end() while the members still exist, so the retry timer and the manager are stopped in
// order rather than by member destruction.
SpectatorScreenState::~SpectatorScreenState() { end(); }

AccessTokenFunction SpectatorScreenState::tokens() const { return guardedTokenFunction(m_controller, m_controller); }

void SpectatorScreenState::start()
{
    // Testing m_ended too means that a page once ended cannot be started again.
    if (m_started || m_ended)
        return;
    m_started = true;
    connectOnce();
}

void SpectatorScreenState::end()
{
    if (m_ended)
        return;
    // Set before the teardown, so a callback that arrives during the next two steps already finds
    // the page ended.
    m_ended = true;
    m_retry.reset();
    retireRealtimeManager(m_manager, this);
}

bool SpectatorScreenState::retryPending() const { return m_retry && m_retry->isActive(); }

QCoro::Task<void> SpectatorScreenState::connectOnce()
{
    const LateAnswerGuard guard(this);
    // The guard is tested first because m_ended may be read only while the object still exists.
    const auto gone = [&] { return !guard || m_ended; };
    try {
        const AccessTokenFunction tokenFunction = tokens();
        const QString token = co_await tokenFunction();
        if (gone())
            co_return;
        // The client may be destroyed while a request is under way, so it is watched through a
        // QPointer and tested again before its configuration is read.
        QPointer<TournamentApi> api = m_api;
        if (!api)
            throw std::runtime_error("no tournament client");
        const QJsonObject answer = co_await api->watch(m_id, token);
        if (gone())
            co_return;
        // Cleared as soon as the watch request succeeds. The title returns to normal while the
        // status text still says that the connection is being made.
        m_failed = false;
        redraw();
        if (!api)
            throw std::runtime_error("no tournament client");

        // Built completely before the old manager is retired, so an exception here leaves
        // m_manager as it was. Each attempt gets a new cursor store and carries no position over
        // from the last one.
        auto manager = std::make_unique<RealtimeManager>(QStringLiteral("spectator:") + m_id,
                                                         std::make_shared<MemoryRealtimeCursorStore>(), tokens(),
                                                         api->config().webSocketUrl());
        retireRealtimeManager(m_manager, this);
        m_manager = std::move(manager);
        // Connected before start(), so that events and phase changes raised while starting are not
        // missed.
        connect(m_manager.get(), &RealtimeManager::events, this, &SpectatorScreenState::onEvent);
        // The status line follows the connection, so that a lost one never reads as synchronised.
        connect(m_manager.get(), &RealtimeManager::phaseChanged, this, &SpectatorScreenState::redraw);

        const QJsonValue streamId = answer.value(QStringLiteral("streamId"));
        // Thrown into the handler below, so a malformed answer is retried in the same way as a
        // network failure.
        if (!streamId.isString())
            throw std::invalid_argument("the watch answer names no stream");
        QPointer<RealtimeManager> started(m_manager.get());
        const QStringList streams(streamId.toString());
        co_await started->start(streams);
        if (gone())
            co_return;
        redraw();
    } catch (...) {
        // An exception that arrives after the end is dropped. Otherwise a closed page would keep
        // scheduling attempts.
        if (gone())
            co_return;
        m_failed = true;
        redraw();
        scheduleRetry();
    }
}

void SpectatorScreenState::scheduleRetry()
{
    // The timer that fired last may be the caller of this very function.
    m_firedRetry = std::move(m_retry);
    // The fired timer is kept in m_firedRetry until the next round replaces it, by which time its
    // callback has returned. m_retry then holds only the pending one, which retryPending()
    // reports.
    m_retry = Clock::current().startTimer(retryMs, false, this, [this] {
        if (!m_ended)
            connectOnce();
    });
}

void SpectatorScreenState::onEvent(const RealtimeEvent &event)
{
    if (m_ended)
        return;
    // Replaces the snapshot without merging. An event that has no leaderboard empties the leader
    // list on the next redraw.
    m_snapshot = event.payload();
    redraw();
}

void SpectatorScreenState::redraw()
{
    // Without a manager the phase counts as disconnected, which leaves both flags false.
    const RealtimePhase phase = m_manager ? m_manager->phase() : RealtimePhase::disconnected;
    m_synchronized = phase == RealtimePhase::live;
    m_reconnecting = phase == RealtimePhase::reconnecting;

    QVariantList leaders;
    const QJsonValue board = m_snapshot.value(kLeaderboard);
    if (board.isArray()) {
        const QJsonArray rows = board.toArray();
        for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), leaderCount); ++i) {
            // Place and name come from the position in the array: index 0 gives "#1", seed 0 and
            // "Участник 1". The rows must therefore arrive already ranked.
            const int n = int(i) + 1;
            leaders.append(QVariantMap{{QStringLiteral("place"), QStringLiteral("#%1").arg(n)},
                                       {QStringLiteral("seed"), n - 1},
                                       {QStringLiteral("name"), QStringLiteral("Участник %1").arg(n)},
                                       {QStringLiteral("score"), leaderScore(rows.at(i).toObject())}});
        }
    }
    // An equal list is not announced, so the view keeps its rows when an event changes only other
    // parts.
    if (leaders != m_leaders) {
        m_leaders = leaders;
        Q_EMIT leadersChanged();
    }
    Q_EMIT changed();
}

QString SpectatorScreenState::currentPhaseLabel() const
{
    const QJsonValue phase = m_snapshot.value(kPhase);
    return phaseLabel(phase.isString() ? phase.toString() : QString());
}

QString SpectatorScreenState::phaseText() const { return currentPhaseLabel().toUpper(); }

QString SpectatorScreenState::statusTitle() const
{
    return m_failed || m_reconnecting ? QStringLiteral("Восстанавливаем эфир") : QStringLiteral("Трансляция турнира");
}

QString SpectatorScreenState::statusText() const
{
    return m_synchronized ? QStringLiteral("Синхронизировано") : QStringLiteral("Подключение…");
}

QString SpectatorScreenState::statusIcon() const
{
    return m_synchronized ? QStringLiteral("cloud_done") : QStringLiteral("sync");
}

// A null question counts as none, because only an object passes.
bool SpectatorScreenState::hasQuestion() const { return m_snapshot.value(kQuestion).isObject(); }

QString SpectatorScreenState::questionText() const
{
    const QJsonValue text = m_snapshot.value(kQuestion).toObject().value(QStringLiteral("text"));
    return text.isString() ? text.toString() : QStringLiteral("Вопрос скрыт");
}

// An empty array still counts, so the view can have a leaderboard with no rows.
bool SpectatorScreenState::hasLeaders() const { return m_snapshot.value(kLeaderboard).isArray(); }

// Tests only that the key is there, so even a null result counts.
bool SpectatorScreenState::hasResult() const { return m_snapshot.contains(QStringLiteral("result")); }

QString SpectatorScreenState::announcement() const
{
    // With phase FINISHED, a result and no connection trouble, this gives "Трансляция турнира.
    // завершён. Результаты турнира доступны".
    QStringList parts{statusTitle(), currentPhaseLabel()};
    if (hasQuestion())
        parts << questionText();
    if (hasResult())
        parts << QStringLiteral("Результаты турнира доступны");
    return parts.join(QStringLiteral(". "));
}

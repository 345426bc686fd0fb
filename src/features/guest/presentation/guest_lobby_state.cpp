/*
 * Polls the server for the lobby and for the guest's active game, and gives the page up to the
 * live game once that game belongs to this tournament. Each tick starts an independent poll()
 * coroutine, which either stores the lobby for display or calls handOver(). Overlapping polls
 * share m_navigating, which is set once and never cleared, so only one of them can hand over.
 */
#include "features/guest/presentation/guest_lobby_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/async/run_detached.h"
#include "core/format/json_read.h"
#include "features/gameplay/data/gameplay_api.h"
#include "features/guest/application/guest_result_loader.h"
#include "features/guest/application/guest_session_controller.h"
#include "features/guest/data/guest_api.h"
#include "features/guest/presentation/guest_journey_state.h"
#include "features/tournaments/data/tournament_api.h"
#include "platform/clock.h"
#include "presentation_v4/product_sections/product_format.h"

GuestLobbyState::GuestLobbyState(QObject *parent) : GuestPageState(parent) {}

GuestLobbyState::~GuestLobbyState() = default;

QString GuestLobbyState::participantsLine(const QJsonObject &lobby)
{
    const QString count = ProductFormat::text(lobby.value(QStringLiteral("participantCount")));
    return (count.isEmpty() ? QStringLiteral("0") : count) + QStringLiteral(" участников");
}

void GuestLobbyState::componentComplete()
{
    // The first poll is started by hand so that the page need not wait 2000 ms for it. m_timer
    // owns the ticking, and resetting it in handOver() ends it.
    m_timer = Clock::current().startTimer(pollIntervalMs, true, this, [this] { runDetached(poll()); });
    runDetached(poll());
}

void GuestLobbyState::setTournamentId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT inputsChanged();
}

QString GuestLobbyState::title() const
{
    const QString title = JsonRead::string(m_lobby, QStringLiteral("title"));
    return title.isEmpty() ? QStringLiteral("Турнир") : title;
}

QCoro::Task<void> GuestLobbyState::poll()
{
    if (m_navigating || !m_journey)
        co_return;
    // The session, the API and the id are taken as locals because the page may be destroyed during
    // a wait; the guard is tested before members are used again.
    const LateAnswerGuard guard(this);
    const QPointer<GuestSessionController> session = m_journey->session();
    const std::shared_ptr<GuestApi> api = m_journey->guestApi();
    const QString id = m_id;
    if (!session || !api)
        co_return;
    try {
        const QString token = co_await session->validAccessToken();
        if (!guard)
            co_return;
        const QJsonObject lobby = co_await api->lobby(id, token);
        if (!guard)
            co_return;
        // Lives in the coroutine's frame, so it outlasts the wait for its own answer.
        GameplayApi gameplay(api->config());
        const QJsonObject active = co_await gameplay.active(token);
        if (!guard || !m_shown)
            co_return;
        // m_navigating is tested again after the waits. If a poll begun at 0 s answers at 2.5 s,
        // the one begun at 2 s is already past the first test; whichever comes second skips the
        // hand-over.
        if (!m_navigating && isActiveGameForTournament(active, id)) {
            handOver(active);
            co_return;
        }
        // The lobby is stored only after the active game has answered too, so a failure of either
        // request leaves the page as it was.
        m_lobby = lobby;
        m_answered = true;
        Q_EMIT changed();
    } catch (...) {
        // The page keeps what it shows; the next tick asks again.
    }
}

void GuestLobbyState::handOver(const QJsonObject &active)
{
    // Set before the page is replaced, so polls still waiting find the hand-over taken.
    m_navigating = true;
    m_timer.reset();
    Q_EMIT changed();
    if (!m_journey || !m_journey->session())
        return;
    // Both objects start without a parent, since the page that will own them does not exist yet.
    auto *gameplay = new GameplayApi(m_journey->guestApi()->config());
    auto *results = new GuestResultLoader(m_journey->guestApi(), m_id);
    QQuickItem *game = Navigator::instance()->replace(
        QVariant::fromValue(Navigator::Page::LiveGame),
        {{QStringLiteral("tokenProvider"), QVariant::fromValue<QObject *>(m_journey->session())},
         {QStringLiteral("api"), QVariant::fromValue(gameplay)},
         {QStringLiteral("launch"), active.toVariantMap()},
         {QStringLiteral("resultLoader"), QVariant::fromValue<QObject *>(results)}});
    // The game page becomes the owner, so both outlive this lobby and die with the game; if no
    // page opened, they are deleted here.
    if (game) {
        gameplay->setParent(game);
        results->setParent(game);
    } else {
        delete gameplay;
        delete results;
    }
}

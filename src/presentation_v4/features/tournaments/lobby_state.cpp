/*
 * Keeps a tournament lobby current and moves the player on to the live game once one is active.
 * Calling start begins a repeating poll and the first load; each load merges three answers into
 * one JSON object, from which the texts and values are read. A poll that finds no active game for
 * this tournament reloads that data, while one that finds it replaces the top page with the game.
 * Leaving runs as a separate request, and flags keep navigation and leaving from being started
 * twice.
 */
#include "presentation_v4/features/tournaments/lobby_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/format/json_read.h"
#include "features/auth/application/auth_controller.h"
#include "features/gameplay/data/gameplay_api.h"
#include "features/tournaments/data/tournament_api.h"
#include "platform/clock.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QJsonArray>

LobbyState::LobbyState(QObject *parent) : TournamentPageState(parent), m_load(new LoadState(this))
{
    m_load->setLoader([this] { return loadMerged(); });
    // The exception is ignored on purpose of the wording: whatever failed, the player reads the
    // same connecting text.
    m_load->setErrorText([](std::exception_ptr) { return QStringLiteral("Подключаемся к турниру"); });
    connect(m_load, &LoadState::changed, this, &LobbyState::apply);
}

LobbyState::~LobbyState() = default;

void LobbyState::start()
{
    // A repeated call must not create another timer or load, so everything after this check runs
    // once per object.
    if (m_started)
        return;
    m_started = true;
    m_poll = Clock::current().startTimer(pollIntervalMs, true, this, [this] { poll(); });
    m_load->reload();
}

QCoro::Task<QVariant> LobbyState::loadMerged()
{
    // The pointers and the id are copied so that the whole load uses one set of values, even if
    // the members change while it is suspended. QPointer turns null when its object is destroyed,
    // hence the second check of api after the token arrives.
    const QPointer<AuthController> controller = m_controller;
    const QPointer<TournamentApi> api = m_api;
    const QString id = m_id;
    if (!controller || !api)
        throw std::logic_error("The lobby needs its controller and client");
    const QString token = co_await controller->validAccessToken();
    if (!api)
        throw std::logic_error("The tournament client is gone");
    // All three requests are created before the first is awaited, so they needn't wait for one
    // another. Each is awaited before failure is examined, because they report into this local
    // variable and must be finished before the function exits.
    std::exception_ptr failure;
    auto lobby = settle(api->lobby(id, token), failure);
    auto detail = settle(api->detail(id, token), failure);
    auto materials = settle(api->materials(id, token), failure);
    const std::optional<QJsonObject> lobbyAnswer = co_await std::move(lobby);
    const std::optional<QJsonObject> detailAnswer = co_await std::move(detail);
    const std::optional<QJsonArray> materialsAnswer = co_await std::move(materials);
    if (failure)
        std::rethrow_exception(failure);
    // The detail answer is the base and the lobby answer wins on shared keys: a capacity of 50 in
    // the detail and 40 in the lobby gives 40, while keys found only in the detail survive. The
    // optionals are dereferenced only after failure proved unset.
    QJsonObject merged = *detailAnswer;
    for (auto it = lobbyAnswer->begin(); it != lobbyAnswer->end(); ++it)
        merged.insert(it.key(), it.value());
    merged.insert(QStringLiteral("materials"), *materialsAnswer);
    co_return QVariant(merged);
}

void LobbyState::apply()
{
    // Without a value the last merged data stays in place, so the page keeps its contents; changed
    // is still emitted because the load state itself has changed.
    if (m_load->hasValue())
        m_merged = m_load->value().toJsonObject();
    Q_EMIT changed();
}

QCoro::Task<void> LobbyState::poll()
{
    if (m_navigating || !m_controller || !m_api)
        co_return;
    const LateAnswerGuard guard(this);
    try {
        auto gameplay = std::make_unique<GameplayApi>(m_api->config());
        const QString token = co_await m_controller->validAccessToken();
        // Tested again after each wait, since the page may have gone or an overlapping poll may
        // have begun navigating in the meantime.
        if (!guard || m_navigating)
            co_return;
        const QJsonObject active = co_await gameplay->active(token);
        if (!guard || m_navigating)
            co_return;
        if (!isActiveGameForTournament(active, m_id)) {
            m_load->reload();
            co_return;
        }
        // Set before the page is replaced, so that another tick or a slower poll still in flight
        // stops at its own check and doesn't open the game again.
        m_navigating = true;
        Q_EMIT changed();
        // The top page is normally the lobby; the rules page when it lies over the lobby.
        GameplayApi *api = gameplay.get();
        QVariantMap launch;
        launch.insert(QStringLiteral("tokenProvider"), QVariant::fromValue<QObject *>(m_controller.data()));
        launch.insert(QStringLiteral("api"), QVariant::fromValue(api));
        launch.insert(QStringLiteral("launch"), active.toVariantMap());
        // The unique_ptr still owns the client during this call. Ownership passes to the game page
        // only if one is returned; otherwise the client is deleted when the coroutine ends.
        QQuickItem *game = Navigator::instance()->replace(QVariant::fromValue(Navigator::Page::LiveGame), launch);
        if (game)
            gameplay.release()->setParent(game);
    } catch (...) {
        // The next tick asks again.
    }
}

void LobbyState::leave()
{
    if (m_leaving || !m_controller || !m_api)
        return;
    // Set before the coroutine starts, so a second press is ignored while the request runs. It is
    // cleared only when leaving did not succeed; after a success the page is asked to close
    // instead.
    m_leaving = true;
    Q_EMIT changed();
    runLeave();
}

QCoro::Task<void> LobbyState::runLeave()
{
    const LateAnswerGuard guard(this);
    bool left = false;
    try {
        const QString token = co_await m_controller->validAccessToken();
        // If the page or its client went away during the token request, no leave request is sent
        // and left stays false.
        if (guard && m_api) {
            co_await m_api->leave(m_id, token);
            left = true;
        }
    } catch (...) {
        // Not reported: the player stays in the lobby and may press again.
    }
    if (!guard)
        co_return;
    if (left) {
        Q_EMIT closeRequested();
        co_return;
    }
    m_leaving = false;
    Q_EMIT changed();
}

void LobbyState::openRules()
{
    Navigator::instance()->push(QVariant::fromValue(Navigator::Page::TournamentRules),
                                {{QStringLiteral("tournament"), tournament()}});
}

int LobbyState::registeredOf(const QJsonObject &lobby)
{
    // The first key holding a JSON number wins, even when it is zero: a participantCount of 0 with
    // a registeredCount of 7 gives 0. A number written as a string is passed over.
    for (const char *key : {"participantCount", "registeredCount"}) {
        const QJsonValue value = lobby.value(QLatin1String(key));
        if (value.isDouble())
            return int(value.toDouble());
    }
    return 0;
}

QVariantList LobbyState::participantsOf(const QJsonObject &lobby)
{
    QVariantList rows;
    for (const QJsonObject &participant : JsonRead::objects(lobby, QStringLiteral("participants"))) {
        const QString name = ProductFormat::text(participant.value(QStringLiteral("displayName")));
        rows.append(QVariantMap{
            {QStringLiteral("avatarKey"), ProductFormat::text(participant.value(QStringLiteral("avatarKey")))},
            {QStringLiteral("displayName"), name.isEmpty() ? QStringLiteral("Участник") : name}});
    }
    return rows;
}

void LobbyState::setTall(bool tall)
{
    if (m_tall == tall)
        return;
    m_tall = tall;
    Q_EMIT changed();
}

// A tall page shows between one and three rows: counts of 0, 2 and 7 give 1, 2 and 3. Otherwise it
// is one row whatever the count.
int LobbyState::visibleParticipantRows(int count, bool tall) { return tall ? qBound(1, count, 3) : 1; }

QString LobbyState::title() const
{
    const QString title = ProductFormat::text(m_merged.value(QStringLiteral("title")));
    return title.isEmpty() ? QStringLiteral("Турнир") : title;
}

QString LobbyState::startLine() const
{
    return QStringLiteral("Начало: ") + ProductFormat::date(m_merged.value(QStringLiteral("startAt")));
}

// The JSON type is kept rather than formatted: a string stays a QString, the only type
// LobbyCountdownState::remaining parses, and a missing key becomes an invalid QVariant, which
// counts as no time left.
QVariant LobbyState::startAt() const { return m_merged.value(QStringLiteral("startAt")).toVariant(); }

QVariant LobbyState::capacity() const { return m_merged.value(QStringLiteral("capacity")).toVariant(); }

QString LobbyState::questionCount() const
{
    return orDash(ProductFormat::text(m_merged.value(QStringLiteral("questionCount"))));
}

QString LobbyState::duration() const
{
    return orDash(ProductFormat::text(m_merged.value(QStringLiteral("expectedDurationMinutes"))));
}

QString LobbyState::gameMode() const { return ProductFormat::gameMode(m_merged.value(QStringLiteral("gameModeLabel"))); }

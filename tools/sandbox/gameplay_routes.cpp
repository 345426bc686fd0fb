#include "live_game.h"
#include "sandbox.h"

#include <QDateTime>

// The game runtime: the running game, a session's state and a tournament's result, all of the
// sandbox's one playable tournament, which runs itself (live_game.cpp). A request needs a token
// of a signed-in account or of a guest.

namespace {
SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }
} // namespace

SANDBOX_ROUTES(gameplay, installGameplayRoutes)
{
    auto *game = new LiveGame(sandbox);

    // Once the start of a tournament the player enrolled in has passed (tournaments_routes.cpp sets
    // it at enrolment), the running game is named as that tournament's: the live game stands in.
    Sandbox *self = &sandbox;
    const auto startedTournament = [self]() -> QString {
        const QStringList enrolled = self->state().value("tournaments.enrolled").toStringList();
        const QVariantMap starts = self->state().value("tournaments.startAt").toMap();
        for (auto it = starts.begin(); it != starts.end(); ++it) {
            if (enrolled.contains(it.key()) && it.value().toLongLong() <= QDateTime::currentMSecsSinceEpoch())
                return it.key();
        }
        return {};
    };

    // A guest's tournament, once its start has passed (guest_routes.cpp sets it at enrolment).
    const auto guestStartedTournament = [self](const QString &token) -> QString {
        const QVariantMap start = self->state().value("guest.starts").toMap().value(token).toMap();
        if (start.isEmpty() || start.value("atMs").toLongLong() > QDateTime::currentMSecsSinceEpoch())
            return {};
        return start.value("tournamentId").toString();
    };

    sandbox.on("GET", "/v1/player/realtime/active", [game, startedTournament, guestStartedTournament](const SandboxRequest &request) {
        const QString identity = game->identityOf(request.bearer());
        if (identity.isEmpty())
            return noToken();
        QJsonObject active = game->active(identity);
        const QString started = identity.startsWith("guest:") ? guestStartedTournament(request.bearer()) : startedTournament();
        if (!started.isEmpty() && active.value("active").toBool())
            active.insert("tournamentId", started);
        return SandboxResponse::json(active);
    });

    sandbox.on("GET", "/v1/player/game-runtime/sessions/([^/]+)", [game](const SandboxRequest &request) {
        const QString identity = game->identityOf(request.bearer());
        if (identity.isEmpty())
            return noToken();
        const std::optional<QJsonObject> state = game->state(identity, request.captures.value(0));
        if (!state)
            return SandboxResponse::error(404, "SESSION_NOT_FOUND");
        return SandboxResponse::json(*state);
    });

    sandbox.on("GET", "/v1/player/game-runtime/tournaments/([^/]+)/result", [game, startedTournament](const SandboxRequest &request) {
        const QString identity = game->identityOf(request.bearer());
        if (identity.isEmpty())
            return noToken();
        if (request.captures.value(0) != LiveGame::tournamentId && request.captures.value(0) != startedTournament())
            return SandboxResponse::error(404, "RESULT_NOT_FOUND");
        const std::optional<QJsonObject> result = game->result(identity);
        if (!result)
            return SandboxResponse::error(404, "RESULT_NOT_FOUND");
        return SandboxResponse::json(*result);
    });
}

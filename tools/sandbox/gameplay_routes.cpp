#include "live_game.h"
#include "sandbox.h"

// The game runtime: the running game, a session's state and a tournament's result, all of the
// sandbox's one playable tournament, which runs itself (live_game.cpp). A request needs a token
// of a signed-in account or of a guest.

namespace {
SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }
} // namespace

SANDBOX_ROUTES(gameplay, installGameplayRoutes)
{
    auto *game = new LiveGame(sandbox);

    sandbox.on("GET", "/v1/player/realtime/active", [game](const SandboxRequest &request) {
        const QString identity = game->identityOf(request.bearer());
        if (identity.isEmpty())
            return noToken();
        return SandboxResponse::json(game->active(identity));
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

    sandbox.on("GET", "/v1/player/game-runtime/tournaments/([^/]+)/result", [game](const SandboxRequest &request) {
        const QString identity = game->identityOf(request.bearer());
        if (identity.isEmpty())
            return noToken();
        if (request.captures.value(0) != LiveGame::tournamentId)
            return SandboxResponse::error(404, "RESULT_NOT_FOUND");
        const std::optional<QJsonObject> result = game->result(identity);
        if (!result)
            return SandboxResponse::error(404, "RESULT_NOT_FOUND");
        return SandboxResponse::json(*result);
    });
}

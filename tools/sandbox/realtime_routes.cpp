#include "live_game.h"
#include "sandbox.h"

#include <QWebSocket>

// The realtime endpoint at /v1/realtime on the sandbox's own port: the WebSocket protocol of the
// live game (credentials inside the connection, subscriptions from a sequence, ordered events,
// answers). The game itself is the gameplay area's.
SANDBOX_ROUTES(realtime, installRealtimeRoutes)
{
    Sandbox *self = &sandbox;
    QObject::connect(&sandbox, &QAbstractHttpServer::newWebSocketConnection, &sandbox, [self] {
        auto *game = self->findChild<LiveGame *>(QStringLiteral("liveGame"));
        while (self->hasPendingWebSocketConnections()) {
            QWebSocket *socket = self->nextPendingWebSocketConnection().release();
            socket->setParent(self);
            if (game)
                game->acceptSocket(socket);
            else
                socket->close();
        }
    });
}

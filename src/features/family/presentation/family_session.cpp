/*
 * Pairs the client set with an access token, so a request coroutine can hold both for as long as
 * it runs.
 */
#include "features/family/presentation/family_session.h"

#include "features/auth/application/auth_controller.h"

#include <stdexcept>

QCoro::Task<FamilySession> familySession(QPointer<ProductClients> clients)
{
    if (!clients || !clients->controller())
        throw std::logic_error("no session");
    // The set is taken before the token is awaited, so the session holds it even if the clients
    // object goes away meanwhile.
    FamilySession session{clients->set(), {}};
    const QPointer<AuthController> controller = clients->controller();
    session.token = co_await controller->validAccessToken();
    co_return session;
}

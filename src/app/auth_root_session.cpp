/*
 * Forwards token requests and change notices between the root and an AuthController that becomes
 * its child.
 */
#include "app/auth_root_session.h"

#include "features/auth/data/secure_session_store.h"

AuthRootSession::AuthRootSession(const AppConfig &config, QObject *parent)
    : AuthRootSession(new AuthController(std::make_shared<AuthApi>(config), SecureSessionStore()), parent)
{
}

AuthRootSession::AuthRootSession(AuthController *controller, QObject *parent)
    : RootSession(parent), m_controller(controller)
{
    // The parent link makes this session delete the controller, also one that the caller passed
    // in.
    m_controller->setParent(this);
    // Signal to signal: listeners read status() from the controller itself.
    connect(m_controller, &AuthController::changed, this, &RootSession::changed);
}

QCoro::Task<QString> AuthRootSession::validAccessToken()
{
    QPointer<AuthController> controller = m_controller;
    if (!controller)
        throw AuthFailure(QStringLiteral("SESSION_EXPIRED"));
    const QString token = co_await controller->validAccessToken();
    co_return token;
}

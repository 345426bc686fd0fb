#pragma once

#include "app/root_session.h"
#include "core/config/app_config.h"

// The root's view of the one AuthController, which it owns: the controller's status and every
// change notice, passed on unchanged.
class AuthRootSession : public RootSession {
    Q_OBJECT
public:
    // A new AuthController with its own AuthApi and the session option set of the keychain.
    AuthRootSession(const AppConfig &config, QObject *parent = nullptr);
    explicit AuthRootSession(AuthController *controller, QObject *parent = nullptr);

    AuthStatus status() const override { return m_controller->status(); }
    QCoro::Task<QString> validAccessToken() override;
    AuthController *auth() const override { return m_controller; }

private:
    AuthController *m_controller;
};

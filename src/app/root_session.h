#pragma once

#include "features/auth/application/auth_controller.h"

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

// What the root needs of the session controller: its status, a notice on every change (also one
// that leaves the status as it was) and a valid access token.
class RootSession : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AuthController::AuthStatus status READ status NOTIFY changed)
    // The session controller itself, for the sign-in flow; none behind a test double.
    Q_PROPERTY(AuthController *auth READ auth CONSTANT)
public:
    using QObject::QObject;
    virtual AuthStatus status() const = 0;
    virtual QCoro::Task<QString> validAccessToken() = 0;
    virtual AuthController *auth() const { return nullptr; }

Q_SIGNALS:
    void changed();
};

#pragma once

#include "features/auth/application/access_token_provider.h"
#include "features/auth/data/auth_api.h"
#include "features/auth/data/secure_session_store.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class RefreshFlight;

// The one session controller of the program: the session status, the tokens, a pending e-mail
// challenge and the single running refresh. Created by the root; the sign-in screens bind to it.
class AuthController : public QObject, public AccessTokenProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root component owns the one AuthController.")
    Q_PROPERTY(AuthStatus status READ status NOTIFY statusChanged)

public:
    // The one session status of the program (the root reads it too); QML reads its keys as
    // AuthController.SignedIn.
    enum class AuthStatus { Loading, SignedOut, Verification, SignedIn, Expired, Suspended, Offline };
    Q_ENUM(AuthStatus)

    // A token is refreshed when it expires within this margin.
    static constexpr qint64 expiryMarginMs = 30'000;

    AuthController(std::shared_ptr<AuthApi> api, SecureSessionStore store, QObject *parent = nullptr);
    explicit AuthController(const AppConfig &config, QObject *parent = nullptr);
    ~AuthController() override;

    AuthApi &api() const { return *m_api; }
    // For callers whose request may outlive the controller.
    std::shared_ptr<AuthApi> sharedApi() const { return m_api; }
    AuthStatus status() const { return m_status; }
    const std::optional<AuthTokens> &tokens() const { return m_tokens; }
    const std::optional<QString> &challengeId() const { return m_challengeId; }

    // Never fails towards the caller; the outcome is the status.
    QCoro::Task<void> restore();
    // One refresh at a time: every caller during a running refresh shares it.
    QCoro::Task<AuthTokens> refresh();
    QCoro::Task<QString> validAccessToken() override;
    QCoro::Task<void> login(QString identifier, QString password);
    QCoro::Task<void> registerAccount(QString identifier, QString password);
    QCoro::Task<void> verify(QString code);
    // Ends the local session whatever the server answers; its failure is passed on afterwards.
    QCoro::Task<void> logout();
    void showSignedOut();

Q_SIGNALS:
    void statusChanged();
    // Every notice, also when the status stays the same (new tokens, a failed background refresh).
    void changed();

private:
    QCoro::Task<void> runRefresh(std::shared_ptr<RefreshFlight> flight);
    QCoro::Task<AuthTokens> refreshBody();
    // The current session is over: a refresh still running may store nothing.
    void endSessionEpoch();
    void setStatus(AuthStatus status) { m_status = status; }
    void notify();

    std::shared_ptr<AuthApi> m_api;
    SecureSessionStore m_store;
    AuthStatus m_status = AuthStatus::Loading;
    AuthStatus m_notifiedStatus = AuthStatus::Loading;
    std::optional<AuthTokens> m_tokens;
    std::optional<QString> m_challengeId;
    std::shared_ptr<RefreshFlight> m_running;
    quint64 m_epoch = 0;
};

using AuthStatus = AuthController::AuthStatus;

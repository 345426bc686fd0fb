#pragma once

#include "auth_callback_server.h"
#include "web_auth_session.h"

#include <QPointer>
#include <QWindow>

#include <memory>

class AuthWaitingWindow;

// A web-authentication session in the user's own browser: it opens the URL there, shows a small
// waiting window over the anchor, and ends at the first callback URL with its scheme that the
// desktop's URL-scheme handler passes back over the local socket.
class BrowserWebAuthSession : public WebAuthSession {
    Q_OBJECT
public:
    BrowserWebAuthSession(QUrl url, QString callbackScheme, QWindow *anchor, QString socketPath = AuthCallbackServer::socketPath());
    ~BrowserWebAuthSession() override;

    static WebAuthSessionFactory factory();

    bool start() override;
    void cancel() override;

    AuthWaitingWindow *waitingWindow() const { return m_window.get(); }

private:
    void take(const QByteArray &message);
    void finish(const QUrl &callbackUrl, WebAuthError error);
    void stop();

    QUrl m_url;
    QString m_callbackScheme;
    QPointer<QWindow> m_anchor;
    QString m_socketPath;
    AuthCallbackServer m_server;
    std::unique_ptr<AuthWaitingWindow> m_window;
    bool m_running = false;
};

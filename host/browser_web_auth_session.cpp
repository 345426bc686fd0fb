/*
 * Runs a sign-in through the desktop's browser. start() opens the local socket, then the URL, then
 * the waiting window; the session ends when take() accepts a callback URL or the window reports
 * that the user gave up. Both lead to finish(), which tears down through stop() and then emits
 * completed(). cancel() and the destructor call stop() directly, so they end the session without
 * that signal.
 */
#include "browser_web_auth_session.h"

#include "auth_waiting_window.h"

#include <QDesktopServices>

BrowserWebAuthSession::BrowserWebAuthSession(QUrl url, QString callbackScheme, QWindow *anchor, QString socketPath)
    : m_url(std::move(url)), m_callbackScheme(std::move(callbackScheme)), m_anchor(anchor), m_socketPath(std::move(socketPath))
{
    connect(&m_server, &AuthCallbackServer::received, this, &BrowserWebAuthSession::take);
}

BrowserWebAuthSession::~BrowserWebAuthSession() { stop(); }

WebAuthSessionFactory BrowserWebAuthSession::factory()
{
    return [](const QUrl &url, const QString &callbackScheme, QWindow *anchor) -> std::unique_ptr<WebAuthSession> {
        return std::make_unique<BrowserWebAuthSession>(url, callbackScheme, anchor);
    };
}

bool BrowserWebAuthSession::start()
{
    // Listening starts before the browser opens, so that even a quick callback finds the socket.
    if (m_running || !m_server.listen(m_socketPath))
        return false;
    if (!QDesktopServices::openUrl(m_url)) {
        m_server.close();
        return false;
    }
    m_running = true;
    m_window = std::make_unique<AuthWaitingWindow>(m_anchor);
    connect(m_window.get(), &AuthWaitingWindow::cancelled, this, [this] { finish({}, WebAuthError::UserCancelled); });
    m_window->show();
    return true;
}

void BrowserWebAuthSession::cancel() { stop(); }

void BrowserWebAuthSession::take(const QByteArray &message)
{
    // Anything but a URL of our scheme is not the end of this sign-in; keep waiting. Never logged:
    // the URL carries the sign-in's code.
    const QUrl url(QString::fromUtf8(message), QUrl::StrictMode);
    if (!m_running || !url.isValid() || url.scheme() != m_callbackScheme)
        return;
    finish(url, WebAuthError::None);
}

void BrowserWebAuthSession::finish(const QUrl &callbackUrl, WebAuthError error)
{
    if (!m_running)
        return;
    // Everything is torn down before the signal, so its receiver meets a finished session and may
    // schedule its deletion, as the bridge does.
    stop();
    Q_EMIT completed(callbackUrl, error);
}

void BrowserWebAuthSession::stop()
{
    m_running = false;
    m_server.close();
    if (m_window) {
        m_window->disconnect(this);
        m_window->dismiss();
        // Not freed here: stop() may run inside the window's own close handling.
        m_window.release()->deleteLater();
    }
}

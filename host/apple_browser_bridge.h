#pragma once

#include "apple_browser_settings.h"
#include "platform/channel_registry.h"
#include "web_auth_session.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>

// The browser sign-in channel's handler: it checks an authorization URL strictly against the
// settings, runs one web-authentication session at a time anchored to the window, and answers
// the call with the callback URL or one of the channel's two errors.
class AppleBrowserBridge : public QObject {
    Q_OBJECT
public:
    AppleBrowserBridge(AppleBrowserSettings settings, WebAuthSessionFactory sessions, QWindow *anchor);
    ~AppleBrowserBridge() override;

    void handle(const QString &method, const QVariant &arguments, ChannelReply reply);

    // The session in progress, or null.
    WebAuthSession *session() const { return m_session.get(); }

    // Whether an "authenticate" URL passes every check.
    static bool acceptsUrl(const QString &text, const AppleBrowserSettings &settings);

private:
    void authenticate(const QVariant &arguments, ChannelReply reply);
    void cancel(ChannelReply reply);
    void complete(WebAuthSession *session, const std::shared_ptr<ChannelReply> &reply, const QUrl &callbackUrl,
                  WebAuthError error);

    AppleBrowserSettings m_settings;
    WebAuthSessionFactory m_sessions;
    QPointer<QWindow> m_anchor;
    std::unique_ptr<WebAuthSession> m_session;
    // The open "authenticate" call of m_session; empty once answered.
    std::shared_ptr<ChannelReply> m_sessionReply;
};

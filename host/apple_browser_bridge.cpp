#include "apple_browser_bridge.h"

#include "platform/apple_browser_channel.h"

#include <QMetaType>
#include <QVariantMap>

namespace {

const QString keyUrl = QStringLiteral("url");

ChannelError unavailable() { return ChannelError{AppleBrowserChannel::errorUnavailable, {}, {}}; }
ChannelError cancelled() { return ChannelError{AppleBrowserChannel::errorCancelled, {}, {}}; }

// Answers through a reply at most once, whoever gets there first.
void answerOnce(const std::shared_ptr<ChannelReply> &reply, ChannelAnswer answer)
{
    if (!reply || !*reply)
        return;
    const ChannelReply call = std::exchange(*reply, nullptr);
    call(std::move(answer));
}

// The values of every query item with this name, in order; an item without "=" has a null value.
QStringList queryValues(const QUrl &url, const QString &name)
{
    QStringList values;
    const QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
    for (const QByteArray &item : query.split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray itemName = equals < 0 ? item : item.left(equals);
        if (QUrl::fromPercentEncoding(itemName) != name)
            continue;
        values << (equals < 0 ? QString() : QUrl::fromPercentEncoding(item.mid(equals + 1)));
    }
    return values;
}

bool carriesExactly(const QUrl &url, const QString &name, const QString &expected)
{
    const QStringList values = queryValues(url, name);
    return values.size() == 1 && !values.first().isNull() && values.first() == expected;
}

} // namespace

AppleBrowserBridge::AppleBrowserBridge(AppleBrowserSettings settings, WebAuthSessionFactory sessions, QWindow *anchor)
    : QObject(anchor), m_settings(std::move(settings)), m_sessions(std::move(sessions)), m_anchor(anchor)
{
}

AppleBrowserBridge::~AppleBrowserBridge()
{
    if (m_session)
        m_session->cancel();
}

void AppleBrowserBridge::handle(const QString &method, const QVariant &arguments, ChannelReply reply)
{
    if (method == AppleBrowserChannel::methodAuthenticate)
        authenticate(arguments, std::move(reply));
    else if (method == AppleBrowserChannel::methodCancel)
        cancel(std::move(reply));
    else
        reply(ChannelNotImplemented{});
}

bool AppleBrowserBridge::acceptsUrl(const QString &text, const AppleBrowserSettings &settings)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return false;
    // QUrl lower-cases the scheme and the host; both must be exactly as given, so the text must
    // begin with them too.
    const QString origin = QStringLiteral("https://") + settings.authorizationHost;
    if (url.scheme() != QLatin1String("https") || !text.startsWith(origin))
        return false;
    if (url.host() != settings.authorizationHost)
        return false;
    if (url.path(QUrl::FullyEncoded) != QLatin1String("/auth/authorize"))
        return false;
    // "https://@host" has an empty user name, which QUrl does not tell from none.
    if (!url.userInfo().isEmpty() || url.authority(QUrl::FullyEncoded).contains(u'@'))
        return false;
    if (url.hasFragment())
        return false;
    if (url.port() != -1 && url.port() != 443)
        return false;
    if (!url.hasQuery())
        return false;
    return carriesExactly(url, QStringLiteral("client_id"), settings.clientId)
        && carriesExactly(url, QStringLiteral("redirect_uri"), settings.redirectUri);
}

void AppleBrowserBridge::authenticate(const QVariant &arguments, ChannelReply reply)
{
    if (m_session) {
        reply(unavailable());
        return;
    }
    if (arguments.typeId() != QMetaType::QVariantMap) {
        reply(unavailable());
        return;
    }
    const QVariantMap map = arguments.toMap();
    for (const QVariant &value : map) {
        if (value.typeId() != QMetaType::QString) {
            reply(unavailable());
            return;
        }
    }
    if (!map.contains(keyUrl) || !acceptsUrl(map.value(keyUrl).toString(), m_settings)) {
        reply(unavailable());
        return;
    }

    std::unique_ptr<WebAuthSession> session =
        m_sessions ? m_sessions(QUrl(map.value(keyUrl).toString(), QUrl::StrictMode), m_settings.callbackScheme, m_anchor)
                   : nullptr;
    if (!session) {
        reply(unavailable());
        return;
    }
    // Each session answers its own call once: a completion that comes after "cancel" ended the
    // session finds its reply spent and leaves any newer session alone.
    auto sessionReply = std::make_shared<ChannelReply>(std::move(reply));
    WebAuthSession *raw = session.get();
    connect(raw, &WebAuthSession::completed, this, [this, raw, sessionReply](const QUrl &url, WebAuthError error) {
        complete(raw, sessionReply, url, error);
    });
    m_session = std::move(session);
    m_sessionReply = sessionReply;
    if (!raw->start()) {
        // Forget it before it goes, so that nothing it emits while being freed can answer.
        m_sessionReply.reset();
        if (std::unique_ptr<WebAuthSession> failed = std::move(m_session))
            failed->disconnect(this);
        answerOnce(sessionReply, unavailable());
    }
}

void AppleBrowserBridge::cancel(ChannelReply reply)
{
    if (m_session) {
        std::unique_ptr<WebAuthSession> session = std::move(m_session);
        const std::shared_ptr<ChannelReply> sessionReply = std::exchange(m_sessionReply, nullptr);
        session->cancel();
        // It may still be emitting; free it once control is back in the loop.
        session.release()->deleteLater();
        answerOnce(sessionReply, cancelled());
    }
    reply(QVariant());
}

void AppleBrowserBridge::complete(WebAuthSession *session, const std::shared_ptr<ChannelReply> &reply,
                                  const QUrl &callbackUrl, WebAuthError error)
{
    if (m_session.get() == session) {
        m_session.release()->deleteLater();
        m_sessionReply.reset();
    }
    if (!callbackUrl.isEmpty())
        answerOnce(reply, callbackUrl.toString(QUrl::FullyEncoded));
    else if (error == WebAuthError::UserCancelled)
        answerOnce(reply, cancelled());
    else
        answerOnce(reply, unavailable());
}

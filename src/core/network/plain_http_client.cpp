#include "core/network/plain_http_client.h"

#include "core/network/network_access.h"
#include "platform/clock.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include <memory>
#include <optional>

namespace {

constexpr qint64 readBufferBytes = 256 * 1024;

bool wantsEmptyLength(const QByteArray &method)
{
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// Reads one reply as it arrives and enforces the limits; aborts the reply with the first rule
// it breaks, remembered for the caller.
class ReplyReader final : public QObject {
public:
    ReplyReader(QNetworkReply *reply, const HttpLimits &limits) : m_reply(reply), m_limits(limits)
    {
        Clock &clock = Clock::current();
        m_overall = clock.startTimer(limits.overallMs, false, this, [this] {
            fail(HttpTransportError::Kind::overallTime,
                 QStringLiteral("No complete answer within %1 ms").arg(m_limits.overallMs));
        });
        touch();
        connect(reply, &QNetworkReply::readyRead, this, [this] { read(); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { checkAnnouncedLength(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this] { touch(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { touch(); });
        connect(reply, &QNetworkReply::redirected, this, [this] { touch(); });
    }

    void read()
    {
        if (m_failure)
            return;
        touch();
        const qint64 available = m_reply->bytesAvailable();
        if (m_body.size() + available > m_limits.maxBodyBytes) {
            fail(HttpTransportError::Kind::bodyTooLarge, tooLarge());
            return;
        }
        m_body += m_reply->readAll();
    }

    const std::optional<HttpTransportError> &failure() const { return m_failure; }
    QByteArray takeBody() { return std::move(m_body); }

private:
    QString tooLarge() const { return QStringLiteral("Answer body larger than %1 bytes").arg(m_limits.maxBodyBytes); }

    void touch()
    {
        m_inactivity = Clock::current().startTimer(m_limits.inactivityMs, false, this, [this] {
            fail(HttpTransportError::Kind::inactivity,
                 QStringLiteral("No data for %1 ms").arg(m_limits.inactivityMs));
        });
    }

    void checkAnnouncedLength()
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBodyBytes)
            fail(HttpTransportError::Kind::bodyTooLarge, tooLarge());
    }

    void fail(HttpTransportError::Kind kind, const QString &message)
    {
        if (m_failure)
            return;
        m_failure.emplace(QNetworkReply::OperationCanceledError, message, kind);
        // Later: aborting finishes the reply at once, and the waiting request would end (and
        // delete this reader) inside the timer or signal that called us.
        QMetaObject::invokeMethod(this, [this] { m_reply->abort(); }, Qt::QueuedConnection);
    }

    QNetworkReply *m_reply;
    HttpLimits m_limits;
    QByteArray m_body;
    std::optional<HttpTransportError> m_failure;
    std::unique_ptr<ClockTimer> m_overall;
    std::unique_ptr<ClockTimer> m_inactivity;
};

// Qt reports an HTTP error status as a reply error too (codes from 200 up); a code below that
// is the network's own (closed, reset, timed out), even when a status line came first.
bool isNetworkError(QNetworkReply::NetworkError code)
{
    return code != QNetworkReply::NoError
        && (code < QNetworkReply::ContentAccessDenied || code == QNetworkReply::ProtocolFailure);
}

QString originOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}

} // namespace

QCoro::Task<HttpResponse> PlainHttpClient::send(HttpRequest request)
{
    HttpHeaderValue::check(request.headers);

    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (!request.hasBody && wantsEmptyLength(request.method.toUpper()) && !request.hasHeader("content-length"))
        networkRequest.setRawHeader("Content-Length", "0"); // some front ends answer 411 without it
    // Plain HTTP/1.1 keeps the wire format predictable for the service and the tests.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkAccessManager &manager = NetworkAccess::manager();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        request.hasBody ? manager.sendCustomRequest(networkRequest, request.method, request.body)
                        : manager.sendCustomRequest(networkRequest, request.method),
        [](QNetworkReply *r) { r->deleteLater(); });
    // Qt reads on its own thread; a bounded buffer makes it read only as fast as we do, so that
    // nothing past the body limit piles up while the abort is on its way.
    reply->setReadBufferSize(readBufferBytes);
    auto reader = std::make_unique<ReplyReader>(reply.get(), m_limits);

    co_await reply.get();
    reader->read();

    if (const auto &failure = reader->failure())
        throw *failure;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::InsecureRedirectError) {
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("location")));
        throw HttpTransportError(error,
                                 QStringLiteral("Redirect to another origin refused: %1").arg(originOf(target)),
                                 HttpTransportError::Kind::crossOriginRedirect);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isNetworkError(error))
        throw HttpTransportError(error, reply->errorString());

    HttpResponse response;
    response.body = reader->takeBody();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    response.contentLength = length.isValid() ? length.toLongLong() : -1;
    // Qt finishes a reply whose connection closed mid-body without an error at times (and masks
    // the loss behind an error status): a body shorter than announced is a lost connection.
    const QByteArray encoding = reply->rawHeader("content-encoding").trimmed().toLower();
    if (response.contentLength >= 0 && (encoding.isEmpty() || encoding == "identity")
        && response.body.size() != response.contentLength && request.method.toUpper() != "HEAD"
        && status.toInt() != 204 && status.toInt() != 304) {
        throw HttpTransportError(QNetworkReply::RemoteHostClosedError,
                                 QStringLiteral("Answer body ended after %1 of %2 bytes")
                                     .arg(response.body.size())
                                     .arg(response.contentLength),
                                 HttpTransportError::Kind::truncatedBody);
    }
    response.status = status.toInt();
    response.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto &pair : reply->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    response.url = reply->url();
    response.redirected = reply->url() != request.url;
    co_return response;
}

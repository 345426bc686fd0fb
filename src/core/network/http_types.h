#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <stdexcept>
#include <utility>

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    bool hasBody = false;

    static HttpRequest get(const QUrl &url);
    static HttpRequest withJson(QByteArray method, const QUrl &url, QByteArray jsonBody);

    bool hasHeader(const QByteArray &name) const;   // case-insensitive
    QByteArray header(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value); // replaces any earlier value
};

struct HttpResponse {
    int status = 0;
    QByteArray reasonPhrase;
    HttpHeaders headers;
    QByteArray body;
    QUrl url;
    qint64 contentLength = -1;
    bool redirected = false;

    bool isSuccess() const { return status >= 200 && status < 300; }
    QByteArray header(const QByteArray &name) const; // case-insensitive, first match
    // The body decoded by the charset of its content type (UTF-8 when none is named),
    // malformed sequences replaced.
    QString text() const;
};

// A request that got no complete HTTP response (refused, name resolution, TLS, a connection
// dropped before or during the body, a limit or redirect rule that aborted it).
class HttpTransportError : public std::runtime_error {
public:
    // Failures of our own rules, logged under these names.
    enum class Kind { network, bodyTooLarge, inactivity, overallTime, crossOriginRedirect, truncatedBody };

    HttpTransportError(QNetworkReply::NetworkError code, const QString &message, Kind kind = Kind::network)
        : std::runtime_error(message.toStdString()), m_code(code), m_kind(kind) {}
    QNetworkReply::NetworkError code() const { return m_code; }
    Kind kind() const { return m_kind; }
    // A stable name for the log, e.g. "ConnectionRefusedError" or "BodyTooLargeError".
    QString typeName() const;

private:
    QNetworkReply::NetworkError m_code;
    Kind m_kind;
};

// A request that would carry a header value with a control character (CR, LF, NUL, ...):
// refused before anything is sent, so that no value can add a header line of its own.
class UnsafeHeaderError : public std::invalid_argument {
public:
    explicit UnsafeHeaderError(const QByteArray &name)
        : std::invalid_argument("Header value holds a control character: " + name.toStdString()) {}
};

namespace HttpHeaderValue {
// Whether the text can travel in a header value as it is: no byte below 0x20 and no DEL.
bool isSafe(QByteArrayView value);
bool isSafe(QStringView value);
// Throws UnsafeHeaderError for the first header whose name or value is not safe.
void check(const HttpHeaders &headers);
} // namespace HttpHeaderValue

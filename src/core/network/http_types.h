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

// A request that got no HTTP response at all (refused, name resolution, TLS, dropped connection).
class HttpTransportError : public std::runtime_error {
public:
    HttpTransportError(QNetworkReply::NetworkError code, const QString &message)
        : std::runtime_error(message.toStdString()), m_code(code) {}
    QNetworkReply::NetworkError code() const { return m_code; }
    // A stable name for the log, e.g. "ConnectionRefusedError".
    QString typeName() const;

private:
    QNetworkReply::NetworkError m_code;
};

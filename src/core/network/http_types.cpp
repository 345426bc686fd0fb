/*
 * Holds the behaviour of the plain request, response and error values that the HTTP clients pass
 * around. Headers are a list of pairs, searched from the front without regard to case. The
 * response decodes its own body to text, the transport error names itself for the log, and the
 * header check refuses text that could break a header line.
 */
#include "core/network/http_types.h"

#include <QMetaEnum>
#include <QStringDecoder>

HttpRequest HttpRequest::get(const QUrl &url)
{
    HttpRequest request;
    request.url = url;
    return request;
}

HttpRequest HttpRequest::withJson(QByteArray method, const QUrl &url, QByteArray jsonBody)
{
    HttpRequest request;
    request.method = std::move(method);
    request.url = url;
    request.body = std::move(jsonBody);
    // Set apart from the body's size, so an empty body still counts as one and is sent as such.
    request.hasBody = true;
    request.setHeader("content-type", "application/json");
    return request;
}

bool HttpRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Removes every entry of that name in any letter case before appending, so one value remains
    // and it moves to the end of the list.
    headers.removeIf([&](const auto &pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpResponse::text() const
{
    QByteArray charset = "utf-8";
    const QByteArray contentType = header("content-type");
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        // The parameter name matches in any case and quotes are stripped: text/html;
        // Charset="ISO-8859-1" gives ISO-8859-1. If several are named, the last one wins.
        if (part.toLower().startsWith("charset=")) {
            charset = part.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    QStringDecoder decoder(charset.constData());
    // A charset name the decoder does not know falls back to UTF-8, so the body is still decoded.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder(body);
}

QString HttpTransportError::typeName() const
{
    // The kind is looked at first because the size and time limits all carry the same code,
    // OperationCanceledError; only Kind::network is named by its code.
    switch (m_kind) {
    case Kind::bodyTooLarge: return QStringLiteral("BodyTooLargeError");
    case Kind::inactivity: return QStringLiteral("InactivityTimeoutError");
    case Kind::overallTime: return QStringLiteral("OverallTimeoutError");
    case Kind::crossOriginRedirect: return QStringLiteral("CrossOriginRedirectError");
    case Kind::truncatedBody: return QStringLiteral("TruncatedBodyError");
    case Kind::network: break;
    }
    const QMetaEnum meta = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    const char *key = meta.valueToKey(m_code);
    return key ? QString::fromLatin1(key) : QStringLiteral("NetworkError");
}

bool HttpHeaderValue::isSafe(QByteArrayView value)
{
    for (const char c : value) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fall below 0x20;
        // the cast keeps such bytes allowed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

bool HttpHeaderValue::isSafe(QStringView value)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

void HttpHeaderValue::check(const HttpHeaders &headers)
{
    for (const auto &[name, value] : headers) {
        // A colon would end the name early, so it is refused in names while values may hold it.
        if (name.isEmpty() || !isSafe(name) || name.contains(':') || !isSafe(value))
            throw UnsafeHeaderError(name);
    }
}

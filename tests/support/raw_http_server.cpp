/*
 * Cuts the byte stream of each TCP connection into requests, records them, and answers with a
 * queued or standing response. A request ends after its blank line plus the number of body bytes
 * its Content-Length names. Unfinished bytes wait in a property on their socket, so connections do
 * not mix. A held answer parks the socket until release() serves the oldest one still alive.
 */
#include "raw_http_server.h"

#include <QTcpSocket>

#include <optional>

namespace {
const char kBuffer[] = "rawHttpBuffer";
}

namespace {
std::optional<QByteArray> findHeader(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}
} // namespace

QByteArray RawRequest::header(const QByteArray &name) const { return findHeader(head, name).value_or(QByteArray()); }

bool RawRequest::hasHeader(const QByteArray &name) const { return findHeader(head, name).has_value(); }

RawHttpServer::RawHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RawHttpServer::accept);
    // Port 0 lets the system pick a free port, which port() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl RawHttpServer::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }

void RawHttpServer::accept()
{
    // Several connections may be waiting behind one signal, so the queue is drained.
    while (QTcpSocket *socket = m_server.nextPendingConnection())
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
}

void RawHttpServer::readFrom(QTcpSocket *socket)
{
    QByteArray buffer = socket->property(kBuffer).toByteArray() + socket->readAll();
    // One read can bring part of a request or several at once, so the loop runs until no complete
    // one is left.
    while (true) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        RawRequest request;
        request.head = buffer.left(end + 4);
        // Without the header this is 0, and the request ends at the blank line.
        const qint64 length = request.header("content-length").toLongLong();
        // With a 60-byte head and a length of 10, 65 buffered bytes are not enough; the loop stops
        // and the next readyRead tries again.
        if (buffer.size() < end + 4 + length)
            break;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        m_requests.append(request);

        // The standing answer serves whenever the queue is empty and is not used up.
        FakeResponse response = m_standing;
        if (!m_queued.empty()) {
            response = m_queued.front();
            m_queued.pop_front();
        }
        if (response.hold)
            m_held.push_back(socket);
        else
            FakeAnswer::write(socket, response, m_sent);
    }
    // Keeps the unfinished rest for the next read, or empties the buffer when everything was
    // consumed.
    socket->setProperty(kBuffer, buffer);
}

bool RawHttpServer::release(const FakeResponse &response)
{
    while (!m_held.empty()) {
        // The QPointer turns null when its socket is destroyed. Such entries are dropped, and
        // false means no live socket was waiting.
        QPointer<QTcpSocket> socket = m_held.front();
        m_held.pop_front();
        if (socket) {
            FakeAnswer::write(socket, response, m_sent);
            return true;
        }
    }
    return false;
}

/*
 * Writes one scripted HTTP answer by hand onto the client's socket, so that it can be cut short,
 * trickled, stalled or made endless. write() sends the head, and a plain body goes with it in a
 * single write; for a filler, chunked or trickled body it leaves a BodyPump on the socket. The
 * pump then feeds the body from timer ticks or bytesWritten signals and holds back while the
 * client is slow. Both ways add the body bytes, without chunk framing, to a shared counter.
 */
#include "fake_service.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// Feeds one answer's body to its socket as the client takes it.
class BodyPump final : public QObject {
public:
    // As a child of the socket the pump is deleted with it, so the caller keeps no pointer to it.
    BodyPump(QTcpSocket *socket, const FakeResponse &response, std::shared_ptr<qint64> sent)
        : QObject(socket), m_socket(socket), m_response(response), m_sent(std::move(sent))
    {
        m_total = response.endless ? -1 : response.fillerBytes >= 0 ? response.fillerBytes : response.body.size();
        // -1 means the body has no end. The cut never lengthens a body: cutAfter 10 stops a 4-byte
        // body at 4 and an endless one at 10.
        m_stop = response.cutAfter >= 0 ? (m_total < 0 ? response.cutAfter : std::min(response.cutAfter, m_total))
                                        : m_total;
        if (response.trickleMs > 0) {
            auto *timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, [this] { pump(1); });
            timer->start(response.trickleMs);
        } else {
            // Small kernel buffers, so that what was written is close to what was read.
            socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
            connect(socket, &QTcpSocket::bytesWritten, this, [this] { pump(kPiece); });
            pump(kPiece);
        }
    }

private:
    static constexpr qint64 kPiece = 64 * 1024;

    bool chunked() const { return m_response.chunked || m_response.endless; }

    void pump(qint64 piece)
    {
        // Pauses once 64 KiB wait unsent; the next signal or tick resumes at m_offset. A
        // 100000-byte filler goes out as 65536 and then 34464 bytes.
        while (m_socket && m_socket->state() == QAbstractSocket::ConnectedState && !m_done
               && m_socket->bytesToWrite() < kPiece) {
            if (m_stop >= 0 && m_offset >= m_stop) {
                finish();
                return;
            }
            qint64 n = piece;
            if (m_stop >= 0)
                n = std::min(n, m_stop - m_offset);
            QByteArray data = m_response.fillerBytes >= 0 || m_response.endless ? QByteArray(n, 'x')
                                                                                : m_response.body.mid(m_offset, n);
            if (chunked())
                m_socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
            else
                m_socket->write(data);
            m_offset += n;
            *m_sent += n;
            // One piece per timer tick; without this return the loop would go on until the buffer
            // is full.
            if (m_response.trickleMs > 0)
                return;
        }
    }

    void finish()
    {
        // Keeps later ticks and bytesWritten signals from ending the body a second time.
        m_done = true;
        if (m_response.cutAfter >= 0 && !chunked()) {
            m_socket->disconnectFromHost();
        } else if (m_response.cutAfter >= 0) {
            // A moment after the last data: Qt 6.4 takes a close that arrives together with
            // chunked data for the body's end, which no client can tell from the real end.
            QTimer::singleShot(20, m_socket, [socket = m_socket] {
                if (socket)
                    socket->disconnectFromHost();
            });
        } else if (chunked()) {
            // The zero-length chunk ends the body. An uncut body without chunking needs nothing
            // here, since Content-Length has told the client where it ends.
            m_socket->write("0\r\n\r\n");
        }
    }

    QPointer<QTcpSocket> m_socket;
    FakeResponse m_response;
    std::shared_ptr<qint64> m_sent;
    qint64 m_total = 0;
    qint64 m_stop = 0;
    qint64 m_offset = 0;
    bool m_done = false;
};

} // namespace

QByteArray FakeAnswer::reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

void FakeAnswer::write(QTcpSocket *socket, const FakeResponse &response, std::shared_ptr<qint64> sent)
{
    if (response.drop) {
        socket->abort();
        return;
    }
    const bool chunked = response.chunked || response.endless;
    // The full length is announced even when cutAfter shortens the body: 10 bytes cut after 4
    // still say Content-Length: 10, so the client can notice the loss.
    const qint64 length = response.fillerBytes >= 0 ? response.fillerBytes : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                    : "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "\r\n";
    const bool plain = !chunked && response.fillerBytes < 0 && response.trickleMs <= 0 && !response.stallAfterHeaders;
    if (plain) {
        // A cut answer goes out in one piece with the close, the way Qt is likeliest to take it
        // for a whole one.
        const QByteArray body = response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body;
        socket->write(head + body);
        *sent += body.size();
        if (response.cutAfter >= 0)
            socket->disconnectFromHost();
        return;
    }
    // When stalling, no pump is made: the client gets the head and an open connection, but no
    // body.
    socket->write(head);
    if (!response.stallAfterHeaders)
        new BodyPump(socket, response, std::move(sent));
}

/*
 * Plays the server side of WebSocket connections on a plain TCP socket, with WebSocketWire doing
 * the encoding and parsing. The service wraps each accepted socket in a connection object, which
 * collects bytes in a buffer, takes the handshake from it first and then frame after frame. Each
 * recognised frame is recorded and signalled before it is answered; text frames holding a JSON
 * object go on to the service, whose hook runs ahead of the automatic replies. m_open decides
 * whether frames are read or written at all: it becomes true when the handshake is accepted and
 * false on close or drop.
 */
#include "fake_realtime_service.h"

#include "platform/clock.h"
#include "websocket_wire.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>

// Data that is not a JSON object gives an empty object, and type() then gives an empty string.
QJsonObject RealtimeFrame::json() const { return QJsonDocument::fromJson(data).object(); }

QString RealtimeFrame::type() const { return json().value(QStringLiteral("type")).toString(); }

// The ping setting is copied here; FakeRealtimeService::setAnswerPings() updates connections that
// already exist.
FakeRealtimeConnection::FakeRealtimeConnection(FakeRealtimeService *service, QTcpSocket *socket, int index)
    : QObject(service), m_service(service), m_socket(socket), m_index(index), m_answerPings(service->m_answerPings)
{
    // Takes the socket over from the QTcpServer, so that it lives as long as this connection
    // object.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &FakeRealtimeConnection::readAvailable);
}

// The comparison is exact, so the name must be given in lower case. An absent header and an empty
// one look the same.
QByteArray FakeRealtimeConnection::header(const QByteArray &lowerCaseName) const
{
    for (const auto &[name, value] : m_headers)
        if (name == lowerCaseName)
            return value;
    return {};
}

QList<QJsonObject> FakeRealtimeConnection::messages(const QString &type) const
{
    QList<QJsonObject> out;
    for (const RealtimeFrame &frame : m_frames) {
        if (frame.kind != RealtimeFrame::text)
            continue;
        // A text frame that is no JSON object still counts as an empty object when no type is
        // asked for, but never matches a given type.
        const QJsonObject object = frame.json();
        if (type.isEmpty() || object.value(QStringLiteral("type")).toString() == type)
            out << object;
    }
    return out;
}

// Reports the first close frame; -1 stands both for no close frame and for one that carried no
// code.
int FakeRealtimeConnection::closeCodeReceived() const
{
    for (const RealtimeFrame &frame : m_frames)
        if (frame.kind == RealtimeFrame::close)
            return frame.closeCode;
    return -1;
}

// TCP may split or join messages at any byte, so whatever is incomplete stays in m_buffer until
// the next readyRead.
void FakeRealtimeConnection::readAvailable()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    if (!m_handshakeRead) {
        const auto handshake = WebSocketWire::takeHandshake(m_buffer);
        if (!handshake)
            return;
        m_handshakeRead = true;
        m_path = handshake->path;
        m_headers = handshake->headers;
        // Kept because a stalled handshake is answered later, and the response is computed from
        // this key.
        m_key = handshake->header("sec-websocket-key");
        switch (m_service->m_handshake) {
        case FakeRealtimeService::Handshake::accept:
            releaseHandshake();
            break;
        case FakeRealtimeService::Handshake::refuse:
            m_socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            m_socket->disconnectFromHost();
            return;
        case FakeRealtimeService::Handshake::stall:
            m_stalled = true;
            return;
        }
    }
    // handleFrame() may clear m_open on a close frame, or a listener may drop the connection;
    // bytes after that are left unread.
    while (m_open) {
        auto frame = WebSocketWire::takeFrame(m_buffer);
        if (!frame)
            break;
        handleFrame(frame->opcode, frame->payload);
    }
}

// Used both for the immediate answer and for a test ending a stall. It does nothing when the
// connection is already open or its socket is gone.
void FakeRealtimeConnection::releaseHandshake()
{
    if (!m_socket || m_open)
        return;
    m_stalled = false;
    m_open = true;
    m_socket->write(WebSocketWire::acceptResponse(m_key));
    // Frames that arrived during a stall raise no new readyRead, so they are read from the event
    // loop, after the caller has finished.
    if (!m_buffer.isEmpty())
        QMetaObject::invokeMethod(this, &FakeRealtimeConnection::readAvailable, Qt::QueuedConnection);
}

void FakeRealtimeConnection::handleFrame(int opcode, const QByteArray &payload)
{
    RealtimeFrame frame;
    frame.data = payload;
    switch (opcode) {
    case WebSocketWire::continuation:
        if (!m_frames.isEmpty())
            m_frames.last().data += payload;
        return;
    case WebSocketWire::text: frame.kind = RealtimeFrame::text; break;
    case WebSocketWire::binary: frame.kind = RealtimeFrame::binary; break;
    case WebSocketWire::ping: frame.kind = RealtimeFrame::ping; break;
    case WebSocketWire::pong: frame.kind = RealtimeFrame::pong; break;
    case WebSocketWire::close:
        frame.kind = RealtimeFrame::close;
        // The code is big-endian: bytes 0x03 0xE8 give 3 * 256 + 232 = 1000. Without the uchar
        // casts a byte above 127 could turn negative.
        if (payload.size() >= 2)
            frame.closeCode = (uchar(payload[0]) << 8) | uchar(payload[1]);
        break;
    default: return;
    }
    // Recorded before the signal and the answers, so that listeners and the message hook already
    // find the frame in frames().
    m_frames.append(frame);
    Q_EMIT frameReceived(frame);

    if (frame.kind == RealtimeFrame::ping && m_answerPings) {
        write(WebSocketWire::pong, payload);
    } else if (frame.kind == RealtimeFrame::close) {
        // Echoes only the status code, without the reason text. This must come before m_open is
        // cleared, because write() sends nothing on a closed connection.
        write(WebSocketWire::close, payload.left(2));
        m_open = false;
        m_socket->disconnectFromHost();
    } else if (frame.kind == RealtimeFrame::text) {
        const QJsonDocument document = QJsonDocument::fromJson(payload);
        if (document.isObject())
            m_service->onMessage(this, document.object());
    }
}

void FakeRealtimeConnection::write(int opcode, const QByteArray &payload)
{
    if (m_socket && m_open)
        m_socket->write(WebSocketWire::frame(opcode, payload));
}

void FakeRealtimeConnection::sendJson(const QJsonObject &message)
{
    sendText(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void FakeRealtimeConnection::sendText(const QByteArray &text) { write(WebSocketWire::text, text); }

void FakeRealtimeConnection::sendBinary(const QByteArray &data) { write(WebSocketWire::binary, data); }

// Sends the frame head by itself and leaves the payload to pumpHugeText(). Until all of it is out,
// any other frame sent here would land inside this payload.
void FakeRealtimeConnection::sendHugeText(qint64 announcedBytes)
{
    if (!m_socket || !m_open)
        return;
    QByteArray head;
    WebSocketWire::appendFrameHead(head, WebSocketWire::text, quint64(announcedBytes));
    m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
    m_socket->write(head);
    m_hugeLeft = announcedBytes;
    // The unique connection keeps a second call from pumping twice for each bytesWritten.
    connect(m_socket, &QTcpSocket::bytesWritten, this, &FakeRealtimeConnection::pumpHugeText, Qt::UniqueConnection);
    pumpHugeText();
}

void FakeRealtimeConnection::pumpHugeText()
{
    constexpr qint64 piece = 64 * 1024;
    // Only as fast as the client takes it, so that bytesSent() tells what it read.
    while (m_socket && m_hugeLeft > 0 && m_socket->state() == QAbstractSocket::ConnectedState
           && m_socket->bytesToWrite() < piece) {
        const qint64 n = std::min(piece, m_hugeLeft);
        m_socket->write(QByteArray(n, 'x'));
        m_hugeLeft -= n;
        // Counts filler handed to the socket, without the frame head; up to about one piece may
        // still be waiting there.
        m_bytesSent += n;
    }
}

// The sequence is sent as given and not tracked, so a test can produce gaps, repeats or a wrong
// order.
void FakeRealtimeConnection::sendEvent(const QString &streamId, qint64 sequence, const QJsonObject &payload,
                                       const QString &type)
{
    sendJson({{QStringLiteral("type"), type},
              {QStringLiteral("streamId"), streamId},
              {QStringLiteral("sequence"), sequence},
              {QStringLiteral("payload"), payload},
              {QStringLiteral("serverTime"), FakeRealtimeService::serverTime()}});
}

void FakeRealtimeConnection::sendSnapshot(const QString &streamId, qint64 baseSequence, const QJsonObject &payload)
{
    sendJson({{QStringLiteral("type"), QStringLiteral("stream.snapshot")},
              {QStringLiteral("streamId"), streamId},
              {QStringLiteral("baseSequence"), baseSequence},
              {QStringLiteral("payload"), payload},
              {QStringLiteral("serverTime"), FakeRealtimeService::serverTime()}});
}

void FakeRealtimeConnection::sendAuthenticated()
{
    sendJson({{QStringLiteral("type"), QStringLiteral("connection.authenticated")},
              {QStringLiteral("serverTime"), FakeRealtimeService::serverTime()}});
}

void FakeRealtimeConnection::sendSubscribed()
{
    sendJson({{QStringLiteral("type"), QStringLiteral("stream.subscribed")},
              {QStringLiteral("serverTime"), FakeRealtimeService::serverTime()}});
}

// Does not wait for the client's close frame: with m_open false, its reply is neither parsed nor
// recorded. Before the handshake is accepted, the connection ends without a close frame.
void FakeRealtimeConnection::close(quint16 code)
{
    if (!m_socket)
        return;
    if (m_open)
        m_socket->write(WebSocketWire::closeFrame(code));
    m_open = false;
    m_socket->disconnectFromHost();
}

void FakeRealtimeConnection::drop()
{
    m_open = false;
    // abort() discards unsent data, whereas the disconnectFromHost() in close() lets it go out
    // first.
    if (m_socket)
        m_socket->abort();
}

FakeRealtimeService::FakeRealtimeService(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeRealtimeService::accept);
    // Port 0 lets the system choose a free port, which url() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakeRealtimeService::~FakeRealtimeService()
{
    for (FakeRealtimeConnection *connection : std::as_const(m_connections))
        connection->drop();
}

QUrl FakeRealtimeService::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(port()));
}

void FakeRealtimeService::setAnswerPings(bool answer)
{
    m_answerPings = answer;
    for (FakeRealtimeConnection *connection : std::as_const(m_connections))
        connection->setAnswerPings(answer);
}

void FakeRealtimeService::accept()
{
    // Connections are never removed from the list, so an index stays valid after its connection
    // has ended, and waitForConnections() counts ended ones too.
    while (QTcpSocket *socket = m_server.nextPendingConnection())
        m_connections.append(new FakeRealtimeConnection(this, socket, int(m_connections.size())));
}

void FakeRealtimeService::onMessage(FakeRealtimeConnection *connection, const QJsonObject &message)
{
    // The automatic answers read their flags after the hook, so a hook can switch one off for this
    // very message or send something ahead of it.
    if (m_hook)
        m_hook(connection, message);
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("connection.auth") && m_autoAuthenticate)
        connection->sendAuthenticated();
    else if (type == QLatin1String("stream.subscribe") && m_autoSubscribe)
        connection->sendSubscribed();
}

bool FakeRealtimeService::waitForConnections(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return connectionCount() >= count; }, timeoutMs);
}

bool FakeRealtimeService::waitForMessages(int index, const QString &type, int count, int timeoutMs)
{
    return QTest::qWaitFor([&] {
        // Null until that connection is accepted, so this waits for the connection as well as for
        // its messages.
        const FakeRealtimeConnection *c = connection(index);
        return c && c->messages(type).size() >= count;
    }, timeoutMs);
}

// With the clock at 0 and offsetMs 1500 the result is 1970-01-01T00:00:01.500Z.
QString FakeRealtimeService::serverTime(qint64 offsetMs)
{
    return QDateTime::fromMSecsSinceEpoch(Clock::current().nowMs() + offsetMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

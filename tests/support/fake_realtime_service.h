#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

// One frame a client sent.
struct RealtimeFrame {
    enum Kind { text, binary, ping, pong, close };
    Kind kind = text;
    QByteArray data;
    int closeCode = -1; // close frames only; -1 without a code

    QJsonObject json() const;
    QString type() const; // "type" of a text frame's JSON object
};

class FakeRealtimeService;

// The server's end of one client connection.
class FakeRealtimeConnection : public QObject {
    Q_OBJECT
public:
    int index() const { return m_index; }
    bool isOpen() const { return m_open && m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }
    bool isGone() const { return !m_socket || m_socket->state() == QAbstractSocket::UnconnectedState; }
    QByteArray path() const { return m_path; }
    QByteArray header(const QByteArray &lowerCaseName) const;
    const QList<std::pair<QByteArray, QByteArray>> &headers() const { return m_headers; }

    // Every frame the client sent, in order.
    const QList<RealtimeFrame> &frames() const { return m_frames; }
    // The text frames' JSON objects, all or those of one "type".
    QList<QJsonObject> messages(const QString &type = {}) const;
    int closeCodeReceived() const; // the client's close frame's code, or -1

    void sendJson(const QJsonObject &message);
    void sendText(const QByteArray &text);
    void sendBinary(const QByteArray &data);
    // A text frame that announces announcedBytes and then keeps sending filler, up to that
    // size, as fast as the client reads it; bytesSent() counts what went out.
    void sendHugeText(qint64 announcedBytes);
    qint64 bytesSent() const { return m_bytesSent; }
    // An ordered event stamped with the present time.
    void sendEvent(const QString &streamId, qint64 sequence, const QJsonObject &payload = {},
                   const QString &type = QStringLiteral("game.state"));
    void sendSnapshot(const QString &streamId, qint64 baseSequence, const QJsonObject &payload);
    void sendAuthenticated();
    void sendSubscribed();

    void close(quint16 code = 1000); // a close frame, then the end of the connection
    void drop();                     // the end of the connection without a close frame
    void setAnswerPings(bool answer) { m_answerPings = answer; }
    void releaseHandshake(); // answers a stalled handshake

Q_SIGNALS:
    void frameReceived(const RealtimeFrame &frame);

private:
    friend class FakeRealtimeService;
    FakeRealtimeConnection(FakeRealtimeService *service, QTcpSocket *socket, int index);
    void readAvailable();
    void handleFrame(int opcode, const QByteArray &payload);
    void write(int opcode, const QByteArray &payload);
    void pumpHugeText();

    FakeRealtimeService *m_service;
    QPointer<QTcpSocket> m_socket;
    int m_index;
    QByteArray m_buffer;
    bool m_handshakeRead = false;
    bool m_open = false;
    bool m_stalled = false;
    bool m_answerPings = true;
    QByteArray m_path;
    QByteArray m_key;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    QList<RealtimeFrame> m_frames;
    qint64 m_hugeLeft = 0;
    qint64 m_bytesSent = 0;
};

// A scriptable WebSocket server on 127.0.0.1 with an ephemeral port, written on plain TCP so that
// a test can make it refuse, stall, drop, close, stop answering pings, go silent (automatic
// answers off) and send a huge frame. By default it answers
// "connection.auth" with "connection.authenticated" and every "stream.subscribe" with
// "stream.subscribed". Records every frame of every connection.
class FakeRealtimeService : public QObject {
    Q_OBJECT
public:
    enum class Handshake { accept, refuse, stall };
    using MessageHook = std::function<void(FakeRealtimeConnection *, const QJsonObject &)>;

    explicit FakeRealtimeService(QObject *parent = nullptr);
    ~FakeRealtimeService() override;

    quint16 port() const { return m_server.serverPort(); }
    QUrl url() const; // ws://127.0.0.1:<port>/v1/realtime

    // For connections made from now on.
    void setHandshake(Handshake mode) { m_handshake = mode; }
    // For every connection, present and later.
    void setAnswerPings(bool answer);
    void setAutoAuthenticate(bool on) { m_autoAuthenticate = on; }
    void setAutoSubscribe(bool on) { m_autoSubscribe = on; }
    // Runs for each client message after it is recorded and before the automatic answers.
    void setMessageHook(MessageHook hook) { m_hook = std::move(hook); }

    int connectionCount() const { return int(m_connections.size()); }
    FakeRealtimeConnection *connection(int index) const { return m_connections.value(index); }
    FakeRealtimeConnection *last() const { return m_connections.isEmpty() ? nullptr : m_connections.last(); }
    // Spin the event loop until the condition holds (or timeoutMs passed).
    bool waitForConnections(int count, int timeoutMs = 5000);
    bool waitForMessages(int connection, const QString &type, int count, int timeoutMs = 5000);

    // The present time of Clock::current() plus offsetMs, as the server writes it.
    static QString serverTime(qint64 offsetMs = 0);

private:
    friend class FakeRealtimeConnection;
    void accept();
    void onMessage(FakeRealtimeConnection *connection, const QJsonObject &message);

    QTcpServer m_server;
    QList<FakeRealtimeConnection *> m_connections;
    Handshake m_handshake = Handshake::accept;
    bool m_answerPings = true;
    bool m_autoAuthenticate = true;
    bool m_autoSubscribe = true;
    MessageHook m_hook;
};

// Feeds in-order events through a loopback WebSocket and prints the rate through RealtimeManager
// (parse, cursor, delivery, acknowledgement) against its floor in the same run: a bare QWebSocket
// that receives each message and sends one fixed text back.
// Run by hand: ./bench_realtime [events]

#include "core/realtime/memory_realtime_cursor_store.h"
#include "core/realtime/realtime_manager.h"

#include "websocket_wire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray eventBlob(int count)
{
    QByteArray out;
    out.reserve(qsizetype(count) * 200);
    for (int i = 1; i <= count; ++i) {
        const QByteArray json = R"({"type":"game.state","streamId":"player:t-1042","sequence":)" + QByteArray::number(i)
            + R"(,"payload":{"phase":"QUESTION","questionIndex":)" + QByteArray::number(i % 20)
            + R"(,"remainingMs":)" + QByteArray::number(15000 - i % 15000)
            + R"(,"answered":37},"serverTime":"2026-01-01T10:00:00.123456Z"})";
        WebSocketWire::appendFrame(out, WebSocketWire::text, json);
    }
    return out;
}

// The server side, on its own thread so that its work is not counted against the client.
// "/raw" gets the events right after the handshake; any other path gets the protocol's answers
// to the first two client messages (credentials, subscription) and then the events. Everything
// else the client sends (the acknowledgements) is read and thrown away.
class BlobServer : public QObject {
public:
    explicit BlobServer(QByteArray blob) : m_blob(std::move(blob))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        auto state = std::make_shared<int>(-1); // -1: handshake; n >= 0: client messages seen
        auto raw = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, state, raw] {
            if (*state >= 2) {
                socket->readAll();
                return;
            }
            *buffer += socket->readAll();
            if (*state < 0) {
                const auto handshake = WebSocketWire::takeHandshake(*buffer);
                if (!handshake)
                    return;
                socket->write(WebSocketWire::acceptResponse(handshake->header("sec-websocket-key")));
                *state = 0;
                if (handshake->path == "/raw") {
                    *state = 2;
                    socket->write(m_blob);
                    return;
                }
            }
            while (*state < 2) {
                const auto frame = WebSocketWire::takeFrame(*buffer);
                if (!frame)
                    return;
                if (frame->opcode != WebSocketWire::text)
                    continue;
                if (++*state == 1) {
                    socket->write(WebSocketWire::frame(WebSocketWire::text, R"({"type":"connection.authenticated"})"));
                } else {
                    socket->write(WebSocketWire::frame(WebSocketWire::text, R"({"type":"stream.subscribed"})"));
                    socket->write(m_blob);
                }
            }
        });
    }

    QTcpServer m_server;
    QByteArray m_blob;
};

// echo: one fixed text frame goes back per message, the floor of any path that acknowledges.
double rawRun(quint16 port, int count, bool echo)
{
    QWebSocket socket;
    QEventLoop loop;
    QElapsedTimer timer;
    int received = 0;
    qint64 bytes = 0;
    QObject::connect(&socket, &QWebSocket::connected, [&] { timer.start(); });
    const QString ack = QStringLiteral(R"({"protocolVersion":1,"type":"stream.ack","requestId":"1767261600123456-123456",)"
                                       R"("payload":{"streamId":"player:t-1042","sequence":12345}})");
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &message) {
        bytes += message.size();
        if (echo)
            socket.sendTextMessage(ack);
        if (++received == count)
            loop.quit();
    });
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/raw").arg(port)));
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    socket.close();
    return count / seconds;
}

// readPayload: the listener also decodes every payload, as a spectator screen does.
double managerRun(quint16 port, int count, bool readPayload)
{
    RealtimeManager manager(QStringLiteral("player:t-1042"), std::make_shared<MemoryRealtimeCursorStore>(),
                            []() -> QCoro::Task<QString> { co_return QStringLiteral("bench-token"); },
                            QUrl(QStringLiteral("ws://127.0.0.1:%1/full").arg(port)));
    QEventLoop loop;
    QElapsedTimer timer;
    int received = 0;
    qint64 lastSequence = 0;
    bool ordered = true;
    QObject::connect(&manager, &RealtimeManager::phaseChanged, [&] {
        if (manager.phase() == RealtimePhase::live && !timer.isValid())
            timer.start();
    });
    qsizetype fields = 0;
    QObject::connect(&manager, &RealtimeManager::events, [&](const RealtimeEvent &event) {
        if (readPayload)
            fields += event.payload().size();
        ordered = ordered && event.sequence() == lastSequence + 1;
        lastSequence = event.sequence();
        if (++received == count)
            loop.quit();
    });
    auto started = manager.start({QStringLiteral("player:t-1042")});
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    manager.stop();
    if (!ordered || (readPayload && fields != qsizetype(count) * 4))
        std::fprintf(stderr, "events arrived out of order or incomplete\n");
    return count / seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100'000;

    QThread serverThread;
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    serverThread.start();
    BlobServer *server = nullptr;
    QMetaObject::invokeMethod(
        &serverContext, [&] { server = new BlobServer(eventBlob(count)); },
        Qt::BlockingQueuedConnection);
    const quint16 port = server->port();

    std::printf("%d in-order events per run, loopback WebSocket\n", count);
    // The runs interleave, so that a change of the machine's load falls on all of them; each
    // round's ratio to its own floor (receive plus one send per message) is the figure.
    constexpr int rounds = 7;
    constexpr double target = 0.5;
    std::vector<double> raws, echoes, fulls, decodeds, fullRatios, decodedRatios;
    for (int round = 1; round <= rounds; ++round) {
        const double raw = rawRun(port, count, false);
        const double echo = rawRun(port, count, true);
        const double full = managerRun(port, count, false);
        const double decoded = managerRun(port, count, true);
        raws.push_back(raw);
        echoes.push_back(echo);
        fulls.push_back(full);
        decodeds.push_back(decoded);
        fullRatios.push_back(full / echo);
        decodedRatios.push_back(decoded / echo);
        std::printf("round %d: receive %9.0f/s   receive + one send each %9.0f/s   RealtimeManager %9.0f/s (%.2f of the "
                    "floor)   with payload decoded %9.0f/s (%.2f)\n",
                    round, raw, echo, full, full / echo, decoded, decoded / echo);
    }
    std::printf("median:  receive %9.0f/s   receive + one send each %9.0f/s   RealtimeManager %9.0f/s   with payload "
                "decoded %9.0f/s\n",
                median(raws), median(echoes), median(fulls), median(decodeds));
    std::printf("full path / receive-plus-send floor: %.2f (median of the rounds; target at least %.2f); with the "
                "payload decoded %.2f\n",
                median(fullRatios), target, median(decodedRatios));

    QMetaObject::invokeMethod(
        &serverContext, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}

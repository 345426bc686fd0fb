#pragma once

#include "core/realtime/realtime_transport.h"

#include <QByteArray>
#include <QPointer>
#include <QStringEncoder>

#include <memory>

class ClockTimer;
class QWebSocket;

// The WebSocket connection: text frames of JSON, no subprotocol, no extra headers. A ping goes
// out every 8 s; a peer that has not answered the last ping by the next one is closed with
// 1001 and reported as closed. A message larger than 1 MiB closes the connection; an upgrade
// that gets no answer within 15 s fails with RealtimeTimeoutError (QWebSocket has no handshake
// time-out of its own). One object serves one connection attempt.
class IoRealtimeTransport final : public RealtimeTransport {
    Q_OBJECT
public:
    static constexpr qint64 keepAliveIntervalMs = 8000;
    static constexpr qint64 handshakeTimeoutMs = 15000;
    static constexpr qint64 maxMessageBytes = 1024 * 1024;
    static constexpr qsizetype keptBufferBytes = 64 * 1024;

    explicit IoRealtimeTransport(QObject *parent = nullptr);
    ~IoRealtimeTransport() override;

    QCoro::Task<void> connectTo(QUrl uri) override;
    void send(const QString &json) override;
    // Open: a close frame with 1001 and no reason. Still opening: the attempt is abandoned.
    void close() override;

Q_SIGNALS:
    void opened(); // the pending connectTo may look at the state again

private:
    enum class State { idle, connecting, open, closed };

    void handleText(const QString &text);
    void handleEnd(const QString &error);
    void keepAlive();
    void fail(const QString &error);

    QWebSocket *m_socket = nullptr;
    State m_state = State::idle;
    QString m_error;
    bool m_awaitingPong = false;
    bool m_failed = false;
    bool m_timedOut = false;
    std::unique_ptr<ClockTimer> m_keepAlive;
    std::unique_ptr<ClockTimer> m_handshakeTimer;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    QByteArray m_utf8;
};

#pragma once

#include "fake_service.h"

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QUrl>

#include <deque>
#include <memory>

// One request exactly as it came off the socket.
struct RawRequest {
    QByteArray head; // the request line and the header lines, each with its CRLF, and the blank line
    QByteArray body;

    QByteArray requestLine() const { return head.left(head.indexOf("\r\n")); }
    QByteArray method() const { return requestLine().split(' ').value(0); }
    QByteArray target() const { return requestLine().split(' ').value(1); } // as sent, encoding kept
    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
    bool hasHeader(const QByteArray &name) const;
    QByteArray bytes() const { return head + body; }
};

// An HTTP server on plain TCP (127.0.0.1, ephemeral port) for tests that must see the request
// bytes as the client wrote them, which an HTTP server library tidies away. Each request gets
// the next queued answer, or else the standing one (200 "{}"); answers can carry every fault of
// FakeResponse. Keeps connections open between requests.
class RawHttpServer : public QObject {
    Q_OBJECT
public:
    explicit RawHttpServer(QObject *parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    QUrl baseUrl() const; // http://127.0.0.1:<port>

    void enqueue(const FakeResponse &response) { m_queued.push_back(response); }
    void setAnswer(const FakeResponse &response) { m_standing = response; }

    const QList<RawRequest> &requests() const { return m_requests; }
    // Body bytes written so far, over all answers.
    qint64 bodyBytesSent() const { return *m_sent; }

    // Held answers (FakeResponse::hold) go out on release.
    bool release(const FakeResponse &response);

private:
    void accept();
    void readFrom(QTcpSocket *socket);

    QTcpServer m_server;
    QList<RawRequest> m_requests;
    std::deque<FakeResponse> m_queued;
    FakeResponse m_standing = FakeResponse::json(200, "{}");
    std::deque<QPointer<QTcpSocket>> m_held;
    std::shared_ptr<qint64> m_sent = std::make_shared<qint64>(0);
};

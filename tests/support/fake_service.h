#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

#include <deque>
#include <functional>
#include <utility>

using FakeHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct RecordedRequest {
    QByteArray method;
    QString path;  // as sent, percent-encoding kept
    QString query; // raw, without "?"; empty when none
    FakeHeaders headers;
    QByteArray body;

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // "path?query" as sent
    QString target() const { return query.isEmpty() ? path : path + u'?' + query; }
};

struct FakeResponse {
    int status = 200;
    FakeHeaders headers;
    QByteArray body;
    int delayMs = 0;    // real time before answering
    bool hold = false;  // kept until release()
    bool drop = false;  // close the connection without an answer

    static FakeResponse json(int status, const QByteArray &body);
    static FakeResponse json(const QByteArray &body) { return json(200, body); }
    static FakeResponse text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
    static FakeResponse held() { FakeResponse r; r.hold = true; return r; }
    static FakeResponse dropped() { FakeResponse r; r.drop = true; return r; }
};

// A real HTTP server on 127.0.0.1 with an ephemeral port, scripted per test. Every request is
// recorded. A route without a script answers 404 {"code":"NOT_FOUND"}.
class FakeService : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const RecordedRequest &)>;

    explicit FakeService(QObject *parent = nullptr);
    ~FakeService() override;

    quint16 port() const { return m_port; }
    QUrl baseUrl() const; // http://127.0.0.1:<port>

    // Answers for one method and path (no query): queued answers go first, one per request,
    // then the standing answer, if any.
    void enqueue(const QByteArray &method, const QString &path, const FakeResponse &response);
    void setAnswer(const QByteArray &method, const QString &path, const FakeResponse &response);
    void setHandler(const QByteArray &method, const QString &path, Handler handler);
    void setFallback(Handler handler);
    void clearScripts();

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    // Spins the event loop until at least count requests arrived (or timeoutMs passed).
    bool waitForRequests(int count, int timeoutMs = 5000);

    int heldCount() const { return int(m_held.size()); }
    // Answers the oldest held request.
    bool release(const FakeResponse &response);

Q_SIGNALS:
    void requestReceived(const RecordedRequest &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void respond(QTcpSocket *socket, const FakeResponse &response);
    static QString key(const QByteArray &method, const QString &path);

    quint16 m_port = 0;
    QList<RecordedRequest> m_requests;
    QHash<QString, std::deque<FakeResponse>> m_queued;
    QHash<QString, FakeResponse> m_standing;
    QHash<QString, Handler> m_handlers;
    Handler m_fallback;
    std::deque<QPointer<QTcpSocket>> m_held;
};

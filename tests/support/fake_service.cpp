/*
 * Runs an HTTP server that records each request it handles and answers from scripts the test has
 * set. Scripts are stored under a key made of method and path; handleRequest() looks them up, then
 * answers at once, after a delay, or puts the socket in a queue until release(). All answers leave
 * through respond(), which hands them to FakeAnswer and its shared byte counter. The test and the
 * server share one event loop, so waiting for requests means spinning that loop.
 */
#include "fake_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHttpServerRequest>
#include <QTimer>

// Needed beside header(), which gives an empty value both for an absent header and for an empty
// one.
bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

FakeResponse FakeResponse::json(int status, const QByteArray &body)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    return r;
}

FakeResponse FakeResponse::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.headers = {{"Content-Type", contentType}};
    return r;
}

FakeService::FakeService(QObject *parent) : QAbstractHttpServer(parent)
{
    // Port 0 lets the system choose a free port; listen() returns the chosen one, or 0 when it
    // failed.
    m_port = listen(QHostAddress::LocalHost, 0);
}

FakeService::~FakeService() = default;

QUrl FakeService::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

// Joins both into one string, so "get" and "/x" give "GET /x". The path must be spelt as the
// client sends it, percent-encoding included.
QString FakeService::key(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + u' ' + path;
}

void FakeService::enqueue(const QByteArray &method, const QString &path, const FakeResponse &response)
{
    m_queued[key(method, path)].push_back(response);
}

void FakeService::setAnswer(const QByteArray &method, const QString &path, const FakeResponse &response)
{
    m_standing.insert(key(method, path), response);
}

void FakeService::setHandler(const QByteArray &method, const QString &path, Handler handler)
{
    m_handlers.insert(key(method, path), std::move(handler));
}

void FakeService::setFallback(Handler handler) { m_fallback = std::move(handler); }

// Recorded requests and held sockets are kept; only the choice of later answers changes.
void FakeService::clearScripts()
{
    m_queued.clear();
    m_standing.clear();
    m_handlers.clear();
    m_fallback = nullptr;
}

QList<RecordedRequest> FakeService::requestsTo(const QString &path) const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : m_requests)
        if (r.path == path)
            out << r;
    return out;
}

// Counts the requests recorded since the last clearRequests(), not those that arrive during the
// wait.
bool FakeService::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checked again rather than reporting the timeout, since the last pass may have brought the
    // missing request.
    return m_requests.size() >= count;
}

namespace {
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return "UNKNOWN";
    }
}

} // namespace

bool FakeService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.url().query(QUrl::FullyEncoded);
    for (const auto &pair : request.headers())
        recorded.headers.append({pair.first, pair.second});
    recorded.body = request.body();
    // Recorded before an answer is chosen, so a handler already finds the request in requests().
    m_requests.append(recorded);

    const QString k = key(recorded.method, recorded.path);
    FakeResponse response = FakeResponse::json(404, R"({"code":"NOT_FOUND"})");
    // The order is queued answer, handler, standing answer, fallback, then the 404 above. A
    // used-up queue stays in the hash as an empty entry, hence the check before front().
    if (auto it = m_queued.find(k); it != m_queued.end() && !it->empty()) {
        response = it->front();
        it->pop_front();
    } else if (auto handler = m_handlers.constFind(k); handler != m_handlers.constEnd()) {
        response = (*handler)(recorded);
    } else if (auto standing = m_standing.constFind(k); standing != m_standing.constEnd()) {
        response = *standing;
    } else if (m_fallback) {
        response = m_fallback(recorded);
    }
    // The answer is already chosen here, so a slot that adds a script affects later requests only.
    Q_EMIT requestReceived(recorded);

    // A hold wins over a delay. The rest of the held response is not used, because release()
    // brings its own.
    if (response.hold) {
        m_held.push_back(socket);
    } else if (response.delayMs > 0) {
        // The client may disconnect during the delay and its socket be deleted; the guard is then
        // null and nothing is written.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(response.delayMs, this, [this, guard, response] {
            if (guard)
                respond(guard, response);
        });
    } else {
        respond(socket, response);
    }
    return true;
}

void FakeService::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    respond(socket, FakeResponse::json(404, R"({"code":"NOT_FOUND"})"));
}

// Sockets that vanished while held are skipped, so one call answers the oldest one still there.
// False means none was left.
bool FakeService::release(const FakeResponse &response)
{
    while (!m_held.empty()) {
        QPointer<QTcpSocket> socket = m_held.front();
        m_held.pop_front();
        if (socket) {
            respond(socket, response);
            return true;
        }
    }
    return false;
}

void FakeService::respond(QTcpSocket *socket, const FakeResponse &response)
{
    FakeAnswer::write(socket, response, m_sent);
}

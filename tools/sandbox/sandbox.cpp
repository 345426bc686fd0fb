/*
 * Turns HTTP requests into calls of registered handlers and writes their answers to the socket by
 * hand. Areas add their installers to a process-wide list during static initialization; installAll
 * then runs them, and each one fills the route table through on(). For a request, handleRequest
 * copies the data into a SandboxRequest, tries the routes in order and sends the first match's
 * response. The table has to be filled before requests arrive, since anything unmatched is
 * answered with 404.
 */
#include "sandbox.h"

#include <QTextStream>

namespace {
// Holds the name pointer without copying the text, so it must point to something that lives as
// long as the program, such as the string literal made by SANDBOX_ROUTES.
struct InstallerEntry {
    const char *name;
    Sandbox::Installer installer;
};
// A function-local static is built on first use. Installers are added from static initializers in
// several source files, whose relative order isn't defined, so a plain global might be used before
// its construction.
QList<InstallerEntry> &installers()
{
    static QList<InstallerEntry> list;
    return list;
}

// Routes compare against these exact upper-case names, so on() must be given the same spelling.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    default: return "OTHER";
    }
}
} // namespace

// Header names ignore case, as HTTP requires. The first of several equal headers wins, and a
// missing one looks the same as an empty one.
QByteArray SandboxRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QString SandboxRequest::bearer() const
{
    const QByteArray value = header("authorization");
    // The scheme is compared with its case and one space; the 7 below is the length of this
    // prefix. Another scheme counts as no token.
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(value.mid(7));
}

SandboxResponse SandboxResponse::json(const QJsonObject &object, int status)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

SandboxResponse SandboxResponse::json(const QJsonArray &array, int status)
{
    return {status, QJsonDocument(array).toJson(QJsonDocument::Compact)};
}

SandboxResponse SandboxResponse::error(int status, const QString &code, const QString &message)
{
    // The message key is left out when there is no text, so clients have to rely on "code".
    QJsonObject object{{QStringLiteral("code"), code}};
    if (!message.isEmpty())
        object.insert(QStringLiteral("message"), message);
    return json(object, status);
}

// Clears the content type too, which makes write() drop that header.
SandboxResponse SandboxResponse::empty(int status) { return {status, {}, {}}; }

Sandbox::Sandbox(QObject *parent) : QAbstractHttpServer(parent) {}

void Sandbox::on(const QByteArray &method, const QString &pathPattern, Handler handler)
{
    // Anchoring makes the pattern cover the whole path: "/v1/player/history" doesn't also catch
    // "/v1/player/history/r-winter-cup".
    m_routes.append({method, QRegularExpression(QRegularExpression::anchoredPattern(pathPattern)), std::move(handler)});
}

void Sandbox::log(const QString &line) const
{
    QTextStream(stdout) << "[sandbox] " << line << Qt::endl;
}

int Sandbox::addInstaller(const char *name, Installer installer)
{
    installers().append({name, installer});
    // The value matters little; a result is needed so the macro can make this call from a
    // variable's initializer.
    return int(installers().size());
}

void Sandbox::installAll()
{
    auto list = installers();
    // Sorting by name makes the route order independent of how the program was linked. It decides
    // between areas whose routes overlap: the one with the smaller name registers first and so
    // answers.
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return qstrcmp(a.name, b.name) < 0; });
    for (const InstallerEntry &entry : list)
        entry.installer(*this);
}

bool Sandbox::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // A WebSocket upgrade is taken (true, nothing written) only at the realtime endpoint; the
    // server then hands the socket to the realtime area.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return request.url().path() == QLatin1String("/v1/realtime");
    SandboxRequest in;
    in.method = methodName(request.method());
    in.path = request.url().path();
    in.query = QUrlQuery(request.url());
    for (const auto &pair : request.headers())
        in.headers.append({pair.first, pair.second});
    in.body = request.body();

    for (const Route &route : m_routes) {
        if (route.method != in.method)
            continue;
        const QRegularExpressionMatch match = route.pattern.match(in.path);
        if (!match.hasMatch())
            continue;
        // Entry 0 is the whole match; dropping it makes captures.value(0) the first group.
        in.captures = match.capturedTexts().mid(1);
        const SandboxResponse response = route.handler(in);
        log(QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(in.method), in.path).arg(response.status));
        write(socket, response);
        return true;
    }
    // A request without a route is answered here and still counts as handled, so missingHandler
    // isn't called for it.
    log(QStringLiteral("%1 %2 -> 404 (no route)").arg(QString::fromLatin1(in.method), in.path));
    write(socket, SandboxResponse::error(404, QStringLiteral("NOT_FOUND")));
    return true;
}

// Reached when handleRequest returns false, which it does for a WebSocket upgrade on any path but
// the realtime one.
void Sandbox::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    write(socket, SandboxResponse::error(404, QStringLiteral("NOT_FOUND")));
}

void Sandbox::write(QTcpSocket *socket, const SandboxResponse &response)
{
    // The reason phrase is fixed because clients go by the number.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Sandbox\r\n";
    if (!response.contentType.isEmpty())
        out += "Content-Type: " + response.contentType + "\r\n";
    // Counts bytes, not characters, so Cyrillic text in UTF-8 gets the right length. The blank
    // line that ends the headers is part of this string.
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    out += response.body;
    socket->write(out);
}

/*
 * Declares the small HTTP server on which the sandbox areas build. An area writes its routes in a
 * SANDBOX_ROUTES body, each handler maps a SandboxRequest to a SandboxResponse, and data that has
 * to last between requests is kept in the state map, in memory for the life of the Sandbox object.
 */
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QVariantMap>

#include <functional>
#include <memory>

struct SandboxRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    // A list, so repeated headers and their order are kept.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QStringList captures; // regular-expression groups of the route

    QByteArray header(const QByteArray &name) const;
    // A body that is malformed or holds an array gives an empty object, so handlers see missing
    // values and no error.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QString bearer() const; // the token after "Bearer ", or empty
};

// Two values are enough to build one, status and body; the content type then stays JSON.
struct SandboxResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";

    static SandboxResponse json(const QJsonObject &object, int status = 200);
    static SandboxResponse json(const QJsonArray &array, int status = 200);
    static SandboxResponse error(int status, const QString &code, const QString &message = {});
    static SandboxResponse empty(int status = 204);
};

// Routes are matched in registration order against "METHOD /path"; unmatched requests get 404.
class Sandbox : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<SandboxResponse(const SandboxRequest &)>;
    using Installer = void (*)(Sandbox &);

    explicit Sandbox(QObject *parent = nullptr);

    // The pattern has to match the entire path, without the query, and its groups become the
    // request's captures.
    void on(const QByteArray &method, const QString &pathPattern, Handler handler);
    // Shared sample state between areas (accounts, sessions): a plain map each area reads.
    QVariantMap &state() { return m_state; }
    void log(const QString &line) const;

    // Registers an area's routes at start-up; used through SANDBOX_ROUTES below.
    static int addInstaller(const char *name, Installer installer);
    void installAll();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // The expression is built once at registration and reused for each request.
    struct Route {
        QByteArray method;
        QRegularExpression pattern;
        Handler handler;
    };
    void write(QTcpSocket *socket, const SandboxResponse &response);

    QList<Route> m_routes;
    QVariantMap m_state;
};

// Declares the function, registers it through the initializer of a static variable, and then opens
// its definition, so the body follows directly in braces. Registration happens before any Sandbox
// exists; the body runs later, from installAll. The name is both the sorting key and part of the
// variable's name, so it must be a valid identifier.
#define SANDBOX_ROUTES(name, function) \
    static void function(Sandbox &); \
    [[maybe_unused]] static const int sandboxInstaller_##name = Sandbox::addInstaller(#name, function); \
    static void function(Sandbox &sandbox)

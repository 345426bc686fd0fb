/*
 * Wraps one HTTP request in diagnostics: the headers are checked and completed, one event is
 * logged, the wrapped client runs, and a second event tells how it ended. A thrown error is logged
 * and passed on to the caller. An HTTP error status is not an exception here: it is logged as a
 * response and returned like a success.
 */
#include "core/network/qa_http_client.h"

#include "core/diagnostics/exception_type.h"
#include "core/diagnostics/qa_diagnostics.h"

#include <QElapsedTimer>

#include <typeinfo>

QaHttpClient::QaHttpClient(std::shared_ptr<PlainHttpClient> inner) : m_inner(std::move(inner)) {}

QCoro::Task<HttpResponse> QaHttpClient::send(HttpRequest request)
{
    HttpHeaderValue::check(request.headers); // refused before anything is logged or sent
    // A version header set by the caller is kept; appending without this test would send it twice.
    if (!request.hasHeader("x-player-version"))
        request.headers.append({QByteArray("x-player-version"), QByteArray(clientVersion)});

    // Both texts are taken now because the request is moved into the inner client below, and the
    // closing event still needs them.
    const QString method = QString::fromLatin1(request.method);
    const QString route = QaDiagnostics::route(request.url);
    QElapsedTimer stopwatch;
    stopwatch.start();
    QaDiagnostics::event(QStringLiteral("rest.request"),
                         {{QStringLiteral("method"), method}, {QStringLiteral("route"), route}});

    // Keep the wrapped client alive for the whole call, even if this object goes away.
    std::shared_ptr<PlainHttpClient> inner = m_inner;
    HttpResponse response;
    try {
        response = co_await inner->send(std::move(request));
    } catch (const HttpTransportError &error) {
        QaDiagnostics::event(QStringLiteral("rest.transport_error"),
                             {{QStringLiteral("method"), method},
                              {QStringLiteral("route"), route},
                              {QStringLiteral("errorType"), error.typeName()},
                              {QStringLiteral("durationMs"), stopwatch.elapsed()}});
        // A bare throw keeps the original exception and its dynamic type for the caller.
        throw;
    } catch (const std::exception &error) {
        // Other standard exceptions are named by typeid of the reference, which gives the thrown
        // type rather than std::exception.
        QaDiagnostics::event(QStringLiteral("rest.transport_error"),
                             {{QStringLiteral("method"), method},
                              {QStringLiteral("route"), route},
                              {QStringLiteral("errorType"), ExceptionType::name(typeid(error))},
                              {QStringLiteral("durationMs"), stopwatch.elapsed()}});
        throw;
    }

    // 204 and 304 both land here and their body is not examined; 404 or 503 goes on to look for an
    // error code.
    if (response.status < 400) {
        QaDiagnostics::event(QStringLiteral("rest.response"),
                             {{QStringLiteral("method"), method},
                              {QStringLiteral("route"), route},
                              {QStringLiteral("status"), response.status},
                              {QStringLiteral("durationMs"), stopwatch.elapsed()}});
    } else {
        const std::optional<QString> code = QaDiagnostics::errorCode(response.body);
        QaDiagnostics::event(QStringLiteral("rest.response"),
                             {{QStringLiteral("method"), method},
                              {QStringLiteral("route"), route},
                              {QStringLiteral("status"), response.status},
                              {QStringLiteral("errorCode"), code ? QJsonValue(*code) : QJsonValue(QJsonValue::Null)},
                              {QStringLiteral("durationMs"), stopwatch.elapsed()}});
    }
    co_return response;
}

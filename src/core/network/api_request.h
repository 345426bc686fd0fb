#pragma once

#include "core/network/http_types.h"

// Requests of the API clients: a read carries only the bearer (no content type), a command also
// its JSON body, a bare command neither body nor content type. An empty token sends no bearer (a
// call made without a session). QaHttpClient adds the client version header to each.
namespace ApiRequest {

inline void authorize(HttpRequest &request, const QString &accessToken)
{
    if (!accessToken.isEmpty())
        request.setHeader("authorization", "Bearer " + accessToken.toUtf8());
}

inline HttpRequest read(const QUrl &url, const QString &accessToken)
{
    HttpRequest request = HttpRequest::get(url);
    authorize(request, accessToken);
    return request;
}

inline HttpRequest command(const QByteArray &method, const QUrl &url, const QString &accessToken, QByteArray body)
{
    HttpRequest request = HttpRequest::withJson(method, url, std::move(body));
    authorize(request, accessToken);
    return request;
}

inline HttpRequest bare(const QByteArray &method, const QUrl &url, const QString &accessToken)
{
    HttpRequest request = HttpRequest::get(url);
    request.method = method;
    authorize(request, accessToken);
    return request;
}

} // namespace ApiRequest

#pragma once

#include "core/network/http_types.h"

// Requests of the API clients: a read carries only the bearer (no content-type), a command also
// its JSON body.
namespace ApiRequest {

inline HttpRequest read(const QUrl &url, const QString &accessToken)
{
    HttpRequest request = HttpRequest::get(url);
    request.setHeader("authorization", "Bearer " + accessToken.toUtf8());
    return request;
}

inline HttpRequest command(const QByteArray &method, const QUrl &url, const QString &accessToken, QByteArray body)
{
    HttpRequest request = HttpRequest::withJson(method, url, std::move(body));
    request.setHeader("authorization", "Bearer " + accessToken.toUtf8());
    return request;
}

} // namespace ApiRequest

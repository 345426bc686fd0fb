#include "core/network/plain_http_client.h"

#include "core/network/network_access.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <QCoro/QCoroNetworkReply>

#include <memory>

QCoro::Task<HttpResponse> PlainHttpClient::send(HttpRequest request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // Plain HTTP/1.1 keeps the wire format predictable for the service and the tests.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkAccessManager &manager = NetworkAccess::manager();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        request.hasBody ? manager.sendCustomRequest(networkRequest, request.method, request.body)
                        : manager.sendCustomRequest(networkRequest, request.method),
        [](QNetworkReply *r) { r->deleteLater(); });

    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw HttpTransportError(reply->error(), reply->errorString());

    HttpResponse response;
    response.status = status.toInt();
    response.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto &pair : reply->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    response.body = reply->readAll();
    response.url = reply->url();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    response.contentLength = length.isValid() ? length.toLongLong() : -1;
    response.redirected = reply->url() != request.url;
    co_return response;
}

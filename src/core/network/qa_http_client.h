#pragma once

#include "core/network/plain_http_client.h"

#include <memory>

// The instrumented client that every API client but practice sends through: adds the client
// version header and writes "rest.request" before and "rest.response" or
// "rest.transport_error" after every request.
class QaHttpClient {
public:
    static constexpr const char *clientVersion = "1.1.20";

    explicit QaHttpClient(std::shared_ptr<PlainHttpClient> inner = std::make_shared<PlainHttpClient>());
    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    std::shared_ptr<PlainHttpClient> m_inner;
};

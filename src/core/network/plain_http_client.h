#pragma once

#include "core/network/http_limits.h"
#include "core/network/http_types.h"

#include <QCoro/QCoroTask>

// Sends one request through the process-wide network manager and reads the whole answer.
// A complete reply with an HTTP status is a response, whatever the status. Everything else
// throws HttpTransportError: no reply, a connection lost after the status line (closed, reset,
// a body shorter than announced), an answer past the limits, a redirect to another origin.
// A request with a control character in a header is refused (UnsafeHeaderError) before
// anything is sent. Body-less POST, PUT, PATCH and DELETE say "Content-Length: 0".
class PlainHttpClient {
public:
    explicit PlainHttpClient(HttpLimits limits = {}) : m_limits(limits) {}
    virtual ~PlainHttpClient() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request);

    const HttpLimits &limits() const { return m_limits; }

private:
    HttpLimits m_limits;
};

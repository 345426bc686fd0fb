#pragma once

#include "core/network/http_types.h"

#include <QCoro/QCoroTask>

// Sends one request through the process-wide network manager and reads the whole answer.
// A reply with an HTTP status is a response, whatever the status; only a reply without one
// throws HttpTransportError. No time-out of its own.
class PlainHttpClient {
public:
    virtual ~PlainHttpClient() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request);
};

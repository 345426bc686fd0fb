#pragma once

#include "core/config/app_config.h"
#include "core/network/qa_http_client.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// The request path every API client shares: the configuration held by value, one QaHttpClient,
// the request URL built from the base the way the area's endpoints need, and the area's status
// check on every answer. A call keeps the client and the check with it, so it ends safely when
// its API object goes first.
class ApiClient {
public:
    // An area's rule for an answer: returns it, or throws the area's failure.
    using Check = std::function<HttpResponse(HttpResponse)>;
    // Resolved: "/v1/a" replaces the base's path. Appended: it follows the base's text.
    enum class Paths { Resolved, Appended };

    ApiClient(AppConfig config, std::shared_ptr<QaHttpClient> client, Paths paths, Check check);

    const AppConfig &config() const { return m_config; }
    QUrl url(const QString &encodedPathAndQuery) const;
    QCoro::Task<HttpResponse> send(HttpRequest request) const;
    // For a call that reads its own failures from the answer.
    QCoro::Task<HttpResponse> sendUnchecked(HttpRequest request) const;

private:
    AppConfig m_config;
    std::shared_ptr<QaHttpClient> m_client;
    Paths m_paths;
    Check m_check;
};

// The check of an area whose every status from 400 on is its one failure, the body not read.
template <typename Failure>
HttpResponse failOnErrorStatus(HttpResponse response)
{
    if (response.status >= 400)
        throw Failure();
    return response;
}

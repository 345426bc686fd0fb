/*
 * Builds request URLs in the area's chosen way and sends requests through the shared client, with
 * or without the area's check on the answer.
 */
#include "core/network/api_client.h"

#include "core/network/api_url.h"

namespace {

// A free coroutine with by-value parameters: its frame owns the client and the check, so nothing
// in it points back to the ApiClient.
QCoro::Task<HttpResponse> exchange(std::shared_ptr<QaHttpClient> client, ApiClient::Check check, HttpRequest request)
{
    HttpResponse response = co_await client->send(std::move(request));
    co_return check ? check(std::move(response)) : response;
}

} // namespace

ApiClient::ApiClient(AppConfig config, std::shared_ptr<QaHttpClient> client, Paths paths, Check check)
    : m_config(std::move(config)), m_client(std::move(client)), m_paths(paths), m_check(std::move(check))
{
}

QUrl ApiClient::url(const QString &encodedPathAndQuery) const
{
    return m_paths == Paths::Resolved ? ApiUrl::resolve(m_config.apiBaseUrl(), encodedPathAndQuery)
                                      : ApiUrl::append(m_config.apiBaseUrl(), encodedPathAndQuery);
}

QCoro::Task<HttpResponse> ApiClient::send(HttpRequest request) const
{
    return exchange(m_client, m_check, std::move(request));
}

QCoro::Task<HttpResponse> ApiClient::sendUnchecked(HttpRequest request) const
{
    // The empty Check tests false in exchange(), so the answer comes back whatever its status.
    return exchange(m_client, {}, std::move(request));
}

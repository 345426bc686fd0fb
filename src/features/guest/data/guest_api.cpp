#include "features/guest/data/guest_api.h"

#include "core/format/json_read.h"
#include "core/format/ordered_json.h"
#include "core/network/api_url.h"
#include "core/network/request_ids.h"
#include "features/guest/data/guest_failure.h"

namespace {

QCoro::Task<QJsonObject> sendForObject(std::shared_ptr<QaHttpClient> client, HttpRequest request)
{
    const HttpResponse response = co_await client->send(std::move(request));
    if (response.status >= 400)
        throw GuestFailure();
    co_return JsonRead::parseObject(response.body);
}

QString tournamentPath(const QString &prefix, const QString &tournamentId, const QString &suffix)
{
    return prefix + ApiUrl::segment(tournamentId) + suffix;
}

} // namespace

GuestApi::GuestApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_config(std::move(config)), m_client(std::move(client))
{
}

QCoro::Task<QJsonObject> GuestApi::post(QString path, std::optional<QString> guestToken, QByteArray body)
{
    HttpRequest request = HttpRequest::withJson("POST", ApiUrl::resolve(m_config.apiBaseUrl(), path), std::move(body));
    if (guestToken)
        request.setHeader("authorization", "Bearer " + guestToken->toUtf8());
    request.setHeader("x-request-id", newTimestampRequestId().toLatin1());
    return sendForObject(m_client, std::move(request));
}

QCoro::Task<QJsonObject> GuestApi::get(QString path, QString guestToken)
{
    HttpRequest request = HttpRequest::get(ApiUrl::resolve(m_config.apiBaseUrl(), path));
    request.setHeader("authorization", "Bearer " + guestToken.toUtf8());
    return sendForObject(m_client, std::move(request));
}

QCoro::Task<QJsonObject> GuestApi::createSession(QString tournamentId, QString nickname)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("tournamentId"), tournamentId).insert(QStringLiteral("nickname"), nickname);
    return post(QStringLiteral("/v1/guest/session"), std::nullopt, body.toJson());
}

QCoro::Task<QJsonObject> GuestApi::recover(QString tournamentId, QString recoverySecret)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("tournamentId"), tournamentId).insert(QStringLiteral("recoverySecret"), recoverySecret);
    return post(QStringLiteral("/v1/guest/session/recover"), std::nullopt, body.toJson());
}

QCoro::Task<QJsonObject> GuestApi::enroll(QString tournamentId, QString guestToken, QString promoCode)
{
    OrderedJsonObject body;
    const QString code = promoCode.trimmed();
    if (!code.isEmpty())
        body.insert(QStringLiteral("promoCode"), code);
    return post(tournamentPath(QStringLiteral("/v1/guest/tournaments/"), tournamentId, QStringLiteral("/enroll")),
                guestToken, body.toJson());
}

QCoro::Task<QJsonObject> GuestApi::lobby(QString tournamentId, QString guestToken)
{
    return get(tournamentPath(QStringLiteral("/v1/player/tournaments/"), tournamentId, QStringLiteral("/lobby")),
               guestToken);
}

QCoro::Task<QJsonObject> GuestApi::result(QString tournamentId, QString guestToken)
{
    return get(tournamentPath(QStringLiteral("/v1/guest/tournaments/"), tournamentId, QStringLiteral("/result")),
               guestToken);
}

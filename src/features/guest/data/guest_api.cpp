/*
 * Builds the guest requests and returns their answers as JSON objects. The public methods put
 * together a path and, where needed, a body, then hand over to post() or get(), which send through
 * the shared ApiClient and decode the answer. Creating and recovering a session pass an empty
 * token, since these calls are what yields one; the others pass the caller's.
 */
#include "features/guest/data/guest_api.h"

#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "core/network/request_ids.h"
#include "features/guest/data/guest_failure.h"

namespace {

QString tournamentPath(const QString &prefix, const QString &tournamentId, const QString &suffix)
{
    // Only the id goes through ApiUrl::segment, being the part that varies; the prefix and suffix
    // are literals that bring their own slashes.
    return prefix + ApiUrl::segment(tournamentId) + suffix;
}

} // namespace

GuestApi::GuestApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_api(std::move(config), std::move(client), ApiClient::Paths::Resolved, failOnErrorStatus<GuestFailure>)
{
}

// The parameters are taken by value because callers such as createSession() are not coroutines:
// they return this task at once, and their locals are gone while it still runs.
QCoro::Task<QJsonObject> GuestApi::post(QString path, QString guestToken, QByteArray body)
{
    HttpRequest request = ApiRequest::command("POST", m_api.url(path), guestToken, std::move(body));
    // Made anew for each call, so two posts of the same body are still separate requests.
    request.setHeader("x-request-id", newTimestampRequestId().toLatin1());
    co_return JsonBody::object(co_await m_api.send(std::move(request)));
}

QCoro::Task<QJsonObject> GuestApi::get(QString path, QString guestToken)
{
    co_return JsonBody::object(co_await m_api.send(ApiRequest::read(m_api.url(path), guestToken)));
}

QCoro::Task<QJsonObject> GuestApi::createSession(QString tournamentId, QString nickname)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("tournamentId"), tournamentId).insert(QStringLiteral("nickname"), nickname);
    return post(QStringLiteral("/v1/guest/session"), QString(), body.toJson());
}

QCoro::Task<QJsonObject> GuestApi::recover(QString tournamentId, QString recoverySecret)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("tournamentId"), tournamentId).insert(QStringLiteral("recoverySecret"), recoverySecret);
    return post(QStringLiteral("/v1/guest/session/recover"), QString(), body.toJson());
}

QCoro::Task<QJsonObject> GuestApi::enroll(QString tournamentId, QString guestToken, QString promoCode)
{
    OrderedJsonObject body;
    // " AB1 " is sent as "AB1"; a code of blanks alone counts as none, and the request still goes
    // out.
    const QString code = promoCode.trimmed();
    if (!code.isEmpty())
        body.insert(QStringLiteral("promoCode"), code);
    return post(tournamentPath(QStringLiteral("/v1/guest/tournaments/"), tournamentId, QStringLiteral("/enroll")),
                guestToken, body.toJson());
}

QCoro::Task<QJsonObject> GuestApi::lobby(QString tournamentId, QString guestToken)
{
    // The lobby is read under the player path, unlike the other calls here, but with the guest's
    // token.
    return get(tournamentPath(QStringLiteral("/v1/player/tournaments/"), tournamentId, QStringLiteral("/lobby")),
               guestToken);
}

QCoro::Task<QJsonObject> GuestApi::result(QString tournamentId, QString guestToken)
{
    return get(tournamentPath(QStringLiteral("/v1/guest/tournaments/"), tournamentId, QStringLiteral("/result")),
               guestToken);
}

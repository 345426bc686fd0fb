/*
 * Turns each sign-in operation into an HTTP request and its answer into tokens or a JSON object.
 * Most calls build an ordered body and hand it to post(), which runs exchange() under the time
 * limit; exchange() decodes the answer and turns a refused status into an AuthFailure. Login,
 * verify and refresh then read the answer as a token record, so an incomplete one is a
 * DecodingError even with a good status. The session list and the revocation bypass exchange() and
 * map failures to fixed codes of their own.
 */
#include "features/auth/data/auth_api.h"

#include "core/format/json_read.h"
#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "core/network/with_timeout.h"

namespace {

// Sent with login and verify, the two calls that open a session on this device.
OrderedJsonObject device(const QString &installId)
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("installId"), installId);
    object.insert(QStringLiteral("platform"), QStringLiteral("macos"));
    object.insert(QStringLiteral("appVersion"), QString::fromLatin1(QaHttpClient::clientVersion));
    return object;
}

// The object's "code" when it is a text, otherwise the client fallback.
QString failureCode(const QJsonObject &object)
{
    return JsonRead::string(object, QStringLiteral("code"), QStringLiteral("AUTH_ERROR"));
}

} // namespace

// Each call reads its own failure from the answer.
AuthApi::AuthApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_api(std::move(config), std::move(client), ApiClient::Paths::Resolved, {})
{
}

// The failure carries both code and status, since invalidatesSession() looks at either: a 401 ends
// the session whatever its code says.
QCoro::Task<QJsonObject> AuthApi::exchange(HttpRequest request, bool onlyExactly200)
{
    const HttpResponse response = co_await m_api.sendUnchecked(std::move(request));
    // Decoded first: a body that is not a JSON object fails the call whatever the status.
    const QJsonObject object = JsonBody::object(response);
    // With onlyExactly200 a 201 is refused as an AuthFailure with status 201; without it the same
    // answer is accepted.
    const bool accepted = onlyExactly200 ? response.status == 200 : response.isSuccess();
    if (!accepted)
        throw AuthFailure(failureCode(object), response.status);
    co_return object;
}

// The time limit covers sending, receiving and decoding together. The parameters are taken by
// value, here and in the public calls, because a coroutine may outlive the caller's temporaries; a
// reference could dangle after the first suspension. Calls made before sign-in leave accessToken
// empty.
QCoro::Task<QJsonObject> AuthApi::post(QString path, QByteArray body, QString accessToken)
{
    co_return co_await withTimeout(
        exchange(ApiRequest::command("POST", m_api.url(path), accessToken, std::move(body)), false), timeoutMs);
}

QCoro::Task<AuthTokens> AuthApi::login(QString identifier, QString password, QString installId)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("operation"), QStringLiteral("login"));
    body.insert(QStringLiteral("identifier"), identifier);
    body.insert(QStringLiteral("password"), password);
    body.insert(QStringLiteral("audience"), QStringLiteral("player"));
    body.insert(QStringLiteral("device"), device(installId));
    const QJsonObject answer = co_await post(QStringLiteral("/v1/auth/login"), body.toJson());
    co_return AuthTokens::fromJson(answer);
}

// Returns the raw answer, because success alone does not settle the outcome: the controller still
// has to read "status" and "challengeId" from it.
QCoro::Task<QJsonObject> AuthApi::registerAccount(QString identifier, QString password)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("operation"), QStringLiteral("register"));
    body.insert(QStringLiteral("identifier"), identifier);
    body.insert(QStringLiteral("password"), password);
    co_return co_await post(QStringLiteral("/v1/auth/register"), body.toJson());
}

// The answer must be a full token record, as for login, so a confirmed code signs the player in
// directly.
QCoro::Task<AuthTokens> AuthApi::verify(QString challengeId, QString code, QString installId)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("operation"), QStringLiteral("verify"));
    body.insert(QStringLiteral("challengeId"), challengeId);
    body.insert(QStringLiteral("code"), code);
    body.insert(QStringLiteral("device"), device(installId));
    const QJsonObject answer = co_await post(QStringLiteral("/v1/auth/verify"), body.toJson());
    co_return AuthTokens::fromJson(answer);
}

// Works without an access token, which may have expired by now. For a repeat with the same refresh
// token the caller should pass the same requestId; SecureSessionStore::refreshRequestId() keeps
// it.
QCoro::Task<AuthTokens> AuthApi::refresh(QString refreshToken, QString requestId)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("operation"), QStringLiteral("refresh"));
    body.insert(QStringLiteral("refreshToken"), refreshToken);
    body.insert(QStringLiteral("requestId"), requestId);
    const QJsonObject answer = co_await post(QStringLiteral("/v1/auth/refresh"), body.toJson());
    co_return AuthTokens::fromJson(answer);
}

// Needs no access token, so it can be called while signed out; the same holds for resetPassword().
QCoro::Task<QJsonObject> AuthApi::recovery(QString identifier)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("operation"), QStringLiteral("recover"));
    body.insert(QStringLiteral("identifier"), identifier);
    co_return co_await post(QStringLiteral("/v1/auth/recovery"), body.toJson());
}

QCoro::Task<QJsonObject> AuthApi::resetPassword(QString challengeId, QString code, QString newPassword)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("challengeId"), challengeId);
    body.insert(QStringLiteral("code"), code);
    body.insert(QStringLiteral("newPassword"), newPassword);
    co_return co_await post(QStringLiteral("/v1/auth/reset-password"), body.toJson());
}

// There is nothing to say beyond the access token, so the body is an empty object.
QCoro::Task<QJsonObject> AuthApi::logout(QString accessToken)
{
    co_return co_await post(QStringLiteral("/v1/auth/logout"), OrderedJsonObject().toJson(), accessToken);
}

// keepCurrent is fixed to true here; callers have no way to choose otherwise.
QCoro::Task<QJsonObject> AuthApi::logoutAll(QString accessToken)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("keepCurrent"), true);
    co_return co_await post(QStringLiteral("/v1/auth/logout-all"), body.toJson(), accessToken);
}

QCoro::Task<QJsonObject> AuthApi::changePassword(QString accessToken, QString currentPassword, QString newPassword)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("currentPassword"), currentPassword);
    body.insert(QStringLiteral("newPassword"), newPassword);
    co_return co_await post(QStringLiteral("/v1/auth/change-password"), body.toJson(), accessToken);
}

// The body is the caller's and is sent unchanged, as in confirmAccessChange(); its keys are not
// checked here.
QCoro::Task<QJsonObject> AuthApi::startAccessChange(QString accessToken, OrderedJsonObject body)
{
    co_return co_await post(QStringLiteral("/v1/auth/access-settings/start"), body.toJson(), accessToken);
}

QCoro::Task<QJsonObject> AuthApi::confirmAccessChange(QString accessToken, OrderedJsonObject body)
{
    co_return co_await post(QStringLiteral("/v1/auth/access-settings/confirm"), body.toJson(), accessToken);
}

// The one call that asks exchange() for exactly 200. It builds a read request and therefore
// repeats the time limit that post() applies for the others.
QCoro::Task<QJsonObject> AuthApi::accessSettings(QString accessToken)
{
    co_return co_await withTimeout(
        exchange(ApiRequest::read(m_api.url(QStringLiteral("/v1/auth/access-settings")), accessToken), true),
        timeoutMs);
}

QCoro::Task<QJsonObject> AuthApi::sessions(QString accessToken)
{
    const HttpResponse response =
        co_await m_api.sendUnchecked(ApiRequest::read(m_api.url(QStringLiteral("/v1/auth/sessions")), accessToken));
    // The status is checked before the body is decoded, the reverse of exchange(), so an error
    // page that is not JSON still gives SESSION_EXPIRED rather than a DecodingError.
    if (response.status != 200)
        throw AuthFailure(QStringLiteral("SESSION_EXPIRED"));
    co_return JsonBody::object(response);
}

QCoro::Task<void> AuthApi::revokeSession(QString accessToken, QString sessionId)
{
    // "." and ".." would name another endpoint once a server normalises the path.
    if (sessionId.isEmpty() || sessionId == u'.' || sessionId == QLatin1String(".."))
        throw AuthFailure(QStringLiteral("SESSION_REVOKE_FAILED"));
    const HttpResponse response = co_await m_api.sendUnchecked(ApiRequest::bare(
        "DELETE", m_api.url(QStringLiteral("/v1/auth/sessions/") + ApiUrl::segment(sessionId)), accessToken));
    // The body is not decoded, so a success without content is accepted. The failure carries no
    // status, and its code is not among those that end a session, so even a 401 here does not make
    // invalidatesSession() true.
    if (!response.isSuccess())
        throw AuthFailure(QStringLiteral("SESSION_REVOKE_FAILED"));
}

/*
 * Builds the HTTP requests for child accounts and participation permission, sends them through one
 * ApiClient and turns each answer into JSON or an exception. Calls that need no special handling
 * pass their request to decoded, which treats an error status and an unusable body alike. The
 * others send for themselves, because they add a request id header, read errors differently or
 * expect something other than an object. No answer is kept between calls, so ids and tokens come
 * from the caller each time.
 */
#include "features/family/data/family_api.h"

#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "core/network/request_ids.h"
#include "features/family/data/family_failure.h"

#include <QJsonDocument>

namespace {

const QRegularExpression codePattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z_]+")));

// The id goes through ApiUrl::segment, but the tail is appended as it stands. A tail with a
// variable part must be escaped by the caller, as changeParticipationPermission does with its
// action.
QString childPath(const QString &id, const QString &tail = {})
{
    return "/v1/family/v2/children/" + ApiUrl::segment(id) + tail;
}

QString permissionPath(const QString &id, const QString &tail = {})
{
    return "/v1/player/family/children/" + ApiUrl::segment(id) + "/participation-permission" + tail;
}

// Empty when the body does not parse or is another JSON type: "[]" gives nullopt, while "{}"
// counts as an object.
std::optional<QJsonObject> objectOf(const HttpResponse &response)
{
    const std::optional<QJsonValue> body = JsonBody::parse(response);
    if (!body || !body->isObject())
        return std::nullopt;
    return body->toObject();
}

// "code", else "message", when it has the upper-case form.
FamilyFailure failureFrom(const std::optional<QJsonObject> &body)
{
    if (!body)
        return FamilyFailure();
    const QJsonValue candidate = JsonBody::firstPresent(*body, {QLatin1String("code"), QLatin1String("message")});
    // Only the one candidate is tested. "CHILD_LIMIT" would fit the pattern; "Not found" or
    // "ERROR_2" would not, because of the lower case, space or digit, and ends as FAMILY_ERROR.
    return FamilyFailure(JsonBody::matchingCode(candidate, codePattern).value_or(QString::fromLatin1(FamilyFailure::fallbackCode)));
}

} // namespace

// Each call reads its own failure from the answer.
FamilyApi::FamilyApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_api(std::move(config), std::move(client), ApiClient::Paths::Resolved, {})
{
}

// Succeeds only with a status below 400 and an object body. A 200 answer carrying "[]" therefore
// throws FamilyFailure too, with the fallback code, since there is no object to read one from.
QCoro::Task<QJsonObject> FamilyApi::decoded(HttpRequest request)
{
    const HttpResponse response = co_await m_api.sendUnchecked(std::move(request));
    const std::optional<QJsonObject> body = objectOf(response);
    if (response.status < 400 && body)
        co_return *body;
    throw failureFrom(body);
}

QCoro::Task<QJsonObject> FamilyApi::children(QString accessToken)
{
    return decoded(ApiRequest::read(m_api.url(QStringLiteral("/v1/family/v2/children")), accessToken));
}

QCoro::Task<QJsonObject> FamilyApi::overview(QString childId, QString accessToken)
{
    return decoded(ApiRequest::read(m_api.url(childPath(childId)), accessToken));
}

QCoro::Task<QJsonObject> FamilyApi::createChild(QString accessToken, NewChildAccount child)
{
    const QByteArray body = OrderedJsonObject()
                                .insert(QStringLiteral("displayName"), child.displayName)
                                .insert(QStringLiteral("identifier"), child.identifier)
                                .insert(QStringLiteral("password"), child.password)
                                .insert(QStringLiteral("dateOfBirth"), child.dateOfBirth)
                                .insert(QStringLiteral("city"), child.city)
                                .insert(QStringLiteral("requestId"), child.requestId)
                                .toJson();
    HttpRequest request =
        ApiRequest::command("POST", m_api.url(QStringLiteral("/v1/family/v2/children")), accessToken, body);
    // Made anew for each send, unlike the requestId in the body, which stays the same when the
    // caller retries an unchanged form.
    request.setHeader("x-request-id", newTimestampRequestId().toLatin1());
    const HttpResponse response = co_await m_api.sendUnchecked(std::move(request));
    if (response.status < 400)
        co_return JsonBody::object(response);

    // Child creation passes the server's free text on; only a body that is JSON but not an
    // object is a broken answer.
    const std::optional<QJsonValue> error = JsonBody::parse(response);
    if (!error)
        throw FamilyFailure();
    if (!error->isObject())
        throw JsonBodyError(QStringLiteral("Response body is not a JSON object"));
    const QJsonObject object = error->toObject();
    // The first string wins and is not checked against codePattern, so FamilyFailure::code() may
    // hold a sentence here. With {"code": 7, "message": "Name taken"} the number is skipped and
    // "Name taken" is thrown.
    for (const QLatin1String key : {QLatin1String("code"), QLatin1String("message")}) {
        if (object.value(key).isString())
            throw FamilyFailure(object.value(key).toString());
    }
    throw FamilyFailure();
}

QCoro::Task<QJsonObject> FamilyApi::updateChild(QString childId, QString accessToken, QJsonObject changes)
{
    // QJsonObject keeps its keys sorted, so the order in which the caller inserted the changes
    // does not reach the server; createChild uses OrderedJsonObject where order matters.
    return decoded(ApiRequest::command("PATCH", m_api.url(childPath(childId)), accessToken,
                                       QJsonDocument(changes).toJson(QJsonDocument::Compact)));
}

QCoro::Task<QJsonObject> FamilyApi::startContact(QString childId, QString accessToken)
{
    return decoded(
        ApiRequest::command("POST", m_api.url(childPath(childId, QStringLiteral("/contact"))), accessToken, "{}"));
}

QCoro::Task<QJsonObject> FamilyApi::confirmContact(QString childId, QString accessToken, QString challengeId, QString code)
{
    const QByteArray body = OrderedJsonObject()
                                .insert(QStringLiteral("challengeId"), challengeId)
                                .insert(QStringLiteral("code"), code)
                                .toJson();
    return decoded(ApiRequest::command("POST", m_api.url(childPath(childId, QStringLiteral("/contact/confirm"))),
                                       accessToken, body));
}

QCoro::Task<QJsonObject> FamilyApi::participationPermission(QString childId, QString accessToken)
{
    return decoded(ApiRequest::read(m_api.url(permissionPath(childId)), accessToken));
}

QCoro::Task<QJsonObject> FamilyApi::changeParticipationPermission(QString childId, QString accessToken, QString action,
                                                                  OrderedJsonObject body)
{
    const HttpResponse response = co_await m_api.sendUnchecked(ApiRequest::command(
        "POST", m_api.url(permissionPath(childId, u'/' + ApiUrl::segment(action))), accessToken, body.toJson()));
    // Unlike decoded, a success status with an unusable body is left to JsonBody::object and does
    // not become a FamilyFailure here; only error answers go through failureFrom.
    if (response.status < 400)
        co_return JsonBody::object(response);
    throw failureFrom(objectOf(response));
}

QCoro::Task<void> FamilyApi::unlink(QString childId, QString accessToken)
{
    HttpRequest request = ApiRequest::command(
        "POST", m_api.url("/v1/family/children/" + ApiUrl::segment(childId) + "/unlink"), accessToken, "{}");
    request.setHeader("x-request-id", newTimestampRequestId().toLatin1());
    const HttpResponse response = co_await m_api.sendUnchecked(std::move(request));
    // The error body is not read, so callers get FAMILY_ERROR whatever the server said. A success
    // body is ignored as well.
    if (response.status >= 400)
        throw FamilyFailure();
}

QCoro::Task<QJsonArray> FamilyApi::history(QString childId, QString accessToken)
{
    const HttpResponse response = co_await m_api.sendUnchecked(
        ApiRequest::read(m_api.url("/v1/family/children/" + ApiUrl::segment(childId) + "/history"), accessToken));
    // The status is checked first, so an error answer gives FAMILY_ERROR before its body is parsed
    // as an array.
    if (response.status >= 400)
        throw FamilyFailure();
    co_return JsonBody::array(response);
}

/*
 * Sends requests for the player's data and editorial content, and turns refused answers into
 * ProductFailure. The public methods build a path and, for commands, a JSON body, then hand both
 * to read() or sendCommand(). uploadAvatar sends for itself, because it is a command whose answer
 * matters too. The requests go through sendUnchecked, so the status is judged here: 400 and above
 * is a refusal, anything lower a success. Nothing but m_api is kept between calls, so a caller
 * that wants to repeat a command under the same id must hold that id itself.
 */
#include "features/product/data/product_repository.h"

#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "core/network/request_ids.h"
#include "features/product/data/product_failure.h"

#include <QJsonDocument>

namespace {

// Two to 101 characters, the first a letter: "LEGAL_RATE_LIMITED" passes, while "A" and "Not
// found" do not and end as the fallback code.
const QRegularExpression commandCodePattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z][A-Z0-9_]{1,100}")));
// Narrower than the command pattern in that digits are not accepted: "ERROR_2" would pass there
// but becomes the fallback for an upload.
const QRegularExpression uploadCodePattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z_]+")));
// Checks the length and the alphabet only, not where the hyphens stand: "upload:" and then 36 hex
// digits or hyphens, 43 characters in all.
const QRegularExpression avatarKeyPattern(QRegularExpression::anchoredPattern(QStringLiteral("upload:[0-9a-fA-F-]{36}")));

// "code", else "message", when it matches; otherwise the fallback.
QString errorCode(const HttpResponse &response, const QRegularExpression &pattern)
{
    const std::optional<QJsonValue> body = JsonBody::parse(response);
    // A body that is not a JSON object, such as a proxy's HTML page, must still end in a
    // ProductFailure, so it gets the fallback code.
    if (!body || !body->isObject())
        return QString::fromLatin1(ProductFailure::fallbackCode);
    // Just one candidate is tested. If "code" is the one picked and it does not fit the pattern,
    // "message" is not tried after it.
    const QJsonValue candidate = JsonBody::firstPresent(body->toObject(), {QLatin1String("code"), QLatin1String("message")});
    return JsonBody::matchingCode(candidate, pattern).value_or(QString::fromLatin1(ProductFailure::fallbackCode));
}

// Shared by legalConfirmations and confirmLegal, so that the list and the decisions on it address
// the same person. The branch depends on whether the optional holds a value: an empty string still
// takes the child path.
QString legalPath(const std::optional<QString> &childId)
{
    QString path = QStringLiteral("/v1/player/legal-confirmations");
    if (childId)
        path += "/children/" + ApiUrl::segment(*childId);
    return path;
}

// QJsonObject keeps its keys sorted, so {"b":1,"a":2} goes out with "a" first. Callers to whom the
// order matters use the OrderedJsonObject variants instead.
QByteArray compact(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

} // namespace

// Reads and commands read their failures differently: each call checks its own answer.
ProductRepository::ProductRepository(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_api(std::move(config), std::move(client), ApiClient::Paths::Appended, {})
{
}

QCoro::Task<QJsonObject> ProductRepository::read(QString path, QString accessToken)
{
    const HttpResponse response = co_await m_api.sendUnchecked(ApiRequest::read(m_api.url(path), accessToken));
    // Thrown without a look at the body, so callers cannot tell a 404 from a 500 by the code. What
    // sendUnchecked itself throws is not caught and reaches the caller unchanged.
    if (response.status >= 400)
        throw ProductFailure();
    co_return JsonBody::object(response);
}

// The parameters are taken by value because the coroutine outlives the call: its frame owns them
// while the answer is awaited. The body of a successful answer is ignored.
QCoro::Task<void> ProductRepository::sendCommand(QByteArray method, QString path, QString accessToken, QByteArray body)
{
    const HttpResponse response =
        co_await m_api.sendUnchecked(ApiRequest::command(method, m_api.url(path), accessToken, std::move(body)));
    if (response.status >= 400)
        throw ProductFailure(errorCode(response, commandCodePattern));
}

QCoro::Task<QJsonObject> ProductRepository::profile(QString accessToken)
{
    // Not a coroutine itself: it passes on the task of read(), which already owns the path and the
    // token.
    return read(QStringLiteral("/v1/player/profile"), std::move(accessToken));
}

QCoro::Task<void> ProductRepository::updateProfile(QString accessToken, QJsonObject changes)
{
    return sendCommand("PATCH", QStringLiteral("/v1/player/profile"), std::move(accessToken), compact(changes));
}

QCoro::Task<void> ProductRepository::updateProfileInOrder(QString accessToken, OrderedJsonObject changes)
{
    return sendCommand("PATCH", QStringLiteral("/v1/player/profile"), std::move(accessToken), changes.toJson());
}

QCoro::Task<void> ProductRepository::settings(QString accessToken, QJsonObject changes)
{
    return sendCommand("PATCH", QStringLiteral("/v1/player/settings"), std::move(accessToken), compact(changes));
}

QCoro::Task<void> ProductRepository::settings(QString accessToken, const OrderedJsonObject &changes)
{
    // The reference is used only here, before the task is returned. The bytes are passed by value,
    // so the caller's object need not live until the answer arrives.
    return sendCommand("PATCH", QStringLiteral("/v1/player/settings"), std::move(accessToken), changes.toJson());
}

QCoro::Task<QString> ProductRepository::uploadAvatar(QString accessToken, QByteArray png, std::optional<QString> requestId)
{
    // Without a requestId each call makes a new one, so a repeated upload would carry a different
    // id from the first.
    const QByteArray body = OrderedJsonObject()
                                .insert(QStringLiteral("requestId"), requestId.value_or(newRequestId()))
                                .insert(QStringLiteral("mimeType"), QStringLiteral("image/png"))
                                .insert(QStringLiteral("base64"), QString::fromLatin1(png.toBase64()))
                                .toJson();
    const HttpResponse response = co_await m_api.sendUnchecked(
        ApiRequest::command("POST", m_api.url(QStringLiteral("/v1/player/profile/avatar")), accessToken, body));
    if (response.status >= 400)
        throw ProductFailure(errorCode(response, uploadCodePattern));
    const std::optional<QString> key =
        JsonBody::matchingCode(JsonBody::object(response).value(QLatin1String("avatarKey")), avatarKeyPattern);
    // A success status is not enough: an answer whose avatarKey is missing or malformed fails with
    // the fallback code, so the caller never receives a key of another form.
    if (!key)
        throw ProductFailure();
    co_return *key;
}

QCoro::Task<QJsonObject> ProductRepository::legalConfirmations(QString accessToken, std::optional<QString> childId)
{
    return read(legalPath(childId), std::move(accessToken));
}

QCoro::Task<void> ProductRepository::confirmLegal(QString accessToken, OrderedJsonObject body, std::optional<QString> childId)
{
    return sendCommand("POST", legalPath(childId), std::move(accessToken), body.toJson());
}

QCoro::Task<QJsonObject> ProductRepository::tournamentIdentity(QString accessToken)
{
    return read(QStringLiteral("/v1/player/legal-confirmations/tournament-identity"), std::move(accessToken));
}

QCoro::Task<void> ProductRepository::decideTournamentIdentity(QString accessToken, OrderedJsonObject body)
{
    return sendCommand("POST", QStringLiteral("/v1/player/legal-confirmations/tournament-identity"),
                       std::move(accessToken), body.toJson());
}

QCoro::Task<QJsonObject> ProductRepository::homePromotion(QString accessToken)
{
    return read(QStringLiteral("/v1/player/home-promotion"), std::move(accessToken));
}

QCoro::Task<QJsonObject> ProductRepository::news(QString accessToken)
{
    return read(QStringLiteral("/v1/player/news?limit=5"), std::move(accessToken));
}

QCoro::Task<QJsonObject> ProductRepository::newsDetail(QString accessToken, QString newsId)
{
    return read("/v1/player/news/" + ApiUrl::segment(newsId), std::move(accessToken));
}

QCoro::Task<void> ProductRepository::feedback(QString accessToken, QString message, std::optional<QString> idempotencyKey)
{
    // The category is fixed. As with the avatar, leaving out the key gives each call a fresh one;
    // to repeat the same message under one key, the caller must pass it.
    const QByteArray body = OrderedJsonObject()
                                .insert(QStringLiteral("category"), QStringLiteral("OTHER"))
                                .insert(QStringLiteral("message"), message)
                                .insert(QStringLiteral("idempotencyKey"), idempotencyKey.value_or(newTimestampRequestId()))
                                .toJson();
    return sendCommand("POST", QStringLiteral("/v1/player/feedback"), std::move(accessToken), body);
}

// The key has no default here, unlike in feedback(): the caller has to choose it and can therefore
// send the same one again after a lost answer.
QCoro::Task<void> ProductRepository::requestAccountDeletion(QString accessToken, QString idempotencyKey)
{
    const QByteArray body = OrderedJsonObject().insert(QStringLiteral("idempotencyKey"), idempotencyKey).toJson();
    return sendCommand("POST", QStringLiteral("/v1/player/account-deletion-request"), std::move(accessToken), body);
}

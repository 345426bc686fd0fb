/*
 * Turns the player's rating, season, history, league and tournament feedback calls into HTTP
 * requests and returns the answers as JSON. A method builds its URL, wraps it with the access
 * token as a read or a command, sends it through m_api and unwraps the body as an object or an
 * array. Error statuses are turned into RatingFailure by a check handed to m_api once, except in
 * ageLeagues(), which applies it by hand. The methods keep nothing between calls, so they need no
 * particular order.
 */
#include "features/ratings/data/rating_api.h"

#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "core/network/request_ids.h"
#include "features/ratings/data/rating_failure.h"

// Appended paths keep the base's own path in front: with a base path of /api, seasons() asks for
// /api/v1/player/seasons, while history() asks for /v1/player/history.
RatingApi::RatingApi(AppConfig config, std::shared_ptr<QaHttpClient> client)
    : m_api(std::move(config), std::move(client), ApiClient::Paths::Appended, failOnErrorStatus<RatingFailure>)
{
}

QCoro::Task<QJsonArray> RatingApi::summary(QString accessToken)
{
    co_return JsonBody::array(
        co_await m_api.send(ApiRequest::read(m_api.url(QStringLiteral("/v1/player/ratings/summary")), accessToken)));
}

// scopeKey comes before scopeType here but after it in the query. Both are QString, so a call with
// the two swapped still compiles.
QCoro::Task<QJsonObject> RatingApi::leaderboard(QString accessToken, int offset, QString scopeKey, QString scopeType)
{
    const QString query = QueryBuilder()
                              .add(QStringLiteral("scopeType"), scopeType)
                              .add(QStringLiteral("scopeKey"), scopeKey)
                              .add(QStringLiteral("aroundMe"), QStringLiteral("false"))
                              .add(QStringLiteral("offset"), QString::number(offset))
                              .toString();
    // The query is joined straight to the path, so the question mark has to come from toString().
    co_return JsonBody::object(
        co_await m_api.send(ApiRequest::read(m_api.url("/v1/player/ratings/leaderboard" + query), accessToken)));
}

QCoro::Task<QJsonObject> RatingApi::authors(QString accessToken)
{
    co_return JsonBody::object(
        co_await m_api.send(ApiRequest::read(m_api.url(QStringLiteral("/v1/player/ratings/authors")), accessToken)));
}

QCoro::Task<QJsonArray> RatingApi::seasons(QString accessToken)
{
    co_return JsonBody::array(
        co_await m_api.send(ApiRequest::read(m_api.url(QStringLiteral("/v1/player/seasons")), accessToken)));
}

QCoro::Task<QJsonArray> RatingApi::history(QString accessToken, RatingHistoryFilter filter)
{
    // Unset filters are left out of the query: with only year 2024 set, year is the one parameter
    // sent. value_or(0) is needed because the argument is evaluated even when there is no year,
    // where value() would throw; that 0 is not sent.
    const QString query = QueryBuilder()
                              .addIf(filter.year.has_value(), QStringLiteral("year"), QString::number(filter.year.value_or(0)))
                              .addIf(!filter.seasonId.isEmpty(), QStringLiteral("seasonId"), filter.seasonId)
                              .addIf(!filter.gameModeKey.isEmpty(), QStringLiteral("gameModeKey"), filter.gameModeKey)
                              .addIf(!filter.leagueCode.isEmpty(), QStringLiteral("leagueCode"), filter.leagueCode)
                              .toString();
    // The history alone is resolved against the base (the base's own path replaced).
    co_return JsonBody::array(co_await m_api.send(
        ApiRequest::read(ApiUrl::resolve(m_api.config().apiBaseUrl(), "/v1/player/history" + query), accessToken)));
}

// The id comes before the token, the reverse of leaderboard() and history(), and the compiler
// cannot tell the two strings apart.
QCoro::Task<QJsonObject> RatingApi::historyDetail(QString historyId, QString accessToken)
{
    // The id becomes one part of the path, hence segment(); a raw slash in it would add another
    // part.
    co_return JsonBody::object(co_await m_api.send(
        ApiRequest::read(m_api.url("/v1/player/history/" + ApiUrl::segment(historyId)), accessToken)));
}

QCoro::Task<QJsonObject> RatingApi::leagues(QString accessToken)
{
    co_return JsonBody::object(
        co_await m_api.send(ApiRequest::read(m_api.url(QStringLiteral("/v1/player/leagues")), accessToken)));
}

QCoro::Task<QJsonObject> RatingApi::ageLeagues(QString accessToken)
{
    // Sent unchecked because a 404 is an ordinary answer here: it becomes an object with enabled
    // set to false instead of a RatingFailure. The remaining statuses get the usual check below.
    const HttpResponse response = co_await m_api.sendUnchecked(
        ApiRequest::read(m_api.url(QStringLiteral("/v1/player/age-leagues")), accessToken));
    if (response.status == 404)
        co_return QJsonObject{{QStringLiteral("enabled"), false}};
    co_return JsonBody::object(failOnErrorStatus<RatingFailure>(response));
}

QCoro::Task<QJsonObject> RatingApi::chooseAgeLeague(QString leagueCode, QString accessToken)
{
    // A new request id is made on each call, so calling again after a failure sends a different
    // request, not a repeat of the first.
    const QByteArray body = OrderedJsonObject().insert(QStringLiteral("requestId"), newRequestId()).toJson();
    co_return JsonBody::object(co_await m_api.send(ApiRequest::command(
        "POST", m_api.url("/v1/player/age-leagues/" + ApiUrl::segment(leagueCode) + "/select"), accessToken, body)));
}

QCoro::Task<QJsonObject> RatingApi::applyToLeague(QString leagueCode, QString message, QString accessToken)
{
    // The body carries just the message, passed on as given; the league is named by the path.
    const QByteArray body = OrderedJsonObject().insert(QStringLiteral("message"), message).toJson();
    co_return JsonBody::object(co_await m_api.send(ApiRequest::command(
        "POST", m_api.url("/v1/player/leagues/" + ApiUrl::segment(leagueCode) + "/applications"), accessToken, body)));
}

QCoro::Task<QJsonObject> RatingApi::withdrawLeagueApplication(QString applicationId, QString accessToken)
{
    // The path already names the application and the action, so the body is an empty JSON object.
    co_return JsonBody::object(co_await m_api.send(ApiRequest::command(
        "POST", m_api.url("/v1/player/league-applications/" + ApiUrl::segment(applicationId) + "/withdraw"),
        accessToken, "{}")));
}

QCoro::Task<QJsonObject> RatingApi::tournamentFeedback(QString tournamentId, QString accessToken)
{
    // rateTournament() posts to this same path, so both must change together.
    co_return JsonBody::object(co_await m_api.send(ApiRequest::read(
        m_api.url("/v1/player/tournaments/" + ApiUrl::segment(tournamentId) + "/feedback"), accessToken)));
}

QCoro::Task<QJsonObject> RatingApi::rateTournament(QString tournamentId, QString accessToken, int score)
{
    // The score goes out as a JSON number, 4 and not "4", and its range is not checked here.
    const QByteArray body = OrderedJsonObject().insert(QStringLiteral("score"), score).toJson();
    co_return JsonBody::object(co_await m_api.send(
        ApiRequest::command("POST", m_api.url("/v1/player/tournaments/" + ApiUrl::segment(tournamentId) + "/feedback"),
                            accessToken, body)));
}

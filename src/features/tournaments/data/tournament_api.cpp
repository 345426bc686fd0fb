/*
 * Builds the HTTP requests of the player's tournament area and returns their JSON bodies. Each
 * method makes a URL from the shared catalogue path or a path of its own, sends it through the one
 * ApiClient and has JsonBody take the answer as an object or an array. Status errors are left to
 * checked(), which the constructor hands to that client. Reads other than the public catalogue
 * carry the access token, as do the commands, which are POSTs with a JSON body. Two free functions
 * at the end interpret values from such answers and hold no state.
 */
#include "features/tournaments/data/tournament_api.h"

#include "core/format/ordered_json.h"
#include "core/network/api_request.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "core/network/request_ids.h"
#include "features/tournaments/data/tournament_failure.h"

#include <QSet>

namespace {

const QString tournamentsPath = QStringLiteral("/v1/player/tournaments");

// The tail brings its own slash: an id that segment() leaves as "t1" with "/lobby" gives
// "/v1/player/tournaments/t1/lobby".
QString tournamentPath(const QString &id, const QString &tail = {})
{
    return tournamentsPath + u'/' + ApiUrl::segment(id) + tail;
}

// The answer of a call whose failures come from the response.
HttpResponse checked(HttpResponse response)
{
    // 400 and above throw; a status below that, 3xx included, goes on to the JSON reading.
    if (response.status >= 400)
        throw TournamentFailure::fromResponse(response);
    return response;
}

} // namespace

TournamentApi::TournamentApi(AppConfig config, QObject *parent)
    : QObject(parent), m_api(std::move(config), std::make_shared<QaHttpClient>(), ApiClient::Paths::Appended, checked)
{
}

// Pages [a, b] with cursor "x" and then [c] without one give a single object whose list is [a, b,
// c]. A failure on a later page throws and drops what was collected.
QCoro::Task<QJsonObject> TournamentApi::catalogPages(QString accessToken, std::optional<QString> status)
{
    // A copy: the pages are fetched even if this object goes first.
    const ApiClient api = m_api;

    QJsonArray tournaments;
    QSet<QString> seenCursors;
    std::optional<QString> cursor;
    QJsonObject page;
    do {
        // The status filter is repeated for every page, while the cursor is absent from the first
        // request. value_or is needed because the arguments are evaluated even when the condition
        // is false, and an empty optional must not be dereferenced.
        const QString query = QueryBuilder()
                                  .addIf(status.has_value(), QStringLiteral("status"), status.value_or(QString()))
                                  .addIf(cursor.has_value(), QStringLiteral("cursor"), cursor.value_or(QString()))
                                  .add(QStringLiteral("includePreviews"), QStringLiteral("true"))
                                  .toString();
        page = JsonBody::object(co_await api.send(ApiRequest::read(api.url(tournamentsPath + query), accessToken)));
        // A page whose "tournaments" is missing or not an array adds nothing, and the paging goes
        // on.
        for (const QJsonValue &tournament : page.value(QLatin1String("tournaments")).toArray())
            tournaments.append(tournament);

        const QJsonValue next = page.value(QLatin1String("nextCursor"));
        // Cleared before the test, so a null, missing or non-text "nextCursor" ends the loop.
        cursor.reset();
        if (next.isString()) {
            // With cursors "a", "b", "a" the third page throws; without this check the loop would
            // request the same pages for ever.
            if (seenCursors.contains(next.toString()))
                throw TournamentFailure(0, std::nullopt, std::nullopt, {});
            seenCursors.insert(next.toString());
            cursor = next.toString();
        }
    } while (cursor);

    // Overwrites the last page's own list; the other fields remain those of the last page.
    page.insert(QLatin1String("tournaments"), tournaments);
    co_return page;
}

// Sends one request and leaves "nextCursor" in the answer for the caller; catalogPages() is the
// one that follows it.
QCoro::Task<QJsonObject> TournamentApi::catalog(QString accessToken)
{
    co_return JsonBody::object(
        co_await m_api.send(ApiRequest::read(m_api.url(tournamentsPath + "?includePreviews=true"), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::publicCatalog()
{
    // Resolved against the base (the base's own path replaced), without a bearer.
    co_return JsonBody::object(
        co_await m_api.send(HttpRequest::get(ApiUrl::resolve(m_api.config().apiBaseUrl(), tournamentsPath))));
}

// Strings are taken by value, here and in the other coroutines, so that they live in the
// coroutine's frame; a reference could dangle after the first suspension.
QCoro::Task<QJsonObject> TournamentApi::detail(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(
        co_await m_api.send(ApiRequest::read(m_api.url(tournamentPath(tournamentId)), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::lobby(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(
        co_await m_api.send(ApiRequest::read(m_api.url(tournamentPath(tournamentId, "/lobby")), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::spectatorAccess(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(co_await m_api.send(
        ApiRequest::read(m_api.url(tournamentPath(tournamentId, "/spectator-access")), accessToken)));
}

// The tournament goes into the query, not the path, and the body must be an array at its top
// level.
QCoro::Task<QJsonArray> TournamentApi::materials(QString tournamentId, QString accessToken)
{
    const QString query = QueryBuilder().add(QStringLiteral("tournamentId"), tournamentId).toString();
    co_return JsonBody::array(
        co_await m_api.send(ApiRequest::read(m_api.url("/v1/player/materials" + query), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::leagues(QString accessToken)
{
    co_return JsonBody::object(
        co_await m_api.send(ApiRequest::read(m_api.url(QStringLiteral("/v1/player/leagues")), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::enroll(QString tournamentId, QString accessToken, std::optional<QString> promoCode)
{
    OrderedJsonObject body;
    // Tests presence, not content: an empty but given code is still sent, while without one the
    // object has no fields.
    if (promoCode)
        body.insert(QStringLiteral("promoCode"), *promoCode);
    HttpRequest request =
        ApiRequest::command("POST", m_api.url(tournamentPath(tournamentId, "/enroll")), accessToken, body.toJson());
    // The command gets a request id of its own. TournamentFailure reads the same header name from
    // a refusal when no correlation id came.
    request.setHeader("x-request-id", newTimestampRequestId().toLatin1());
    co_return JsonBody::object(co_await m_api.send(std::move(request)));
}

QCoro::Task<QJsonObject> TournamentApi::leave(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(co_await m_api.send(
        ApiRequest::command("POST", m_api.url(tournamentPath(tournamentId, "/leave")), accessToken, "{}")));
}

QCoro::Task<QJsonObject> TournamentApi::watch(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(co_await m_api.send(
        ApiRequest::command("POST", m_api.url(tournamentPath(tournamentId, "/watch")), accessToken, "{}")));
}

// Types are checked before values, so "active": 1 or a numeric tournament id gives false, as does
// an empty session id.
bool isActiveGameForTournament(const QJsonObject &activeGame, const QString &tournamentId)
{
    const QJsonValue active = activeGame.value(QLatin1String("active"));
    const QJsonValue tournament = activeGame.value(QLatin1String("tournamentId"));
    const QJsonValue session = activeGame.value(QLatin1String("sessionId"));
    return active.isBool() && active.toBool() && tournament.isString() && tournament.toString() == tournamentId
        && session.isString() && !session.toString().isEmpty();
}

// With names g = "Gold" and s = "Silver", the codes [g, s, g] give "Gold · Silver", while [g, x]
// gives the general sentence. No codes, or a value that is not an array, means all leagues.
QString tournamentLeagueLabel(const QJsonValue &leagueCodes, const QHash<QString, QString> &namesByCode)
{
    if (!leagueCodes.isArray() || leagueCodes.toArray().isEmpty())
        return QStringLiteral("Все лиги");
    QStringList names;
    for (const QJsonValue &code : leagueCodes.toArray()) {
        // A code that is not a text is looked up by its text form, as the server would print it.
        const QString key = code.isString() ? code.toString() : code.toVariant().toString();
        const auto found = namesByCode.constFind(key);
        // One unknown code or blank name discards the names gathered so far, since a partial list
        // would leave a league out.
        if (found == namesByCode.constEnd() || found->trimmed().isEmpty())
            return QStringLiteral("Для участников выбранных лиг");
        // Compares names, not codes: two codes with the same name show it once, in the place of
        // the first.
        if (!names.contains(*found))
            names.append(*found);
    }
    return names.join(QStringLiteral(" · "));
}

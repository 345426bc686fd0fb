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

QString tournamentPath(const QString &id, const QString &tail = {})
{
    return tournamentsPath + u'/' + ApiUrl::segment(id) + tail;
}

// The answer of a call whose failures come from the response.
HttpResponse checked(HttpResponse response)
{
    if (response.status >= 400)
        throw TournamentFailure::fromResponse(response);
    return response;
}

} // namespace

TournamentApi::TournamentApi(const AppConfig &config, QObject *parent)
    : QObject(parent), m_config(config), m_client(std::make_shared<QaHttpClient>()) {}

QUrl TournamentApi::text(const QString &pathAndQuery) const { return ApiUrl::append(m_config.apiBaseUrl(), pathAndQuery); }

QCoro::Task<HttpResponse> TournamentApi::send(HttpRequest request)
{
    // The client outlives this object for the call's duration.
    std::shared_ptr<QaHttpClient> client = m_client;
    co_return checked(co_await client->send(std::move(request)));
}

QCoro::Task<QJsonObject> TournamentApi::catalogPages(QString accessToken, std::optional<QString> status)
{
    const QUrl base = m_config.apiBaseUrl();
    std::shared_ptr<QaHttpClient> client = m_client;

    QJsonArray tournaments;
    QSet<QString> seenCursors;
    std::optional<QString> cursor;
    QJsonObject page;
    do {
        const QString query = QueryBuilder()
                                  .addIf(status.has_value(), QStringLiteral("status"), status.value_or(QString()))
                                  .addIf(cursor.has_value(), QStringLiteral("cursor"), cursor.value_or(QString()))
                                  .add(QStringLiteral("includePreviews"), QStringLiteral("true"))
                                  .toString();
        const HttpResponse response =
            checked(co_await client->send(ApiRequest::read(ApiUrl::append(base, tournamentsPath + query), accessToken)));
        page = JsonBody::object(response);
        for (const QJsonValue &tournament : page.value(QLatin1String("tournaments")).toArray())
            tournaments.append(tournament);

        const QJsonValue next = page.value(QLatin1String("nextCursor"));
        cursor.reset();
        if (next.isString()) {
            if (seenCursors.contains(next.toString()))
                throw TournamentFailure(0, std::nullopt, std::nullopt, {});
            seenCursors.insert(next.toString());
            cursor = next.toString();
        }
    } while (cursor);

    page.insert(QLatin1String("tournaments"), tournaments);
    co_return page;
}

QCoro::Task<QJsonObject> TournamentApi::catalog(QString accessToken)
{
    co_return JsonBody::object(co_await send(ApiRequest::read(text(tournamentsPath + "?includePreviews=true"), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::publicCatalog()
{
    co_return JsonBody::object(co_await send(HttpRequest::get(ApiUrl::resolve(m_config.apiBaseUrl(), tournamentsPath))));
}

QCoro::Task<QJsonObject> TournamentApi::detail(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(co_await send(ApiRequest::read(text(tournamentPath(tournamentId)), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::lobby(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(co_await send(ApiRequest::read(text(tournamentPath(tournamentId, "/lobby")), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::spectatorAccess(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(
        co_await send(ApiRequest::read(text(tournamentPath(tournamentId, "/spectator-access")), accessToken)));
}

QCoro::Task<QJsonArray> TournamentApi::materials(QString tournamentId, QString accessToken)
{
    const QString query = QueryBuilder().add(QStringLiteral("tournamentId"), tournamentId).toString();
    co_return JsonBody::array(co_await send(ApiRequest::read(text("/v1/player/materials" + query), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::leagues(QString accessToken)
{
    co_return JsonBody::object(co_await send(ApiRequest::read(text(QStringLiteral("/v1/player/leagues")), accessToken)));
}

QCoro::Task<QJsonObject> TournamentApi::enroll(QString tournamentId, QString accessToken, std::optional<QString> promoCode)
{
    OrderedJsonObject body;
    if (promoCode)
        body.insert(QStringLiteral("promoCode"), *promoCode);
    HttpRequest request =
        ApiRequest::command("POST", text(tournamentPath(tournamentId, "/enroll")), accessToken, body.toJson());
    request.setHeader("x-request-id", newTimestampRequestId().toLatin1());
    co_return JsonBody::object(co_await send(std::move(request)));
}

QCoro::Task<QJsonObject> TournamentApi::leave(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(
        co_await send(ApiRequest::command("POST", text(tournamentPath(tournamentId, "/leave")), accessToken, "{}")));
}

QCoro::Task<QJsonObject> TournamentApi::watch(QString tournamentId, QString accessToken)
{
    co_return JsonBody::object(
        co_await send(ApiRequest::command("POST", text(tournamentPath(tournamentId, "/watch")), accessToken, "{}")));
}

bool isActiveGameForTournament(const QJsonObject &activeGame, const QString &tournamentId)
{
    const QJsonValue active = activeGame.value(QLatin1String("active"));
    const QJsonValue tournament = activeGame.value(QLatin1String("tournamentId"));
    const QJsonValue session = activeGame.value(QLatin1String("sessionId"));
    return active.isBool() && active.toBool() && tournament.isString() && tournament.toString() == tournamentId
        && session.isString() && !session.toString().isEmpty();
}

QString tournamentLeagueLabel(const QJsonValue &leagueCodes, const QHash<QString, QString> &namesByCode)
{
    if (!leagueCodes.isArray() || leagueCodes.toArray().isEmpty())
        return QStringLiteral("Все лиги");
    QStringList names;
    for (const QJsonValue &code : leagueCodes.toArray()) {
        // A code that is not a text is looked up by its text form, as the server would print it.
        const QString key = code.isString() ? code.toString() : code.toVariant().toString();
        const auto found = namesByCode.constFind(key);
        if (found == namesByCode.constEnd() || found->trimmed().isEmpty())
            return QStringLiteral("Для участников выбранных лиг");
        if (!names.contains(*found))
            names.append(*found);
    }
    return names.join(QStringLiteral(" · "));
}

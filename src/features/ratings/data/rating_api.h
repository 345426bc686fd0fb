#pragma once

#include "core/network/api_client.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <optional>

// Filters of the results history; an empty text is left out. Inside co_await pass a named
// filter, not a braced temporary: GCC 12 destroys such a temporary twice there.
struct RatingHistoryFilter {
    std::optional<int> year;
    QString seasonId;
    QString gameModeKey;
    QString leagueCode;
};

// Client of ratings, leaderboards, authors, seasons, history, leagues, age leagues, league
// applications and tournament feedback. Status 400 or above throws RatingFailure (except the
// 404 of ageLeagues); a success body of the wrong kind JsonBodyError.
class RatingApi {
public:
    explicit RatingApi(AppConfig config, std::shared_ptr<QaHttpClient> client = std::make_shared<QaHttpClient>());

    QCoro::Task<QJsonArray> summary(QString accessToken);
    QCoro::Task<QJsonObject> leaderboard(QString accessToken, int offset = 0, QString scopeKey = QStringLiteral("global"),
                                         QString scopeType = QStringLiteral("GLOBAL"));
    QCoro::Task<QJsonObject> authors(QString accessToken);
    QCoro::Task<QJsonArray> seasons(QString accessToken);
    QCoro::Task<QJsonArray> history(QString accessToken, RatingHistoryFilter filter = {});
    QCoro::Task<QJsonObject> historyDetail(QString historyId, QString accessToken);
    QCoro::Task<QJsonObject> leagues(QString accessToken);
    // Not enabled on the server (404) reads as {"enabled": false}.
    QCoro::Task<QJsonObject> ageLeagues(QString accessToken);
    QCoro::Task<QJsonObject> chooseAgeLeague(QString leagueCode, QString accessToken);
    QCoro::Task<QJsonObject> applyToLeague(QString leagueCode, QString message, QString accessToken);
    QCoro::Task<QJsonObject> withdrawLeagueApplication(QString applicationId, QString accessToken);
    QCoro::Task<QJsonObject> tournamentFeedback(QString tournamentId, QString accessToken);
    QCoro::Task<QJsonObject> rateTournament(QString tournamentId, QString accessToken, int score);

private:
    ApiClient m_api;
};

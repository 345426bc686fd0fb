#include "sandbox.h"

#include <QUuid>

// Ratings, leaderboards, authors, seasons, history, leagues, age leagues, league applications
// and tournament feedback. Any bearer token is accepted for now; a request without one gets 401.

namespace {

SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }

QJsonArray historyEntries()
{
    auto entry = [](const QString &id, const QString &tournament, const QString &title, const QString &date, int place,
                    int participants, double score, const QString &season, const QString &mode, const QString &league) {
        return QJsonObject{{"id", id},
                           {"resultRevisionId", id},
                           {"tournamentId", tournament},
                           {"tournamentTitle", title},
                           {"finishedAt", date},
                           {"place", place},
                           {"participantCount", participants},
                           {"score", score},
                           {"ratingDelta", place <= 10 ? 24 : -6},
                           {"seasonId", season},
                           {"gameModeKey", mode},
                           {"leagueCode", league}};
    };
    return QJsonArray{
        entry("r-summer-finals", "t-summer-finals", "Летний финал 2026", "2026-12-01T16:00:00Z", 7, 480, 94.5,
              "season-2026-autumn", "individual", "JUNIOR"),
        entry("r-school-cup", "t-school-cup", "Школьный кубок: география", "2026-11-15T12:30:00Z", 2, 120, 131,
              "season-2026-autumn", "quick-choice", "JUNIOR"),
        entry("r-spring-open", "t-spring-open", "Весенний открытый турнир", "2026-04-20T10:00:00Z", 31, 260, 58.25,
              "season-2026-spring", "individual", "JUNIOR")};
}

} // namespace

SANDBOX_ROUTES(ratings, installRatingRoutes)
{
    Sandbox *self = &sandbox;

    sandbox.on("GET", "/v1/player/ratings/summary", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonArray{
            QJsonObject{{"scopeType", "GLOBAL"}, {"scopeKey", "global"}, {"title", "Общий рейтинг"}, {"rating", 1480},
                        {"place", 215}, {"participantCount", 12840}},
            QJsonObject{{"scopeType", "LEAGUE"}, {"scopeKey", "JUNIOR"}, {"title", "Лига «Юниоры»"}, {"rating", 1480},
                        {"place", 18}, {"participantCount", 940}},
            QJsonObject{{"scopeType", "CITY"}, {"scopeKey", "Казань"}, {"title", "Казань"}, {"rating", 1480},
                        {"place", 3}, {"participantCount", 77}}});
    });

    sandbox.on("GET", "/v1/player/ratings/leaderboard", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const int offset = request.query.queryItemValue("offset").toInt();
        const QStringList names{"Мария", "Тимур", "Соня", "Артём", "Вика", "Лев", "Ева", "Никита", "Алиса", "Глеб"};
        const QStringList cities{"Казань", "Уфа", "Тверь", "Самара", "Пермь"};
        QJsonArray entries;
        for (int i = 0; i < 10; ++i) {
            entries.append(QJsonObject{{"place", offset + i + 1},
                                       {"displayName", names[i]},
                                       {"city", cities[i % cities.size()]},
                                       {"rating", 2100 - 37 * (offset + i)},
                                       {"isMe", offset + i + 1 == 215}});
        }
        return SandboxResponse::json(QJsonObject{
            {"scopeType", request.query.queryItemValue("scopeType", QUrl::FullyDecoded)},
            {"scopeKey", request.query.queryItemValue("scopeKey", QUrl::FullyDecoded)},
            {"entries", entries},
            {"total", 12840},
            {"nextOffset", offset + 10}});
    });

    sandbox.on("GET", "/v1/player/ratings/authors", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonObject{{"authors", QJsonArray{
            QJsonObject{{"authorName", "Анна Соколова"}, {"average", 9.1}, {"voteCount", 1204}},
            QJsonObject{{"authorName", "Мария Лебедева"}, {"average", 8.7}, {"voteCount", 860}},
            QJsonObject{{"authorName", "Илья Громов"}, {"average", 8.2}, {"voteCount", 432}}}}});
    });

    sandbox.on("GET", "/v1/player/seasons", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonArray{
            QJsonObject{{"id", "season-2026-autumn"}, {"title", "Осень 2026"}, {"startsAt", "2026-09-01"},
                        {"endsAt", "2026-12-31"}, {"status", "ACTIVE"}},
            QJsonObject{{"id", "season-2026-spring"}, {"title", "Весна 2026"}, {"startsAt", "2026-03-01"},
                        {"endsAt", "2026-05-31"}, {"status", "FINISHED"}}});
    });

    sandbox.on("GET", "/v1/player/history", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        QJsonArray out;
        for (const QJsonValue &value : historyEntries()) {
            const QJsonObject entry = value.toObject();
            bool keep = true;
            for (const char *key : {"seasonId", "gameModeKey", "leagueCode"}) {
                const QString wanted = request.query.queryItemValue(key, QUrl::FullyDecoded);
                keep = keep && (wanted.isEmpty() || entry.value(key).toString() == wanted);
            }
            const QString year = request.query.queryItemValue("year");
            keep = keep && (year.isEmpty() || entry.value("finishedAt").toString().startsWith(year));
            if (keep)
                out.append(entry);
        }
        return SandboxResponse::json(out);
    });

    sandbox.on("GET", "/v1/player/history/([^/]+)", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        for (const QJsonValue &value : historyEntries()) {
            QJsonObject entry = value.toObject();
            if (entry.value("id").toString() != request.captures.value(0))
                continue;
            entry.insert("correctCount", 19);
            entry.insert("questionCount", 25);
            entry.insert("topics", QJsonArray{QJsonObject{{"topic", "История"}, {"correct", 6}, {"total", 8}},
                                              QJsonObject{{"topic", "География"}, {"correct", 7}, {"total", 8}},
                                              QJsonObject{{"topic", "Наука"}, {"correct", 6}, {"total", 9}}});
            return SandboxResponse::json(entry);
        }
        return SandboxResponse::error(404, "RESULT_NOT_FOUND");
    });

    sandbox.on("GET", "/v1/player/age-leagues", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QString selected = self->state().value("ratings.ageLeague").toString();
        QJsonObject answer{
            {"enabled", true},
            {"selectedCode", selected},
            {"leagues", QJsonArray{QJsonObject{{"code", "AGE_6_9"}, {"name", "Лига 6–9 лет"}, {"available", true}},
                                   QJsonObject{{"code", "AGE_10_13"}, {"name", "Лига 10–13 лет"}, {"available", true}}}}};
        // The player's standing in the chosen league, once one is chosen.
        if (!selected.isEmpty())
            answer.insert("current", QJsonObject{{"leagueCode", selected}, {"ratingTotal", 1515}, {"adminLocked", false}});
        return SandboxResponse::json(answer);
    });

    sandbox.on("POST", "/v1/player/age-leagues/([^/]+)/select", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QString code = request.captures.value(0);
        if (code != "AGE_6_9" && code != "AGE_10_13")
            return SandboxResponse::error(404, "LEAGUE_NOT_FOUND");
        self->state().insert("ratings.ageLeague", code);
        return SandboxResponse::json(QJsonObject{{"selectedCode", code}});
    });

    sandbox.on("POST", "/v1/player/leagues/([^/]+)/applications", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonObject{{"id", "app-" + QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                 {"leagueCode", request.captures.value(0)},
                                                 {"message", request.json().value("message")},
                                                 {"status", "PENDING"}});
    });

    sandbox.on("POST", "/v1/player/league-applications/([^/]+)/withdraw", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonObject{{"id", request.captures.value(0)}, {"status", "WITHDRAWN"}});
    });

    sandbox.on("GET", "/v1/player/tournaments/([^/]+)/feedback", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QVariant mine = self->state().value("ratings.feedback." + request.captures.value(0));
        return SandboxResponse::json(QJsonObject{{"average", 8.4},
                                                 {"voteCount", 57},
                                                 {"myScore", mine.isValid() ? QJsonValue(mine.toInt()) : QJsonValue::Null},
                                                 {"canVote", true}});
    });

    sandbox.on("POST", "/v1/player/tournaments/([^/]+)/feedback", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const int score = request.json().value("score").toInt();
        if (score < 1 || score > 10)
            return SandboxResponse::error(422, "SCORE_OUT_OF_RANGE");
        self->state().insert("ratings.feedback." + request.captures.value(0), score);
        return SandboxResponse::json(QJsonObject{{"average", 8.4}, {"voteCount", 58}, {"myScore", score}, {"canVote", true}});
    });
}

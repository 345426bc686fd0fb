/*
 * Answers the player's rating, season, history, league and feedback requests with sample data that
 * is rebuilt from constants on each call. What a player changes goes into the sandbox's shared
 * state under keys starting with "ratings.": the POST handlers for age leagues, applications and
 * feedback write there and the GET handlers read it back. A handler first checks for a token, then
 * takes its input from the query, the path captures or the JSON body. History list and history
 * detail share one set of entries, and leaderboard rows are computed from their place, so separate
 * requests agree with each other.
 */
#include "sandbox.h"

#include <QUuid>

// Ratings, leaderboards, authors, seasons, history, leagues, age leagues, league applications
// and tournament feedback. Any bearer token is accepted for now; a request without one gets 401.

namespace {

SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }

// Keeps the fraction unreduced and the numerator as a string, so 299 thirds become "299" over "3",
// the exact form of the rounded 99.67.
QJsonObject third(int numerator) { return {{"numerator", QString::number(numerator)}, {"denominator", "3"}}; }

// Scores in thirds: shown rounded each looks like x,33 or x,67, and only the exact sum is right.
QJsonArray historyEntries()
{
    // Builds one result from a score counted in whole thirds. The rounded score goes through
    // hundredths: 283 thirds give 9433.33, rounded to 9433, shown as 94.33, while the exact field
    // keeps 283/3. The id doubles as the result revision id.
    auto entry = [](const QString &id, const QString &tournament, const QString &title, const QString &date, int place,
                    int thirds, int accuracy, const QString &ratingState, int delta, const QString &season,
                    const QString &mode, const QString &league) {
        return QJsonObject{{"id", id},
                           {"resultRevisionId", id},
                           {"tournamentId", tournament},
                           {"tournamentTitle", title},
                           {"finishedAt", date},
                           {"place", place},
                           {"totalScore", qRound(thirds * 100.0 / 3) / 100.0},
                           {"totalScoreExact", third(thirds)},
                           {"accuracyBasisPoints", accuracy},
                           {"ratingState", ratingState},
                           {"ratingDelta", delta},
                           {"seasonId", season},
                           {"gameModeKey", mode},
                           {"leagueCode", league}};
    };
    // Newest first, and the list handler keeps this order. The four scores show why the exact
    // field matters: the rounded values add up to 240.32, but the thirds add up to 721, which is
    // 240.33.
    return QJsonArray{
        entry("r-summer-finals", "t-summer-finals", "Летний финал 2026", "2026-12-01T16:00:00Z", 1, 283, 9000, "APPLIED",
              24, "season-2026-autumn", "individual", "SILVER"),
        entry("r-school-cup", "t-school-cup", "Школьный кубок: география", "2026-11-15T12:30:00Z", 2, 262, 8750,
              "APPLIED", 0, "season-2026-autumn", "quick-choice", "SILVER"),
        entry("r-spring-open", "t-spring-open", "Весенний открытый турнир", "2026-04-20T10:00:00Z", 31, 175, 6125,
              "NOT_RATED", -6, "season-2026-spring", "individual", "BRONZE"),
        entry("r-winter-cup", "t-winter-cup", "Зимний кубок", "2025-01-12T09:00:00Z", 7, 1, 4000, "APPLIED", -3,
              "season-2025-winter", "individual", "BRONZE")};
}

// A long leaderboard for paging: 240 players, the demo player 57th.
constexpr int kBoardSize = 240;
// Sets both the number of rows in a page and the step of "nextOffset", so the two can't drift
// apart.
constexpr int kPageSize = 20;
// Used by the summary, the row builder and the "me" block, which must name the same place. With
// pages of 20 it falls on the third page, offset 40, so a client has to page before it meets its
// own row.
constexpr int kOwnPlace = 57;

// The row depends on nothing but its arguments, so a place looks the same however it is reached.
// Totals drop by 13 a place, from 3987 at place 1 to 880 at place 240, which keeps the order
// strict and the values positive.
QJsonObject boardRow(int place, const QString &scope)
{
    const QStringList names{"Мария", "Тимур", "Соня", "Артём", "Вика", "Лев", "Ева", "Никита", "Алиса", "Глеб"};
    const QStringList cities{"Казань", "Уфа", "Тверь", "Самара", "Пермь"};
    // Shifts the names so that boards of different scopes can be told apart: place 1 is "Тимур 1"
    // on the global board and "Вика 1" on the others.
    const int shift = scope == "global" ? 0 : 3;
    // The player's own row has another shape: "fullName" in place of "displayName", an avatar, and
    // no tournament count. Its account id equals the one in the "me" block, so a client can match
    // the two.
    if (place == kOwnPlace)
        return {{"accountId", "acc-demo"}, {"place", place}, {"fullName", "Демо Игрок"}, {"city", "Казань"},
                {"avatarKey", "avatar-neon-bird"}, {"total", 4000 - 13 * place}};
    // Scope and place together make the id unique across boards, as in "acc-global-1". The place
    // is also added to the name, since ten names repeat over the board.
    return {{"accountId", QStringLiteral("acc-%1-%2").arg(scope).arg(place)},
            {"place", place},
            {"displayName", names[(place + shift) % names.size()] + QStringLiteral(" %1").arg(place)},
            {"city", cities[place % cities.size()]},
            {"tournamentsPlayed", 3 + place % 11},
            {"total", 4000 - 13 * place}};
}

// The list is constant except for the "application" fields of SCHOOL-57 and KAZAN, which follow
// the state at the time of the call.
QJsonArray leagueList(const QVariantMap &state)
{
    // Tells three cases apart: no stored value means the player hasn't touched this league and the
    // sample's fallback stands; a stored empty string means withdrawn and gives null; a stored id
    // gives a pending application.
    auto application = [&state](const QString &code, const QJsonValue &fallback) -> QJsonValue {
        const QVariant kept = state.value("ratings.application." + code);
        // Must come before the test for an empty string, because a missing value also converts to
        // an empty string and would then hide the fallback.
        if (!kept.isValid())
            return fallback;
        if (kept.toString().isEmpty())
            return QJsonValue::Null;
        return QJsonObject{{"id", kept.toString()}, {"status", "PENDING"}};
    };
    // Optional fields are left out in places so clients meet their absence: GOLD has no upper
    // rating and no description, and CLUB-OWL has no application. The leagues with joinPolicy
    // APPLICATION must match the codes that the applications handler accepts.
    return QJsonArray{
        QJsonObject{{"code", "BRONZE"}, {"name", "Бронза"}, {"kind", "STANDARD"}, {"badgeKey", "league-bronze"},
                    {"description", "Первые шаги в рейтинге."}, {"minRating", 0}, {"maxRating", 999}},
        QJsonObject{{"code", "SILVER"}, {"name", "Серебро"}, {"kind", "STANDARD"}, {"badgeKey", "league-silver"},
                    {"description", "Уверенные игроки."}, {"minRating", 1000}, {"maxRating", 1499},
                    {"membership", QJsonObject{{"since", "2026-09-01"}}}},
        QJsonObject{{"code", "GOLD"}, {"name", "Золото"}, {"kind", "STANDARD"}, {"badgeKey", "league-gold"},
                    {"minRating", 1500}},
        QJsonObject{{"code", "SCHOOL-57"}, {"name", "Школа № 57"}, {"kind", "SPECIAL"}, {"joinPolicy", "APPLICATION"},
                    {"description", "Ученики и выпускники школы."},
                    {"application", application("SCHOOL-57", QJsonObject{{"id", "app-school"}, {"status", "REJECTED"}})}},
        QJsonObject{{"code", "KAZAN"}, {"name", "Казань"}, {"kind", "SPECIAL"}, {"joinPolicy", "APPLICATION"},
                    {"description", "Игроки из Казани."}, {"application", application("KAZAN", QJsonValue::Null)}},
        QJsonObject{{"code", "CLUB-OWL"}, {"name", "Клуб «Сова»"}, {"kind", "SPECIAL"}, {"joinPolicy", "ADMIN_ONLY"},
                    {"description", "Закрытый клуб."}}};
}

} // namespace

SANDBOX_ROUTES(ratings, installRatingRoutes)
{
    // Handlers outlive this function, so they capture the pointer by value. They are stored in the
    // sandbox itself, which keeps the pointer valid for as long as they can be called.
    Sandbox *self = &sandbox;

    // One total per scope, as a bare array. The scope key "global" is the same one that selects
    // the long board in the leaderboard handler.
    sandbox.on("GET", "/v1/player/ratings/summary", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonArray{
            QJsonObject{{"scopeType", "GLOBAL"}, {"scopeKey", "global"}, {"total", 1259}, {"place", kOwnPlace}},
            QJsonObject{{"scopeType", "LEAGUE"}, {"scopeKey", "SILVER"}, {"total", 1259}, {"place", 12}},
            QJsonObject{{"scopeType", "SEASON_GLOBAL"}, {"scopeKey", "season-2026-autumn"}, {"total", 310}, {"place", 8}}});
    });

    // Pages of 20 by offset; "nextOffset" until the last page.
    sandbox.on("GET", "/v1/player/ratings/leaderboard", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // A missing or non-numeric offset converts to 0 and a negative one is raised to 0, so the
        // first place is never below 1.
        const int offset = qMax(0, request.query.queryItemValue("offset").toInt());
        const QString scope = request.query.queryItemValue("scopeKey", QUrl::FullyDecoded);
        // Three board lengths to try: 240 rows for "global", none for a scope starting with
        // "season-2025", and 45 for anything else, a missing scope included. The 45 rows come as
        // pages of 20, 20 and 5.
        const int size = scope == "global" ? kBoardSize : scope.startsWith("season-2025") ? 0 : 45;
        QJsonArray items;
        // Places count from 1 and offsets from 0: offset 40 on the global board gives places 41 to
        // 60. An offset at or past the end runs no iteration and leaves "items" empty.
        for (int place = offset + 1; place <= qMin(size, offset + kPageSize); ++place)
            items.append(boardRow(place, scope));
        QJsonObject answer{{"items", items}};
        // Sent with each page of a board long enough to hold the player's place, so the client
        // knows its standing before reaching that row. Boards of 45 or 0 rows leave it out.
        if (size >= kOwnPlace)
            answer.insert("me", QJsonObject{{"accountId", "acc-demo"}, {"place", kOwnPlace}, {"total", 4000 - 13 * kOwnPlace}});
        // The strict comparison stops paging at the exact end: on 240 rows, offset 200 gives 220,
        // while offset 220 would give 240 and so sends no key.
        if (offset + kPageSize < size)
            answer.insert("nextOffset", offset + kPageSize);
        return SandboxResponse::json(answer);
    });

    sandbox.on("GET", "/v1/player/ratings/authors", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // The last author has no votes and therefore no "average" key, which a client must not
        // read as an average of zero.
        return SandboxResponse::json(QJsonObject{{"items", QJsonArray{
            QJsonObject{{"place", 1}, {"displayName", "Анна Соколова"}, {"average", 9.1}, {"voteCount", 1204}},
            QJsonObject{{"place", 2}, {"displayName", "Мария Лебедева"}, {"average", 8.65}, {"voteCount", 860}},
            QJsonObject{{"place", 3}, {"displayName", "Илья Громов"}, {"voteCount", 0}}}}});
    });

    sandbox.on("GET", "/v1/player/seasons", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // One season for each of four states, not in date order. The fields vary on purpose for
        // the reader: the draft has "title" in place of "name" and no end, and the archived one
        // has neither name nor title, leaving just the id to show. Three of the ids also occur in
        // the history entries.
        return SandboxResponse::json(QJsonArray{
            QJsonObject{{"id", "season-2026-autumn"}, {"name", "Осень 2026"}, {"startsAt", "2026-09-01T00:00:00+03:00"},
                        {"endsAt", "2026-12-31T23:59:59+03:00"}, {"state", "ACTIVE"}},
            QJsonObject{{"id", "season-2027-winter"}, {"title", "Зима 2027"}, {"startsAt", "2027-01-10T00:00:00+03:00"},
                        {"state", "DRAFT"}},
            QJsonObject{{"id", "season-2026-spring"}, {"name", "Весна 2026"}, {"startsAt", "2026-03-01T00:00:00+03:00"},
                        {"endsAt", "2026-05-31T23:59:59+03:00"}, {"state", "CLOSED"}},
            QJsonObject{{"id", "season-2025-winter"}, {"startsAt", "2025-01-01T00:00:00+03:00"},
                        {"endsAt", "2025-02-28T23:59:59+03:00"}, {"state", "ARCHIVED"}}});
    });

    // Filters are joined by AND, and an absent or empty one lets everything through. With no match
    // the answer is an empty array and status 200.
    sandbox.on("GET", "/v1/player/history", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        QJsonArray out;
        for (const QJsonValue &value : historyEntries()) {
            const QJsonObject entry = value.toObject();
            bool keep = true;
            // These names serve both as query parameters and as keys of the entry, so a new filter
            // of this kind needs no more than its name here, provided the entry has a string field
            // so called.
            for (const char *key : {"seasonId", "gameModeKey", "leagueCode"}) {
                const QString wanted = request.query.queryItemValue(key, QUrl::FullyDecoded);
                keep = keep && (wanted.isEmpty() || entry.value(key).toString() == wanted);
            }
            const QString year = request.query.queryItemValue("year");
            // Works as a prefix test on the ISO date: "2026" keeps three entries and "2025" keeps
            // one.
            keep = keep && (year.isEmpty() || entry.value("finishedAt").toString().startsWith(year));
            if (keep)
                out.append(entry);
        }
        return SandboxResponse::json(out);
    });

    sandbox.on("GET", "/v1/player/history/([^/]+)", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // Looks in the same entries as the list, so an id taken from there is found here. The loop
        // works on a copy, and the fields added below don't show up in the list.
        for (const QJsonValue &value : historyEntries()) {
            QJsonObject entry = value.toObject();
            // The pattern is matched against the whole path, so the first capture is the result
            // id.
            if (entry.value("id").toString() != request.captures.value(0))
                continue;
            // The answer counts and the review below are the same for whichever result is asked
            // for.
            entry.insert("correctAnswers", 7);
            entry.insert("incorrectAnswers", 2);
            entry.insert("skippedAnswers", 1);
            // The player's row copies place and both scores from the entry, so the standings can't
            // disagree with the result's header. The row above it is fixed at 299 thirds, or
            // 99.67.
            entry.insert("standings", QJsonArray{
                QJsonObject{{"place", 1}, {"displayName", "Мария"}, {"totalScore", 99.67}, {"totalScoreExact", third(299)}},
                QJsonObject{{"place", entry.value("place")}, {"own", true}, {"displayName", "Демо Игрок"},
                            {"totalScore", entry.value("totalScore")}, {"totalScoreExact", entry.value("totalScoreExact")}}});
            // Three shapes of a reviewed answer: right, wrong, and one with neither outcome nor
            // selected answer, whose correct answer comes as a key in place of text. Exact points
            // accompany the value that rounding changed, 10/3 shown as 3.33.
            entry.insert("answerReview", QJsonArray{
                QJsonObject{{"outcome", "CORRECT"}, {"questionNumber", 1}, {"questionText", "Самая длинная река Европы?"},
                            {"selectedAnswerText", "Волга"}, {"correctAnswerText", "Волга"}, {"earnedPoints", 3.33},
                            {"earnedPointsExact", third(10)}},
                QJsonObject{{"outcome", "INCORRECT"}, {"questionNumber", 2}, {"questionText", "Столица Перу?"},
                            {"selectedAnswerText", "Кито"}, {"correctAnswerText", "Лима"}, {"earnedPoints", 0}},
                QJsonObject{{"questionNumber", 3}, {"questionText", "Сколько планет в Солнечной системе?"},
                            {"correctAnswerKey", "B"}, {"earnedPoints", 0}}});
            return SandboxResponse::json(entry);
        }
        return SandboxResponse::error(404, "RESULT_NOT_FOUND");
    });

    // Official age leagues are off unless the sandbox state turns them on ("ratings.ageLeagues").
    sandbox.on("GET", "/v1/player/age-leagues", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // A key that was never set converts to false, which is why the feature is off by default.
        if (!self->state().value("ratings.ageLeagues").toBool())
            return SandboxResponse::error(404, "AGE_LEAGUES_DISABLED");
        // Falls back to the base league until the select handler has stored a choice.
        const QString current = self->state().value("ratings.ageLeague", "AGE_10_13").toString();
        // "current" follows the stored choice while "baseLeagueCode" stays constant, so the two
        // differ once the player has moved. The adult league's null "maxAge" stands for no upper
        // limit.
        return SandboxResponse::json(QJsonObject{
            {"enabled", true},
            {"current", QJsonObject{{"leagueCode", current}, {"ratingTotal", 310}, {"adminLocked", false}}},
            {"baseLeagueCode", "AGE_10_13"},
            {"profileComplete", true},
            {"leagues", QJsonArray{
                QJsonObject{{"code", "AGE_6_9"}, {"name", "Лига 6–9 лет"}, {"minAge", 6}, {"maxAge", 9}, {"selectable", false}},
                QJsonObject{{"code", "AGE_10_13"}, {"name", "Лига 10–13 лет"}, {"minAge", 10}, {"maxAge", 13}, {"selectable", true}},
                QJsonObject{{"code", "AGE_14_17"}, {"name", "Лига 14–17 лет"}, {"minAge", 14}, {"maxAge", 17}, {"selectable", true}},
                QJsonObject{{"code", "AGE_18"}, {"name", "Взрослая лига"}, {"minAge", 18}, {"maxAge", QJsonValue::Null}, {"selectable", true}}}}});
    });

    sandbox.on("POST", "/v1/player/age-leagues/([^/]+)/select", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QString code = request.captures.value(0);
        // Keep this list equal to the leagues marked "selectable" in the GET answer. AGE_6_9 and
        // unknown codes get the same 409.
        if (!QStringList{"AGE_10_13", "AGE_14_17", "AGE_18"}.contains(code))
            return SandboxResponse::error(409, "LEAGUE_NOT_SELECTABLE");
        // Read back as the current league by the next GET.
        self->state().insert("ratings.ageLeague", code);
        return SandboxResponse::json(QJsonObject{{"leagueCode", code}});
    });

    sandbox.on("GET", "/v1/player/leagues", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // The rating of 1259 lies within SILVER's range of 1000 to 1499, the league that carries
        // the membership.
        return SandboxResponse::json(QJsonObject{{"ratingTotal", 1259}, {"leagues", leagueList(self->state())}});
    });

    sandbox.on("POST", "/v1/player/leagues/([^/]+)/applications", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QString code = request.captures.value(0);
        // Covers the leagues joined by application; standard leagues, the closed club and unknown
        // codes alike get 409.
        if (code != "SCHOOL-57" && code != "KAZAN")
            return SandboxResponse::error(409, "LEAGUE_CLOSED");
        // A new id for each application, so withdrawing names a particular one and not the league.
        const QString id = "app-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Stored in both directions: league to id for the league list, and id to league for the
        // withdraw handler, which receives nothing but the id. Both writes are needed, or a listed
        // application couldn't be withdrawn.
        self->state().insert("ratings.application." + code, id);
        self->state().insert("ratings.applicationLeague." + id, code);
        return SandboxResponse::json(QJsonObject{{"id", id}, {"leagueCode", code}, {"status", "PENDING"}});
    });

    sandbox.on("POST", "/v1/player/league-applications/([^/]+)/withdraw", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QString id = request.captures.value(0);
        // The reverse key written on applying is the proof that the id exists; an unknown id gives
        // an empty code and a 404.
        const QString code = self->state().value("ratings.applicationLeague." + id).toString();
        if (code.isEmpty())
            return SandboxResponse::error(404, "APPLICATION_NOT_FOUND");
        // Stores an empty string and doesn't remove the key. With the key gone, the league list
        // would return to its fallback, and SCHOOL-57 would show its rejected sample application
        // again.
        self->state().insert("ratings.application." + code, QString());
        return SandboxResponse::json(QJsonObject{{"id", id}, {"status", "WITHDRAWN"}});
    });

    sandbox.on("GET", "/v1/player/tournaments/([^/]+)/feedback", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QVariant mine = self->state().value("ratings.feedback." + request.captures.value(0));
        // "myScore" is null until the player has voted, so a client can tell no vote from a
        // number. The average and the vote count are constants.
        return SandboxResponse::json(QJsonObject{{"average", 8.4},
                                                 {"voteCount", 57},
                                                 {"myScore", mine.isValid() ? QJsonValue(mine.toInt()) : QJsonValue::Null},
                                                 {"canVote", true}});
    });

    sandbox.on("POST", "/v1/player/tournaments/([^/]+)/feedback", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // A missing score, a string, a fraction such as 7.5 or a body that isn't JSON converts to
        // 0, so the range test below also rejects malformed input.
        const int score = request.json().value("score").toInt();
        if (score < 1 || score > 10)
            return SandboxResponse::error(422, "SCORE_OUT_OF_RANGE");
        // Keyed by tournament, so a second vote replaces the first.
        self->state().insert("ratings.feedback." + request.captures.value(0), score);
        // The count is the 57 of the GET answer plus this vote.
        return SandboxResponse::json(QJsonObject{{"average", 8.4}, {"voteCount", 58}, {"myScore", score}, {"canVote", true}});
    });
}

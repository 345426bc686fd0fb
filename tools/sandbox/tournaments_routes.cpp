/*
 * Plays the tournament side of the player's service on a fixed set of samples. The samples are
 * rebuilt for each request with times relative to now, and what the player has done is laid over
 * them from the shared state: "tournaments.enrolled" holds the ids joined, and
 * "tournaments.startAt" holds starts set by enrolling. Enrolling and leaving change these two
 * values, while catalogue, detail and lobby read them. The same list of guest tournaments limits
 * the public catalogue and is passed to other areas through the state.
 */
#include "sandbox.h"

#include <QDateTime>

// Tournament catalogue, detail, lobby, materials, leagues, enrolment, leaving and watching.
// Any bearer token is accepted for now (sign-in is another area's sandbox); a request without
// one gets 401, except the public catalogue.

namespace {

// Negative offsets give past times: -900 is a quarter of an hour ago. The clock is read on each
// call, so a sample's start moves along with it and a tournament due in 600 seconds stays 600
// seconds away.
QString at(qint64 secondsFromNow)
{
    return QDateTime::currentDateTimeUtc().addSecs(secondsFromNow).toString(Qt::ISODate);
}

// Nine tournaments that between them cover the statuses open, lobby, running, scheduled, finished
// and cancelled, and three kinds of access. The order here is the order of the catalogue.
QJsonArray sampleTournaments()
{
    // Fills in the common case, open access and no preview; the samples that differ overwrite
    // those keys afterwards, since insert replaces an existing value. An empty league array is
    // sent where a tournament names no leagues.
    auto tournament = [](const QString &id, int number, const QString &title, const QString &status,
                         qint64 startIn, const QString &mode, const QString &author, int registered, int capacity,
                         int questions, const QJsonArray &leagues, const QString &trophy) {
        return QJsonObject{{"id", id},
                           {"tournamentId", id},
                           {"tournamentNumber", QString::number(number)},
                           {"title", title},
                           {"status", status},
                           {"startAt", at(startIn)},
                           {"gameModeLabel", mode},
                           {"authorName", author},
                           {"registeredCount", registered},
                           {"capacity", capacity},
                           {"questionCount", questions},
                           {"allowedLeagueCodes", leagues},
                           {"trophyKey", trophy},
                           {"registrationAccess", "OPEN"},
                           {"previewOnly", false}};
    };
    QJsonArray list;
    list.append(tournament("t-autumn-cup", 101, "Осенний кубок эрудитов", "REGISTRATION_OPEN", 3 * 86400,
                           "individual", "Анна Соколова", 148, 500, 30, QJsonArray{}, "trophy-03"));
    list.append(tournament("t-space-quiz", 102, "Космическая викторина", "LOBBY_OPEN", 600, "quick-choice",
                           "Илья Громов", 62, 100, 20, QJsonArray{"JUNIOR", "JUNIOR_PLUS"}, "trophy-07"));
    list.append(tournament("t-live-history", 103, "История России: живой эфир", "RUNNING", -900, "individual",
                           "Мария Лебедева", 311, 400, 25, QJsonArray{}, "trophy-01"));
    // Scheduled and not yet open, so eligibility reports REGISTRATION_CLOSED for it.
    QJsonObject upcoming = tournament("t-winter-marathon", 104, "Зимний марафон знаний", "SCHEDULED", 14 * 86400,
                                      "erudit-marathon", "Пётр Васильев", 0, 1000, 60, QJsonArray{"PRO"}, "trophy-10");
    upcoming.insert("previewOnly", true);
    upcoming.insert("previewDescription", "Регистрация откроется за неделю до старта.");
    list.append(upcoming);
    // The sample that leads through the promo code exchange in the enrol handler.
    QJsonObject promo = tournament("t-family-evening", 105, "Семейный вечер загадок", "REGISTRATION_OPEN", 5 * 86400,
                                   "team", "Ольга Миронова", 40, 60, 15, QJsonArray{}, "trophy-05");
    promo.insert("registrationAccess", "SUBSCRIPTION_OR_PROMO");
    list.append(promo);
    // Full at 30 of 30 and limited to subscribers, for which eligibility gives
    // SUBSCRIPTION_REQUIRED.
    QJsonObject subscribers = tournament("t-club-night", 106, "Вечер клуба знатоков", "REGISTRATION_OPEN", 2 * 86400,
                                         "individual", "Илья Громов", 30, 30, 35, QJsonArray{"PRO"}, "trophy-08");
    subscribers.insert("registrationAccess", "SUBSCRIPTION_ONLY");
    list.append(subscribers);
    list.append(tournament("t-summer-finals", 99, "Летний финал 2026", "FINISHED", -20 * 86400, "individual",
                           "Анна Соколова", 480, 500, 40, QJsonArray{}, "trophy-02"));
    list.append(tournament("t-spring-relay", 97, "Весенняя эстафета", "FINISHED", -60 * 86400, "team", "Ольга Миронова",
                           96, 100, 24, QJsonArray{"JUNIOR"}, "trophy-06"));
    list.append(tournament("t-rainy-quiz", 98, "Дождливая викторина", "CANCELLED", -30 * 86400, "quick-choice",
                           "Пётр Васильев", 12, 200, 20, QJsonArray{}, "trophy-09"));
    return list;
}

// Returns a copy, so callers can add fields without changing the sample. An unknown or empty id
// gives nullopt, which has to be checked before use.
std::optional<QJsonObject> findTournament(const QString &id)
{
    for (const QJsonValue &value : sampleTournaments()) {
        if (value.toObject().value("id").toString() == id)
            return value.toObject();
    }
    return std::nullopt;
}

// Gives a copy, empty if nothing is stored. A change takes effect only when the list is inserted
// into the state again.
QStringList enrolled(Sandbox &sandbox) { return sandbox.state().value("tournaments.enrolled").toStringList(); }

// The tournaments a guest may enter: the only ones the public catalogue lists (guest_routes.cpp
// enrols guests in these alone).
const QStringList guestTournaments{"t-space-quiz", "t-live-history", "t-family-evening"};

// The lobby's tournament starts this long after a player enrols in it; the active-game check
// (gameplay_routes.cpp) names its game from then on.
constexpr qint64 startAfterEnrolmentSeconds = 15;
// The one tournament whose enrolment sets a start of its own; the others keep their sample times.
const QString lobbyTournament = QStringLiteral("t-autumn-cup");
// Compared exactly, letter case included.
const QString promoCode = QStringLiteral("ЗАГАДКА");

// The start set at enrolment ("tournaments.startAt": id -> ms since the epoch), else the sample's.
QJsonValue startAt(Sandbox &sandbox, const QJsonObject &tournament)
{
    // A missing key converts to an empty map, so before the first enrolment the sample's time is
    // used.
    const QVariantMap starts = sandbox.state().value("tournaments.startAt").toMap();
    const QString id = tournament.value("id").toString();
    // Tests for the key, because value() would give 0 for a missing one and the start would come
    // out as 1970.
    if (starts.contains(id))
        return QDateTime::fromMSecsSinceEpoch(starts.value(id).toLongLong(), Qt::UTC).toString(Qt::ISODate);
    return tournament.value("startAt");
}

// The sample player holds no subscription: these admit only with a promo code.
bool needsPromo(const QJsonObject &tournament)
{
    const QString access = tournament.value("registrationAccess").toString();
    return access == "PROMO_ONLY" || access == "SUBSCRIPTION_OR_PROMO";
}

// Gives at most one reason, and the order of the tests decides which. Being enrolled comes first:
// the running history game reports ALREADY_REGISTERED, not REGISTRATION_CLOSED. The family evening
// gets past the first two tests and gives PROMO_REQUIRED; the autumn cup, before enrolment, passes
// them all and is eligible.
QJsonObject eligibility(Sandbox &sandbox, const QJsonObject &tournament)
{
    const QString id = tournament.value("id").toString();
    const QString status = tournament.value("status").toString();
    QJsonArray reasons;
    if (enrolled(sandbox).contains(id))
        reasons.append("ALREADY_REGISTERED");
    else if (status != "REGISTRATION_OPEN" && status != "LOBBY_OPEN")
        reasons.append("REGISTRATION_CLOSED");
    else if (needsPromo(tournament))
        reasons.append("PROMO_REQUIRED");
    else if (tournament.value("registrationAccess").toString() == "SUBSCRIPTION_ONLY")
        reasons.append("SUBSCRIPTION_REQUIRED");
    return QJsonObject{{"eligible", reasons.isEmpty()}, {"reasonCodes", reasons}};
}

bool unauthorized(const SandboxRequest &request) { return request.bearer().isEmpty(); }

// The unnamed namespace lets this share its name with the helper in the ratings routes without a
// clash at link time.
SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }

// Small enough that the nine samples already take three pages.
constexpr int pageSize = 3;

} // namespace

SANDBOX_ROUTES(tournaments, installTournamentRoutes)
{
    Sandbox *self = &sandbox;
    // The demo player starts enrolled in the space quiz, the live history game and last summer's final.
    sandbox.state().insert("tournaments.enrolled", QStringList{"t-space-quiz", "t-live-history", "t-summer-finals"});
    // The constant can't be seen outside this source file, so its value is handed on through the
    // state.
    sandbox.state().insert("tournaments.guestOpen", guestTournaments);

    // The one handler here that answers without a token. Filtering by status and by guest access
    // comes before paging, so the cursor counts matching tournaments and not samples.
    sandbox.on("GET", "/v1/player/tournaments", [self](const SandboxRequest &request) {
        QJsonArray all;
        const QString status = request.query.queryItemValue("status", QUrl::FullyDecoded);
        // Read once before the loop, since the list is the same for each tournament.
        const QStringList mine = enrolled(*self);
        for (const QJsonValue &value : sampleTournaments()) {
            QJsonObject tournament = value.toObject();
            // The status has to match exactly; an absent or empty parameter keeps all of them.
            if (!status.isEmpty() && tournament.value("status").toString() != status)
                continue;
            // Guests don't learn of the other tournaments even when they ask for a status those
            // have.
            if (unauthorized(request) && !guestTournaments.contains(tournament.value("id").toString()))
                continue;
            tournament.insert("registrationStatus",
                              mine.contains(tournament.value("id").toString()) ? "REGISTERED" : "NOT_REGISTERED");
            all.append(tournament);
        }
        // The public catalogue (no token) is one page of the tournaments open to guests; the
        // player's catalogue is paged by cursor.
        if (unauthorized(request))
            return SandboxResponse::json(QJsonObject{{"tournaments", all}, {"nextCursor", QJsonValue::Null}});
        const QString cursor = request.query.queryItemValue("cursor", QUrl::FullyDecoded);
        // The cursor is the offset after a fixed prefix of five characters: "page+3" means start
        // at the fourth match. A missing cursor or one without the prefix starts at the beginning,
        // as does a prefix followed by something that isn't a number. QUrlQuery doesn't read a
        // plus sign as a space, so the prefix survives the trip.
        const int offset = cursor.startsWith("page+") ? cursor.mid(5).toInt() : 0;
        QJsonArray page;
        // The explicit int is needed because the array's size has a wider type than the other
        // argument. An offset past the end yields an empty page.
        for (int i = offset; i < std::min<int>(all.size(), offset + pageSize); ++i)
            page.append(all[i]);
        // Strict, so a list that ends exactly with the page has no next cursor: with nine matches,
        // offset 3 gives "page+6" and offset 6 gives null.
        const bool more = offset + pageSize < all.size();
        // The server's time lets a client count down to "startAt" without relying on its own
        // clock.
        return SandboxResponse::json(QJsonObject{
            {"tournaments", page},
            {"nextCursor", more ? QJsonValue(QStringLiteral("page+%1").arg(offset + pageSize)) : QJsonValue::Null},
            {"serverTime", at(0)}});
    });

    sandbox.on("GET", "/v1/player/tournaments/([^/]+)", [self](const SandboxRequest &request) {
        if (unauthorized(request))
            return noToken();
        // Not const, because the detail fields are added straight to this copy.
        std::optional<QJsonObject> tournament = findTournament(request.captures.value(0));
        if (!tournament)
            return SandboxResponse::error(404, "TOURNAMENT_NOT_FOUND");
        const bool registered = enrolled(*self).contains(tournament->value("id").toString());
        tournament->insert("registrationStatus", registered ? "REGISTERED" : "NOT_REGISTERED");
        tournament->insert("description",
                           "Вопросы по истории, географии и науке. Отвечайте быстро и точно — очки зависят от скорости.");
        tournament->insert("rules", QJsonArray{"На каждый вопрос даётся 20 секунд.", "Ответ можно выбрать один раз.",
                                               "Побеждает участник с наибольшим числом очков."});
        // Computed from the status and access of the sample together with the enrolment list, so
        // it shows the reason a client can expect before trying to enrol.
        tournament->insert("eligibility", eligibility(*self, *tournament));
        // Replaces the sample's moving time with the fixed start, if enrolment has set one. The
        // lobby does the same, so both screens count down to one moment.
        tournament->insert("startAt", startAt(*self, *tournament));
        tournament->insert("organizer", "Вельмора");
        // Two questions a minute in whole numbers: 25 questions give 12 minutes.
        tournament->insert("expectedDurationMinutes", tournament->value("questionCount").toInt() / 2);
        tournament->insert("registrationOpensAt", at(-7 * 86400));
        // Registration ends at the very moment the tournament starts, and follows the start when
        // enrolment moves it.
        tournament->insert("registrationClosesAt", startAt(*self, *tournament));
        tournament->insert("answerSeconds", 20);
        return SandboxResponse::json(*tournament);
    });

    sandbox.on("GET", "/v1/player/tournaments/([^/]+)/lobby", [self](const SandboxRequest &request) {
        if (unauthorized(request))
            return noToken();
        const std::optional<QJsonObject> tournament = findTournament(request.captures.value(0));
        if (!tournament)
            return SandboxResponse::error(404, "TOURNAMENT_NOT_FOUND");
        // Status and counts come from the sample and don't change with enrolment; "registered" and
        // "startAt" do. One participant has no avatar key, so a client needs a picture to fall
        // back on.
        return SandboxResponse::json(QJsonObject{
            {"tournamentId", tournament->value("id")},
            {"title", tournament->value("title")},
            {"status", tournament->value("status")},
            {"startAt", startAt(*self, *tournament)},
            {"registered", enrolled(*self).contains(tournament->value("id").toString())},
            {"participantCount", tournament->value("registeredCount")},
            {"capacity", tournament->value("capacity")},
            {"participants",
             QJsonArray{QJsonObject{{"displayName", "Мария"}, {"city", "Казань"}, {"avatarKey", "avatar-bright-girl"}},
                        QJsonObject{{"displayName", "Тимур"}, {"city", "Уфа"}, {"avatarKey", "avatar-robo-helper"}},
                        QJsonObject{{"displayName", "Соня"}, {"city", "Тверь"}},
                        QJsonObject{{"displayName", "Артём"}, {"city", "Пермь"}, {"avatarKey", "avatar-wizard-cat"}}}}});
    });

    sandbox.on("GET", "/v1/player/tournaments/([^/]+)/spectator-access", [](const SandboxRequest &request) {
        if (unauthorized(request))
            return noToken();
        const std::optional<QJsonObject> tournament = findTournament(request.captures.value(0));
        if (!tournament)
            return SandboxResponse::error(404, "TOURNAMENT_NOT_FOUND");
        // Depends on the status alone, so of the samples just the live history game can be
        // watched.
        return SandboxResponse::json(QJsonObject{{"enabled", tournament->value("status").toString() == "RUNNING"}});
    });

    sandbox.on("GET", "/v1/player/materials", [](const SandboxRequest &request) {
        if (unauthorized(request))
            return noToken();
        const QString id = request.query.queryItemValue("tournamentId", QUrl::FullyDecoded);
        // An unknown or missing tournament gives an empty list with status 200, unlike the
        // handlers that take the id from the path and answer 404.
        if (!findTournament(id))
            return SandboxResponse::json(QJsonArray{});
        // The ids are made from the tournament's id, such as "t-autumn-cup-m1", so they stay
        // unique between tournaments.
        return SandboxResponse::json(QJsonArray{
            QJsonObject{{"id", id + "-m1"}, {"title", "Правила турнира"}, {"kind", "RULES"},
                        {"body", "Играйте честно: подсказки и поиск в интернете запрещены."}},
            QJsonObject{{"id", id + "-m2"}, {"title", "Темы вопросов"}, {"kind", "TOPICS"},
                        {"body", "История, география, животные, космос и литература."}}});
    });

    sandbox.on("GET", "/v1/player/leagues", [](const SandboxRequest &request) {
        if (unauthorized(request))
            return noToken();
        return SandboxResponse::json(QJsonObject{
            {"currentLeagueCode", "JUNIOR"},
            {"leagues", QJsonArray{QJsonObject{{"code", "JUNIOR"}, {"name", "Юниоры"}, {"kind", "STANDARD"}},
                                   QJsonObject{{"code", "JUNIOR_PLUS"}, {"name", "Юниоры+"}, {"kind", "STANDARD"}},
                                   QJsonObject{{"code", "PRO"}, {"name", "Профи"}, {"kind", "STANDARD"}},
                                   QJsonObject{{"code", "SPECIAL_AUTHORS"}, {"name", "Лига авторов"},
                                               {"kind", "SPECIAL"}, {"applicationStatus", "NONE"}}}}});
    });

    // Checks run from general to specific: the tournament exists, registration is open, the promo
    // code fits. The state of enrolment is touched only after these, so a refusal leaves the
    // player's list as it was.
    sandbox.on("POST", "/v1/player/tournaments/([^/]+)/enroll", [self](const SandboxRequest &request) {
        if (unauthorized(request))
            return noToken();
        const std::optional<QJsonObject> tournament = findTournament(request.captures.value(0));
        if (!tournament)
            return SandboxResponse::error(404, "TOURNAMENT_NOT_FOUND");
        const QString status = tournament->value("status").toString();
        if (status != "REGISTRATION_OPEN" && status != "LOBBY_OPEN") {
            // Built by hand because error() has no room for "reasonCodes", which uses the same
            // codes as the eligibility answer.
            QJsonObject refusal{{"code", "REGISTRATION_CLOSED"}, {"reasonCodes", QJsonArray{"REGISTRATION_CLOSED"}}};
            return SandboxResponse::json(refusal, 409);
        }
        // The promo tournament refuses the first code it is given, then takes its own code.
        const QString promo = request.json().value("promoCode").toString();
        if (needsPromo(*tournament)) {
            // Read before the next line sets it, or the first attempt would already look like the
            // second.
            const bool refusedOnce = self->state().value("tournaments.promoRefused").toBool();
            self->state().insert("tournaments.promoRefused", true);
            // With the right code both times, the first attempt gets 403 and the second succeeds;
            // a wrong code is refused whatever the attempt. The first request counts even if it
            // carries no code, and leaving the tournament doesn't reset this.
            if (!refusedOnce || promo != promoCode) {
                QJsonObject refusal{{"code", "PROMO_REQUIRED"}, {"reasonCodes", QJsonArray{"PROMO_REQUIRED"}}};
                return SandboxResponse::json(refusal, 403);
            }
        }
        const QString id = tournament->value("id").toString();
        QStringList mine = enrolled(*self);
        // Enrolling twice is allowed and answers the same way, but the id must not be stored
        // twice.
        if (!mine.contains(id))
            mine.append(id);
        self->state().insert("tournaments.enrolled", mine);
        if (id == lobbyTournament) {
            // The map is a copy: it is changed here and stored whole below, which keeps the starts
            // of other ids.
            QVariantMap starts = self->state().value("tournaments.startAt").toMap();
            const int pace = self->state().value("sandbox.pacePercent", 100).toInt();
            // Seconds times 1000, scaled by a percentage, comes to seconds times 10 times the
            // pace. At the default of 100 that is 15 * 10 * 100 = 15000 ms; at 50 the wait is 7500
            // ms. Enrolling again sets the start anew.
            starts.insert(id, QDateTime::currentMSecsSinceEpoch() + startAfterEnrolmentSeconds * 10 * pace);
            self->state().insert("tournaments.startAt", starts);
        }
        return SandboxResponse::json(QJsonObject{{"registrationStatus", "REGISTERED"}, {"tournamentId", tournament->value("id")}});
    });

    // Leaving a tournament never joined, or one that doesn't exist, changes nothing and still
    // succeeds.
    sandbox.on("POST", "/v1/player/tournaments/([^/]+)/leave", [self](const SandboxRequest &request) {
        if (unauthorized(request))
            return noToken();
        QStringList mine = enrolled(*self);
        mine.removeAll(request.captures.value(0));
        self->state().insert("tournaments.enrolled", mine);
        QVariantMap starts = self->state().value("tournaments.startAt").toMap();
        // Without this the old start would remain after leaving, and detail and lobby would go on
        // showing it in place of the sample's time.
        starts.remove(request.captures.value(0));
        self->state().insert("tournaments.startAt", starts);
        return SandboxResponse::json(QJsonObject{{"registrationStatus", "NOT_REGISTERED"}});
    });

    sandbox.on("POST", "/v1/player/tournaments/([^/]+)/watch", [](const SandboxRequest &request) {
        if (unauthorized(request))
            return noToken();
        const QString id = request.captures.value(0);
        if (!findTournament(id))
            return SandboxResponse::error(404, "TOURNAMENT_NOT_FOUND");
        // The stream's name is derived from the tournament, as in "spectator:t-live-history", so
        // repeated calls give the same one and nothing needs storing.
        return SandboxResponse::json(QJsonObject{{"streamId", "spectator:" + id}});
    });
}

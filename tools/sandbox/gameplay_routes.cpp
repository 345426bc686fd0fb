#include "sandbox.h"

#include <QDateTime>

// The game runtime: the running game, a session's state and a tournament's result. Any bearer
// token is accepted for now; a request without one gets 401.

namespace {

SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }

QString at(qint64 secondsFromNow) { return QDateTime::currentDateTimeUtc().addSecs(secondsFromNow).toString(Qt::ISODateWithMs); }

} // namespace

SANDBOX_ROUTES(gameplay, installGameplayRoutes)
{
    // An enrolled tournament whose start (set at enrolment) has passed has a running game; else the
    // live history tournament has one for every player who asks.
    Sandbox *self = &sandbox;
    sandbox.on("GET", "/v1/player/realtime/active", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QStringList enrolled = self->state().value("tournaments.enrolled").toStringList();
        const QVariantMap starts = self->state().value("tournaments.startAt").toMap();
        for (auto it = starts.begin(); it != starts.end(); ++it) {
            if (!enrolled.contains(it.key()) || it.value().toLongLong() > QDateTime::currentMSecsSinceEpoch())
                continue;
            const QString session = "s-" + it.key() + "-1";
            return SandboxResponse::json(QJsonObject{{"active", true},
                                                     {"tournamentId", it.key()},
                                                     {"sessionId", session},
                                                     {"streams", QJsonArray{"game:" + session}},
                                                     {"moduleId", "quick-choice"}});
        }
        return SandboxResponse::json(QJsonObject{{"active", true},
                                                 {"tournamentId", "t-live-history"},
                                                 {"sessionId", "s-live-history-1"},
                                                 {"streams", QJsonArray{"game:s-live-history-1"}},
                                                 {"moduleId", "individual"}});
    });

    sandbox.on("GET", "/v1/player/game-runtime/sessions/([^/]+)", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        if (request.captures.value(0) != "s-live-history-1")
            return SandboxResponse::error(404, "SESSION_NOT_FOUND");
        return SandboxResponse::json(QJsonObject{
            {"sessionId", "s-live-history-1"},
            {"tournamentId", "t-live-history"},
            {"status", "QUESTION"},
            {"moduleId", "individual"},
            {"serverTime", at(0)},
            {"ownScore", 12.5},
            {"ownPlace", 4},
            {"question", QJsonObject{{"id", "q-7"},
                                     {"number", 7},
                                     {"total", 25},
                                     {"topic", "Древняя Русь"},
                                     {"text", "В каком году было крещение Руси?"},
                                     {"deadlineAt", at(18)},
                                     {"options", QJsonArray{QJsonObject{{"id", "a"}, {"text", "862"}},
                                                            QJsonObject{{"id", "b"}, {"text", "988"}},
                                                            QJsonObject{{"id", "c"}, {"text", "1147"}},
                                                            QJsonObject{{"id", "d"}, {"text", "1242"}}}}}}});
    });

    sandbox.on("GET", "/v1/player/game-runtime/tournaments/([^/]+)/result", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonObject{
            {"tournamentId", request.captures.value(0)},
            {"place", 4},
            {"participantCount", 311},
            {"score", 87.5},
            {"correctCount", 19},
            {"questionCount", 25},
            {"standings", QJsonArray{QJsonObject{{"place", 1}, {"displayName", "Мария"}, {"city", "Казань"}, {"score", 112}},
                                     QJsonObject{{"place", 2}, {"displayName", "Тимур"}, {"city", "Уфа"}, {"score", 104.5}},
                                     QJsonObject{{"place", 3}, {"displayName", "Соня"}, {"city", "Тверь"}, {"score", 99}}}}});
    });
}

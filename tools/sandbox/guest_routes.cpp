#include "live_game.h"
#include "sandbox.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>

// Guest sessions for the tournaments open to guests: creation, recovery with the secret,
// enrolment (one tournament asks for a promo code) and the guest's result.
namespace {

struct Guest {
    QString tournamentId;
    QString nickname;
    QString secret;
};

struct GuestState {
    QHash<QString, Guest> byToken;
    QHash<QString, QString> tokenBySecret;
    int next = 1;
};

// Thirty minutes, so renewal with the recovery secret shows up in a long session.
constexpr int tokenLifetimeSeconds = 30 * 60;
const QString promoTournament = QStringLiteral("t-guest-family");
const QString promoCode = QStringLiteral("СЕМЬЯ2026");

QString randomHex(int bytes)
{
    QString out;
    for (int i = 0; i < bytes; ++i)
        out += QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(256), 2, 16, QLatin1Char('0'));
    return out;
}

QJsonObject issue(GuestState &state, const Guest &guest, bool withSecret)
{
    const QString token = QStringLiteral("guest-%1-%2").arg(state.next++).arg(randomHex(8));
    state.byToken.insert(token, guest);
    state.tokenBySecret.insert(guest.secret, token);
    QJsonObject answer{{QStringLiteral("accessToken"), token},
                       {QStringLiteral("expiresAt"),
                        QDateTime::currentDateTimeUtc().addSecs(tokenLifetimeSeconds).toString(Qt::ISODateWithMs)},
                       {QStringLiteral("nickname"), guest.nickname}};
    if (withSecret)
        answer.insert(QStringLiteral("recoverySecret"), guest.secret);
    return answer;
}

} // namespace

SANDBOX_ROUTES(guest, installGuestRoutes)
{
    auto state = std::make_shared<GuestState>();

    sandbox.on("POST", QStringLiteral("/v1/guest/session"), [state](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString tournamentId = body.value(QStringLiteral("tournamentId")).toString();
        const QString nickname = body.value(QStringLiteral("nickname")).toString().trimmed();
        if (tournamentId.isEmpty())
            return SandboxResponse::error(400, QStringLiteral("VALIDATION_ERROR"));
        if (nickname.size() < 2 || nickname.size() > 40)
            return SandboxResponse::error(422, QStringLiteral("NICKNAME_INVALID"));
        return SandboxResponse::json(issue(*state, {tournamentId, nickname, randomHex(24)}, true), 201);
    });

    sandbox.on("POST", QStringLiteral("/v1/guest/session/recover"), [state](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString secret = body.value(QStringLiteral("recoverySecret")).toString();
        const auto token = state->tokenBySecret.constFind(secret);
        if (token == state->tokenBySecret.constEnd())
            return SandboxResponse::error(401, QStringLiteral("GUEST_RECOVERY_INVALID"));
        const Guest guest = state->byToken.value(*token);
        if (guest.tournamentId != body.value(QStringLiteral("tournamentId")).toString())
            return SandboxResponse::error(401, QStringLiteral("GUEST_RECOVERY_INVALID"));
        state->byToken.remove(*token);
        return SandboxResponse::json(issue(*state, guest, false));
    });

    sandbox.on("POST", QStringLiteral("/v1/guest/tournaments/([^/]+)/enroll"), [state](const SandboxRequest &request) {
        const Guest guest = state->byToken.value(request.bearer());
        if (guest.tournamentId.isEmpty() || guest.tournamentId != request.captures.value(0))
            return SandboxResponse::error(401, QStringLiteral("GUEST_SESSION_INVALID"));
        const QJsonValue code = request.json().value(QStringLiteral("promoCode"));
        if (guest.tournamentId == promoTournament && code.toString() != promoCode)
            return SandboxResponse::error(403, QStringLiteral("PROMO_CODE_REQUIRED"));
        return SandboxResponse::json(QJsonObject{{QStringLiteral("tournamentId"), guest.tournamentId},
                                                 {QStringLiteral("status"), QStringLiteral("REGISTERED")}});
    });

    Sandbox *self = &sandbox;
    sandbox.on("GET", QStringLiteral("/v1/guest/tournaments/([^/]+)/result"), [state, self](const SandboxRequest &request) {
        const Guest guest = state->byToken.value(request.bearer());
        if (guest.tournamentId.isEmpty() || guest.tournamentId != request.captures.value(0))
            return SandboxResponse::error(401, QStringLiteral("GUEST_SESSION_INVALID"));
        // A guest who played the live tournament gets that game's result.
        if (auto *game = self->findChild<LiveGame *>(QStringLiteral("liveGame")); game && guest.tournamentId == LiveGame::tournamentId) {
            if (const std::optional<QJsonObject> result = game->result(game->identityOf(request.bearer())))
                return SandboxResponse::json(*result);
        }
        const auto row = [](int place, const QString &name, const QString &city, const QString &numerator,
                            const QString &denominator, double plain, bool own) {
            return QJsonObject{{QStringLiteral("place"), place},
                               {QStringLiteral("displayName"), name},
                               {QStringLiteral("city"), city},
                               {QStringLiteral("totalScore"), plain},
                               {QStringLiteral("totalScoreExact"),
                                QJsonObject{{QStringLiteral("numerator"), numerator}, {QStringLiteral("denominator"), denominator}}},
                               {QStringLiteral("own"), own}};
        };
        const QJsonArray standings{row(1, QStringLiteral("Совёнок Тимофей"), QStringLiteral("Казань"), QStringLiteral("29"),
                                       QStringLiteral("2"), 14.5, false),
                                   row(2, QStringLiteral("Маша"), QStringLiteral("Самара"), QStringLiteral("40"),
                                       QStringLiteral("3"), 13.333333333333334, false),
                                   row(3, guest.nickname, QString(), QStringLiteral("25"), QStringLiteral("2"), 12.5, true)};
        return SandboxResponse::json(QJsonObject{{QStringLiteral("tournamentId"), guest.tournamentId},
                                                 {QStringLiteral("status"), QStringLiteral("FINISHED")},
                                                 {QStringLiteral("standings"), standings}});
    });
}

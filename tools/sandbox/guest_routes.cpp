/*
 * Keeps guest sessions in memory and gives each guest a token for requests and a secret for
 * getting a new token. A session call creates the guest, enrolment sets the start of the
 * tournament, and recovery moves the same guest to a fresh token. Whenever a token is issued,
 * issue updates the private hashes and the two shared maps together, so that other routes know the
 * guest by the current token. The tournament is fixed when the session is made, and later calls
 * must name the same one.
 */
#include "live_game.h"
#include "sandbox.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>

// Guest sessions for the tournaments open to guests: creation, recovery with the secret,
// enrolment (one tournament asks for a promo code) and the guest's result. A guest's tournament
// begins a little after enrolment, and the live game stands in for its game (gameplay_routes.cpp
// reads the starts from the shared state: "guest.starts", token -> {tournamentId, atMs}; the live
// game names a guest by "guest.nicknames", token -> nickname); the live tournament itself is
// running already.
namespace {

struct Guest {
    QString tournamentId;
    QString nickname;
    QString secret;
    qint64 startAtMs = 0; // 0: not enrolled, or the live tournament
};

struct GuestState {
    QHash<QString, Guest> byToken;
    // Leads from a recovery secret to the token it last produced. The secret stays the same
    // through each recovery; only the token behind it changes.
    QHash<QString, QString> tokenBySecret;
    // Goes into each token, so two tokens differ even if their random parts were equal.
    int next = 1;
};

// Thirty minutes, so renewal with the recovery secret shows up in a long session.
constexpr int tokenLifetimeSeconds = 30 * 60;
const QString promoTournament = QStringLiteral("t-family-evening");
const QString promoCode = QStringLiteral("СЕМЬЯ2026");
// Like the signed-in lobby's tournament: its game begins this long after enrolment.
constexpr qint64 startAfterEnrolmentMs = 15000;

// Gives two digits for each byte, padded with a zero: 10 becomes "0a". So 8 bytes make 16
// characters and 24 make 48.
QString randomHex(int bytes)
{
    QString out;
    for (int i = 0; i < bytes; ++i)
        out += QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(256), 2, 16, QLatin1Char('0'));
    return out;
}

// The start of a guest's tournament, under the token the guest holds now.
void publishStart(Sandbox &sandbox, const QString &oldToken, const QString &token, const Guest &guest)
{
    QVariantMap starts = sandbox.state().value(QStringLiteral("guest.starts")).toMap();
    // The old entry goes first, so that a guest has one start, under one token. Enrolment keeps
    // its token and passes an empty old one, which removes nothing.
    starts.remove(oldToken);
    if (guest.startAtMs > 0)
        starts.insert(token, QVariantMap{{QStringLiteral("tournamentId"), guest.tournamentId},
                                         {QStringLiteral("atMs"), guest.startAtMs}});
    sandbox.state().insert(QStringLiteral("guest.starts"), starts);
}

// Puts the guest under a new token and builds the session answer. A caller that replaces a token
// must take the old one out of byToken itself; here oldToken only clears the shared maps. The
// secret is sent only when the session is created, since a recovering client already has it.
QJsonObject issue(Sandbox &sandbox, GuestState &state, const Guest &guest, bool withSecret, const QString &oldToken = {})
{
    const QString token = QStringLiteral("guest-%1-%2").arg(state.next++).arg(randomHex(8));
    state.byToken.insert(token, guest);
    // On recovery this overwrites the entry for the same secret, so the next recovery starts from
    // the newest token.
    state.tokenBySecret.insert(guest.secret, token);
    publishStart(sandbox, oldToken, token, guest);
    QVariantMap nicknames = sandbox.state().value(QStringLiteral("guest.nicknames")).toMap();
    nicknames.remove(oldToken);
    nicknames.insert(token, guest.nickname);
    sandbox.state().insert(QStringLiteral("guest.nicknames"), nicknames);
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
    Sandbox *self = &sandbox;

    sandbox.on("POST", QStringLiteral("/v1/guest/session"), [state, self](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString tournamentId = body.value(QStringLiteral("tournamentId")).toString();
        const QString nickname = body.value(QStringLiteral("nickname")).toString().trimmed();
        if (tournamentId.isEmpty())
            return SandboxResponse::error(400, QStringLiteral("VALIDATION_ERROR"));
        // The length is taken after trimming; 2 and 40 are both allowed.
        if (nickname.size() < 2 || nickname.size() > 40)
            return SandboxResponse::error(422, QStringLiteral("NICKNAME_INVALID"));
        // The list comes from the shared state. While it is not set it reads as empty, and every
        // tournament is refused.
        if (!self->state().value(QStringLiteral("tournaments.guestOpen")).toStringList().contains(tournamentId))
            return SandboxResponse::error(403, QStringLiteral("GUEST_ACCESS_DENIED"));
        // The guest's start stays 0, so no start is published until enrolment.
        return SandboxResponse::json(issue(*self, *state, {tournamentId, nickname, randomHex(24)}, true), 201);
    });

    sandbox.on("POST", QStringLiteral("/v1/guest/session/recover"), [state, self](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString secret = body.value(QStringLiteral("recoverySecret")).toString();
        const auto token = state->tokenBySecret.constFind(secret);
        if (token == state->tokenBySecret.constEnd())
            return SandboxResponse::error(401, QStringLiteral("GUEST_RECOVERY_INVALID"));
        const Guest guest = state->byToken.value(*token);
        // A right secret with the wrong tournament gets the same answer as an unknown secret.
        if (guest.tournamentId != body.value(QStringLiteral("tournamentId")).toString())
            return SandboxResponse::error(401, QStringLiteral("GUEST_RECOVERY_INVALID"));
        // A copy is needed: issue writes the new token into the very hash entry that the iterator
        // points to before it clears the shared maps, and a reference would by then name the new
        // token.
        const QString oldToken = *token;
        state->byToken.remove(oldToken);
        return SandboxResponse::json(issue(*self, *state, guest, false, oldToken));
    });

    sandbox.on("POST", QStringLiteral("/v1/guest/tournaments/([^/]+)/enroll"), [state, self](const SandboxRequest &request) {
        Guest guest = state->byToken.value(request.bearer());
        // An unknown or replaced token yields a default Guest, whose empty tournament id is caught
        // here.
        if (guest.tournamentId.isEmpty() || guest.tournamentId != request.captures.value(0))
            return SandboxResponse::error(401, QStringLiteral("GUEST_SESSION_INVALID"));
        const QJsonValue code = request.json().value(QStringLiteral("promoCode"));
        // A missing code reads as an empty string and so fails the comparison, which is exact,
        // case included.
        if (guest.tournamentId == promoTournament && code.toString() != promoCode)
            return SandboxResponse::error(403, QStringLiteral("PROMO_CODE_REQUIRED"));
        // A repeated enrolment finds the start already set and keeps it, so asking again does not
        // put the game off.
        if (guest.startAtMs == 0 && guest.tournamentId != LiveGame::tournamentId) {
            const int pace = self->state().value(QStringLiteral("sandbox.pacePercent"), 100).toInt();
            // The pace scales the delay: 100 leaves 15000 ms, and 20 makes it 3000 ms. Multiplying
            // before dividing keeps the percentage from being rounded away.
            guest.startAtMs = QDateTime::currentMSecsSinceEpoch() + startAfterEnrolmentMs * pace / 100;
            // The guest in hand is a copy, so the start has to be written back; recovery then
            // carries it over to the next token.
            state->byToken.insert(request.bearer(), guest);
            publishStart(*self, {}, request.bearer(), guest);
        }
        return SandboxResponse::json(QJsonObject{{QStringLiteral("tournamentId"), guest.tournamentId},
                                                 {QStringLiteral("status"), QStringLiteral("REGISTERED")}});
    });

    sandbox.on("GET", QStringLiteral("/v1/guest/tournaments/([^/]+)/result"), [state, self](const SandboxRequest &request) {
        const Guest guest = state->byToken.value(request.bearer());
        if (guest.tournamentId.isEmpty() || guest.tournamentId != request.captures.value(0))
            return SandboxResponse::error(401, QStringLiteral("GUEST_SESSION_INVALID"));
        // A guest who played the live game (for the live tournament or standing in for the
        // guest's own) gets that game's result.
        if (auto *game = self->findChild<LiveGame *>(QStringLiteral("liveGame"))) {
            if (std::optional<QJsonObject> result = game->result(game->identityOf(request.bearer()))) {
                // The result belongs to the live game, so its tournament id is replaced with the
                // one the guest asked about.
                result->insert(QStringLiteral("tournamentId"), guest.tournamentId);
                return SandboxResponse::json(*result);
            }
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
        // Sample standings for a guest without a live result, who is put third. The exact
        // fractions and the plain scores must agree: 29/2 is 14.5, 40/3 is 13.33 and 25/2 is 12.5,
        // falling from place to place.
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

/*
 * Answers the /v1/auth requests out of hashes held in memory, so accounts, sessions and codes last
 * only as long as the process. A login or a verified registration creates a Session and issue()
 * gives it tokens; later requests find that session through sessionOf() by their bearer token.
 * Registration, recovery and access changes take two requests: the first stores a Challenge and
 * logs its code, the second must bring back the id and the code. Sessions refer to their account
 * by e-mail, so both have to change together. Issued access tokens are also written to the
 * Sandbox's own state, from which endSession() removes them.
 */
#include "sandbox.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QUuid>

#include <tuple>

// Sign-in sample service: one demo account, registration and recovery with six-digit codes
// printed on stdout, rotating refresh tokens, the access settings and the session list (the demo
// account is also signed in on two other sample devices, which the security page can end).
namespace {

struct Account {
    QString email;
    QString password;
    QString playerId;
};

// One signed-in device, stored under its id. The email is the normalised account key, not just
// display text: handlers look the account up with it and compare it to decide which sessions
// belong together.
struct Session {
    QString id;
    QString email;
    QString refreshToken;
    QString platform;
    QString appVersion;
    QString deviceLabel;
    QString lastRequestId;
    QJsonObject lastAnswer; // repeated when a refresh is retried with the same id
};

// A pending step that waits for its code. The password is filled only for "register", action and
// newEmail only for "access". Handlers build it by position, so the order of the fields matters.
struct Challenge {
    QString kind; // "register", "recovery", "access"
    QString email;
    QString password;
    QString code;
    QString action; // access change: "EMAIL" or "PASSWORD"
    QString newEmail;
};

// accessTokens and accessExpiry share their keys: issue() inserts into both and endSession()
// removes from both. Keep them in step, because sessionOf() reads the expiry first and then the
// session id.
struct AuthState {
    QHash<QString, Account> accounts; // by lower-cased e-mail
    QHash<QString, Session> sessions;
    QHash<QString, QString> accessTokens; // token -> session id
    QHash<QString, qint64> accessExpiry;  // token -> ms since the epoch
    QHash<QString, Challenge> challenges;
};

// Built on first use and shared by all handlers. There is no lock, so the handlers have to run on
// one thread.
AuthState &state()
{
    static AuthState s;
    return s;
}

const QString kDemoEmail = QStringLiteral("demo@velmora.test");
const QString kDemoPassword = QStringLiteral("velmora-demo");
// 15 minutes, or 900000 ms.
constexpr qint64 kAccessLifetimeMs = 15 * 60 * 1000;

// Two hexadecimal digits per byte, zero-padded so that the length is fixed: 10 becomes "0a", and
// 24 bytes give 48 characters.
QString randomText(int bytes)
{
    QString out;
    for (int i = 0; i < bytes; ++i)
        out += QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(256), 2, 16, QLatin1Char('0'));
    return out;
}

// Draws from 0 to 999999 and pads with zeros, so 42 becomes "000042". Codes are compared as text,
// so a client must send the leading zeros and use a JSON string, not a number.
QString sixDigits() { return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0')); }

// Addresses must pass through here before they serve as an account key; otherwise " Demo@..." and
// "demo@..." would be two accounts.
QString normalise(const QString &email) { return email.trimmed().toLower(); }

// Issues a fresh token pair for the session and publishes the access token for other areas.
QJsonObject issue(Sandbox &sandbox, Session &session)
{
    const QString access = randomText(24);
    // Changes the caller's session, which replaces the previous refresh token. The caller must
    // pass the stored session or store it afterwards, or the new token will match nothing.
    session.refreshToken = randomText(32);
    state().accessTokens.insert(access, session.id);
    // The server checks this number; the client gets its own ISO text below, taken from a second
    // clock reading that may differ by a few milliseconds.
    state().accessExpiry.insert(access, QDateTime::currentMSecsSinceEpoch() + kAccessLifetimeMs);
    // toMap() returns a copy, so the changed map has to be put back for the new token to be seen.
    QVariantMap published = sandbox.state().value(QStringLiteral("auth.accessTokens")).toMap();
    published.insert(access, session.email);
    sandbox.state().insert(QStringLiteral("auth.accessTokens"), published);
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addMSecs(kAccessLifetimeMs);
    return QJsonObject{{QStringLiteral("accessToken"), access},
                       {QStringLiteral("refreshToken"), session.refreshToken},
                       {QStringLiteral("accessExpiresAt"), expiry.toString(Qt::ISODateWithMs)},
                       {QStringLiteral("sessionId"), session.id}};
}

SandboxResponse newSession(Sandbox &sandbox, const QString &email, const QJsonObject &device)
{
    Session session;
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    session.email = email;
    session.platform = device.value(QStringLiteral("platform")).toString();
    session.appVersion = device.value(QStringLiteral("appVersion")).toString();
    // Must come before the insert below: the hash stores a copy, and one made earlier would hold
    // an empty refresh token.
    const QJsonObject answer = issue(sandbox, session);
    state().sessions.insert(session.id, session);
    return SandboxResponse::json(answer);
}

// The session of the request's bearer token, when it is live.
Session *sessionOf(const SandboxRequest &request)
{
    // An unknown or missing token has no expiry entry, so value() gives 0, which lies in the past;
    // one comparison refuses both unknown and expired tokens.
    if (state().accessExpiry.value(request.bearer()) <= QDateTime::currentMSecsSinceEpoch())
        return nullptr;
    const QString sessionId = state().accessTokens.value(request.bearer());
    auto it = state().sessions.find(sessionId);
    // Points into the hash, so it holds only until sessions gains or loses an entry. Handlers copy
    // what they need before they change the hash.
    return it == state().sessions.end() ? nullptr : &it.value();
}

void endSession(Sandbox &sandbox, const QString &id)
{
    state().sessions.remove(id);
    QVariantMap published = sandbox.state().value(QStringLiteral("auth.accessTokens")).toMap();
    // Several access tokens can belong to one session, since each refresh adds another, so the
    // whole hash is walked. erase() returns the next position, hence no increment in that branch.
    for (auto it = state().accessTokens.begin(); it != state().accessTokens.end();) {
        if (it.value() == id) {
            published.remove(it.key());
            state().accessExpiry.remove(it.key());
            it = state().accessTokens.erase(it);
        } else {
            ++it;
        }
    }
    sandbox.state().insert(QStringLiteral("auth.accessTokens"), published);
}

// Fills in the code, whatever the caller left there, and returns the id under which the challenge
// is stored. The entry stays until verify, reset-password or confirm succeeds with it, so a
// mistyped code can be entered again.
QString newChallenge(Sandbox &sandbox, Challenge challenge)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    challenge.code = sixDigits();
    sandbox.log(QStringLiteral("code for %1 (%2): %3").arg(challenge.email, challenge.kind, challenge.code));
    state().challenges.insert(id, challenge);
    return id;
}

// The sign-in API's own refusals.
const QString kBadChallenge = QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE");
const QString kPasswordPolicy = QStringLiteral("PASSWORD_POLICY");

// The server's password rule: at least 12 characters with a lower-case and an upper-case
// letter (Latin or Cyrillic, ё and Ё not counted) and a digit.
bool meetsPasswordPolicy(const QString &password)
{
    // Static, so each pattern is built once. The length below counts UTF-16 units, and all four
    // conditions must hold: eleven characters fail even with every kind of letter and a digit.
    static const QRegularExpression lower(QStringLiteral("[a-zа-я]"));
    static const QRegularExpression upper(QStringLiteral("[A-ZА-Я]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return password.size() >= 12 && password.contains(lower) && password.contains(upper) && password.contains(digit);
}

// The common answer when sessionOf() finds nothing; refresh uses the same status and code for a
// token it does not know.
SandboxResponse unauthorized() { return SandboxResponse::error(401, QStringLiteral("INVALID_SESSION")); }
SandboxResponse ok() { return SandboxResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}}); }

} // namespace

SANDBOX_ROUTES(auth, installAuthRoutes)
{
    // The handlers keep this pointer after the installation ends, so the Sandbox must outlive
    // them.
    Sandbox *box = &sandbox;
    // Inserted directly, without meetsPasswordPolicy(); login only compares passwords, so the rule
    // applies to new passwords alone.
    state().accounts.insert(kDemoEmail, Account{kDemoEmail, kDemoPassword, QStringLiteral("player-demo")});
    // These sessions skip issue() and so have no access token: they can be listed and ended, but
    // no request arrives as one of them until its refresh token is used. One has an empty label,
    // as sessions made by newSession() do.
    for (const auto &[platform, version, label] : {std::tuple{"ios", "4.2.0", ""}, std::tuple{"windows", "4.1.3", "Рабочий ноутбук"}}) {
        Session other;
        other.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        other.email = kDemoEmail;
        other.refreshToken = randomText(32);
        other.platform = QString::fromUtf8(platform);
        other.appVersion = QString::fromUtf8(version);
        other.deviceLabel = QString::fromUtf8(label);
        state().sessions.insert(other.id, other);
    }

    sandbox.on("POST", QStringLiteral("/v1/auth/login"), [box](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString email = normalise(body.value(QStringLiteral("identifier")).toString());
        const auto account = state().accounts.constFind(email);
        // The end check comes first because the iterator may be read only when an account was
        // found. Unknown address and wrong password share one answer.
        if (account == state().accounts.cend() || account->password != body.value(QStringLiteral("password")).toString())
            return SandboxResponse::error(401, QStringLiteral("INVALID_CREDENTIALS"));
        return newSession(*box, email, body.value(QStringLiteral("device")).toObject());
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/register"), [box](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString email = normalise(body.value(QStringLiteral("identifier")).toString());
        const QString password = body.value(QStringLiteral("password")).toString();
        if (!email.contains(u'@'))
            return SandboxResponse::error(400, QStringLiteral("INVALID_IDENTIFIER"));
        if (!meetsPasswordPolicy(password))
            return SandboxResponse::error(400, kPasswordPolicy);
        if (state().accounts.contains(email)) // no challenge: the address is taken
            return SandboxResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("accepted")}});
        // The password waits in the challenge; the account does not exist until verify receives
        // the code, so a login before that is refused.
        const QString id = newChallenge(*box, Challenge{QStringLiteral("register"), email, password, {}, {}, {}});
        return SandboxResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("accepted")},
                                                 {QStringLiteral("challengeId"), id}});
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/verify"), [box](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString id = body.value(QStringLiteral("challengeId")).toString();
        const auto challenge = state().challenges.constFind(id);
        // The kind check keeps an id from recovery or an access change from creating an account
        // here. Unknown id, wrong kind and wrong code give the same error.
        if (challenge == state().challenges.cend() || challenge->kind != QLatin1String("register"))
            return SandboxResponse::error(400, kBadChallenge);
        if (challenge->code != body.value(QStringLiteral("code")).toString())
            return SandboxResponse::error(400, kBadChallenge);
        // Copied because remove() destroys the entry the iterator points to, and its e-mail and
        // password are still needed.
        const Challenge done = *challenge;
        state().challenges.remove(id);
        state().accounts.insert(done.email, Account{done.email, done.password, QUuid::createUuid().toString(QUuid::WithoutBraces)});
        // Verification also signs the device in, so the client gets tokens without a separate
        // login.
        return newSession(*box, done.email, body.value(QStringLiteral("device")).toObject());
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/refresh"), [box](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString refreshToken = body.value(QStringLiteral("refreshToken")).toString();
        const QString requestId = body.value(QStringLiteral("requestId")).toString();
        // Sessions are keyed by id but the body carries only a refresh token, hence the scan. The
        // reference is not const because a match updates the stored session.
        for (Session &session : state().sessions) {
            // Checked before the token, which the first attempt has already replaced. If request
            // R1 turns token A into B, repeating R1 returns the same B, while R2 with A gets 401.
            // An empty request id is never treated as a repeat.
            if (!session.lastRequestId.isEmpty() && session.lastRequestId == requestId)
                return SandboxResponse::json(session.lastAnswer);
            if (session.refreshToken == refreshToken && !refreshToken.isEmpty()) {
                session.lastAnswer = issue(*box, session);
                session.lastRequestId = requestId;
                return SandboxResponse::json(session.lastAnswer);
            }
        }
        return SandboxResponse::error(401, QStringLiteral("INVALID_SESSION"));
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/recovery"), [box](const SandboxRequest &request) {
        const QString email = normalise(request.json().value(QStringLiteral("identifier")).toString());
        // The same answer for unknown addresses, so that none can be probed.
        const QString id = newChallenge(*box, Challenge{QStringLiteral("recovery"), email, {}, {}, {}, {}});
        return SandboxResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("accepted")},
                                                 {QStringLiteral("challengeId"), id}});
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/reset-password"), [](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString id = body.value(QStringLiteral("challengeId")).toString();
        const auto challenge = state().challenges.constFind(id);
        if (challenge == state().challenges.cend() || challenge->kind != QLatin1String("recovery"))
            return SandboxResponse::error(400, kBadChallenge);
        if (challenge->code != body.value(QStringLiteral("code")).toString())
            return SandboxResponse::error(400, kBadChallenge);
        if (!meetsPasswordPolicy(body.value(QStringLiteral("newPassword")).toString()))
            return SandboxResponse::error(400, kPasswordPolicy); // the code stays good for another try
        // Copied before the removal below, which invalidates the iterator.
        const QString email = challenge->email;
        state().challenges.remove(id);
        auto account = state().accounts.find(email);
        // For an address without an account the correct code still yields "ok", but nothing is
        // changed or created.
        if (account != state().accounts.end())
            account->password = body.value(QStringLiteral("newPassword")).toString();
        return ok();
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/logout"), [box](const SandboxRequest &request) {
        Session *session = sessionOf(request);
        if (!session)
            return unauthorized();
        endSession(*box, session->id);
        return ok();
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/logout-all"), [box](const SandboxRequest &request) {
        Session *session = sessionOf(request);
        if (!session)
            return unauthorized();
        // A missing or non-boolean value reads as false, which ends the current session too.
        const bool keepCurrent = request.json().value(QStringLiteral("keepCurrent")).toBool();
        const QString current = session->id;
        const QString email = session->email;
        // The ids are collected first because endSession() removes from the hash this loop walks.
        // For the demo account signed in once there are three sessions: keepCurrent true reports 2
        // revoked, false reports 3.
        QStringList ended;
        for (const Session &other : std::as_const(state().sessions)) {
            if (other.email == email && (!keepCurrent || other.id != current))
                ended << other.id;
        }
        for (const QString &id : ended)
            endSession(*box, id);
        return SandboxResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")},
                                                 {QStringLiteral("revoked"), int(ended.size())}});
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/change-password"), [](const SandboxRequest &request) {
        Session *session = sessionOf(request);
        if (!session)
            return unauthorized();
        const QJsonObject body = request.json();
        // A reference, so the assignment further down changes the stored account. operator[] would
        // create an empty account for an unknown key, so this relies on the session's email being
        // an account key.
        Account &account = state().accounts[session->email];
        if (account.password != body.value(QStringLiteral("currentPassword")).toString())
            return SandboxResponse::error(400, QStringLiteral("INVALID_CREDENTIALS"));
        if (!meetsPasswordPolicy(body.value(QStringLiteral("newPassword")).toString()))
            return SandboxResponse::error(400, kPasswordPolicy);
        account.password = body.value(QStringLiteral("newPassword")).toString();
        return ok();
    });

    sandbox.on("GET", QStringLiteral("/v1/auth/access-settings"), [](const SandboxRequest &request) {
        Session *session = sessionOf(request);
        if (!session)
            return unauthorized();
        const Account account = state().accounts.value(session->email);
        const QJsonArray emails{QJsonObject{{QStringLiteral("address"), account.email}, {QStringLiteral("verified"), true}}};
        return SandboxResponse::json(QJsonObject{{QStringLiteral("emails"), emails},
                                                 {QStringLiteral("hasPassword"), !account.password.isEmpty()},
                                                 {QStringLiteral("providers"), QJsonArray{QStringLiteral("password")}}});
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/access-settings/start"), [box](const SandboxRequest &request) {
        Session *session = sessionOf(request);
        if (!session)
            return unauthorized();
        const QJsonObject body = request.json();
        const QString action = body.value(QStringLiteral("action")).toString();
        const Account account = state().accounts.value(session->email);
        if (body.contains(QStringLiteral("currentPassword")) && body.value(QStringLiteral("currentPassword")).toString() != account.password)
            return SandboxResponse::error(400, QStringLiteral("INVALID_CREDENTIALS"));
        // The code is left empty for newChallenge() to fill. For a password change the body needs
        // no address, and newEmail is then empty.
        Challenge challenge{QStringLiteral("access"), session->email, {}, {}, action, normalise(body.value(QStringLiteral("email")).toString())};
        if (action == QLatin1String("EMAIL") && !challenge.newEmail.contains(u'@'))
            return SandboxResponse::error(400, QStringLiteral("INVALID_IDENTIFIER"));
        // The account's own present address is a key as well, so changing to the same address is
        // refused too.
        if (action == QLatin1String("EMAIL") && state().accounts.contains(challenge.newEmail))
            return SandboxResponse::error(409, QStringLiteral("EMAIL_UNAVAILABLE"));
        // A new address has to prove itself, so its code is meant for that address; any other
        // action uses the present one. The hint keeps two characters of the name: "demo" shows as
        // "de•••", then the domain in full.
        const QString destination = action == QLatin1String("EMAIL") ? challenge.newEmail : session->email;
        const QString token = newChallenge(*box, challenge);
        return SandboxResponse::json(QJsonObject{{QStringLiteral("actionToken"), token},
                                                 {QStringLiteral("destinationHint"), destination.left(2) + QStringLiteral("•••@") + destination.section(u'@', 1)}});
    });

    sandbox.on("POST", QStringLiteral("/v1/auth/access-settings/confirm"), [](const SandboxRequest &request) {
        Session *session = sessionOf(request);
        if (!session)
            return unauthorized();
        const QJsonObject body = request.json();
        const QString token = body.value(QStringLiteral("actionToken")).toString();
        const auto challenge = state().challenges.constFind(token);
        // The e-mail comparison ties the challenge to the account that started it. It also refuses
        // challenges begun before an address change, as the session then carries the new address.
        if (challenge == state().challenges.cend() || challenge->kind != QLatin1String("access") || challenge->email != session->email)
            return SandboxResponse::error(400, kBadChallenge);
        if (challenge->code != body.value(QStringLiteral("code")).toString())
            return SandboxResponse::error(400, kBadChallenge);
        // Any action but "EMAIL" counts as a password change. This check precedes the removal, so
        // a refused password leaves the code usable.
        if (challenge->action != QLatin1String("EMAIL")
            && !meetsPasswordPolicy(body.value(QStringLiteral("newPassword")).toString()))
            return SandboxResponse::error(400, kPasswordPolicy);
        const Challenge done = *challenge;
        state().challenges.remove(token);
        // Taken out, not edited in place, because the address is also the hash key: after an
        // e-mail change the account must go back under the new one.
        Account account = state().accounts.take(done.email);
        if (done.action == QLatin1String("EMAIL")) {
            account.email = done.newEmail;
            // Every session of the account follows the new address; one left behind would point to
            // a key that no longer exists.
            for (Session &other : state().sessions) {
                if (other.email == done.email)
                    other.email = done.newEmail;
            }
        } else {
            account.password = body.value(QStringLiteral("newPassword")).toString();
        }
        state().accounts.insert(account.email, account);
        return ok();
    });

    sandbox.on("GET", QStringLiteral("/v1/auth/sessions"), [](const SandboxRequest &request) {
        Session *session = sessionOf(request);
        if (!session)
            return unauthorized();
        QJsonArray list;
        // QHash has no fixed order, so clients should find their own entry by the "current" flag
        // and not by position.
        for (const Session &other : std::as_const(state().sessions)) {
            if (other.email != session->email)
                continue;
            list.append(QJsonObject{{QStringLiteral("sessionId"), other.id},
                                    {QStringLiteral("current"), other.id == session->id},
                                    {QStringLiteral("deviceLabel"), other.deviceLabel},
                                    {QStringLiteral("platform"), other.platform},
                                    {QStringLiteral("appVersion"), other.appVersion}});
        }
        return SandboxResponse::json(QJsonObject{{QStringLiteral("sessions"), list}});
    });

    sandbox.on("DELETE", QStringLiteral("/v1/auth/sessions/([^/]+)"), [box](const SandboxRequest &request) {
        Session *session = sessionOf(request);
        if (!session)
            return unauthorized();
        const QString id = request.captures.value(0);
        const auto target = state().sessions.constFind(id);
        // Another account's session gets the same 404 as an unknown id. The caller's own session
        // is accepted, which signs it out.
        if (target == state().sessions.cend() || target->email != session->email)
            return SandboxResponse::error(404, QStringLiteral("NOT_FOUND"));
        endSession(*box, id);
        return ok();
    });
}

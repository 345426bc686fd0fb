/*
 * Moves the one session between its states: restore, login, verify, refresh and logout obtain or
 * drop the token pair, keep m_tokens and the stored records in step, set the status and then call
 * notify(). Refreshes are shared through a RefreshFlight in m_running, while m_epoch marks which
 * session a running refresh belongs to. The coroutines that return to members after an await take
 * a LateAnswerGuard first and copy m_api and m_store into locals, so that work already under way
 * does not depend on the controller. Keep that order when adding a step: await, check the guard,
 * and only then touch members.
 */
#include "features/auth/application/auth_controller.h"

#include "core/async/late_answer_guard.h"
#include "core/diagnostics/qa_diagnostics.h"
#include "core/format/json_read.h"
#include "core/network/with_timeout.h"
#include "features/auth/application/refresh_flight.h"
#include "platform/clock.h"


#include <QCoro/QCoroSignal>

#include <typeinfo>

namespace {

void logEvent(const QString &name) { QaDiagnostics::event(name); }

void logEvent(const QString &name, const QString &key, const QJsonValue &value)
{
    QaFields fields;
    fields.append({key, value});
    QaDiagnostics::event(name, fields);
}

// A missing session id is logged as null, so the field is present in the event either way.
QJsonValue sessionIdField(const AuthTokens &tokens)
{
    return tokens.sessionId ? QJsonValue(*tokens.sessionId) : QJsonValue(QJsonValue::Null);
}

// True for a token that has expired or is about to. The limit itself counts as expiring: with the
// clock at 1,000,000 ms, an expiry at 1,030,000 gives true and one at 1,030,001 gives false.
bool expiresWithinMargin(const AuthTokens &tokens)
{
    return tokens.accessExpiresAt.toMSecsSinceEpoch() <= Clock::current().nowMs() + AuthController::expiryMarginMs;
}

// A stable name of the failure's kind for the log; never its message.
QString errorTypeName(const std::exception_ptr &error)
{
    // Rethrowing is the way to get at the type inside an exception_ptr. The first matching handler
    // wins, so std::exception has to stay below the named types; AuthFailure derives from it and
    // would otherwise be logged under its typeid name.
    try {
        std::rethrow_exception(error);
    } catch (const AuthFailure &) {
        return QStringLiteral("AuthFailure");
    } catch (const TimeoutError &) {
        return QStringLiteral("TimeoutError");
    } catch (const HttpTransportError &) {
        return QStringLiteral("HttpTransportError");
    } catch (const DecodingError &) {
        return QStringLiteral("DecodingError");
    } catch (const KeychainError &) {
        return QStringLiteral("KeychainError");
    } catch (const SessionRecordError &) {
        return QStringLiteral("SessionRecordError");
    } catch (const std::exception &other) {
        return QString::fromLatin1(typeid(other).name());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

// Only an AuthFailure can end the session. Time-outs, transport errors and keychain errors give
// false, so a lost connection does not sign the player out.
bool isInvalidatingFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthFailure &failure) {
        return failure.invalidatesSession();
    } catch (...) {
        return false;
    }
}

bool isSessionRecordError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SessionRecordError &) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr sessionExpired() { return std::make_exception_ptr(AuthFailure(QStringLiteral("SESSION_EXPIRED"))); }

} // namespace

AuthController::AuthController(std::shared_ptr<AuthApi> api, SecureSessionStore store, QObject *parent)
    : QObject(parent), m_api(std::move(api)), m_store(std::move(store))
{
}

AuthController::AuthController(const AppConfig &config, QObject *parent)
    : AuthController(std::make_shared<AuthApi>(config), SecureSessionStore(), parent)
{
}

AuthController::~AuthController() = default;

// Emits changed() on each call but statusChanged() only when the status differs from the last one
// announced. A login on a new controller goes from Loading to Loading and so emits changed()
// alone. m_notifiedStatus is updated before the signal, so a slot that calls back into notify()
// does not announce the same status twice.
void AuthController::notify()
{
    Q_EMIT changed();
    if (m_status != m_notifiedStatus) {
        m_notifiedStatus = m_status;
        Q_EMIT statusChanged();
    }
}

// Raising the epoch makes the session guard of a running refreshBody() stale. Dropping m_running
// makes the next refresh() start a flight of its own instead of joining the old one, whose waiters
// still hold it and still get its outcome.
void AuthController::endSessionEpoch()
{
    ++m_epoch;
    m_running.reset();
}

// Ends in Offline when the store cannot be read, SignedOut when it holds nothing usable, and
// SignedIn without any request when the stored token has enough time left. Otherwise refresh()
// decides the status.
QCoro::Task<void> AuthController::restore()
{
    const LateAnswerGuard guard(this);
    const SecureSessionStore store = m_store;
    logEvent(QStringLiteral("auth.restore_start"));
    std::optional<AuthTokens> stored;
    bool readFailed = false;
    try {
        stored = co_await store.read();
    } catch (...) {
        readFailed = true;
    }
    if (!guard)
        co_return;
    if (readFailed) {
        setStatus(AuthStatus::Offline);
        notify();
        co_return;
    }
    if (!stored) {
        setStatus(AuthStatus::SignedOut);
        logEvent(QStringLiteral("auth.restore_empty"));
        notify();
        co_return;
    }
    // Set before the refresh, because refreshBody() takes its refresh token from here and reads
    // the store only when this is empty.
    m_tokens = stored;
    if (!expiresWithinMargin(*stored)) {
        setStatus(AuthStatus::SignedIn);
        logEvent(QStringLiteral("auth.restore_valid"));
        notify();
        co_return;
    }
    try {
        co_await refresh();
    } catch (...) {
        // The refresh has set the status already.
    }
}

// The first caller starts the flight and later ones find it in m_running. After the wait only the
// local flight is read, no member, so the result is available even if m_running has been replaced
// meanwhile.
QCoro::Task<AuthTokens> AuthController::refresh()
{
    std::shared_ptr<RefreshFlight> flight = m_running;
    if (!flight) {
        flight = std::make_shared<RefreshFlight>();
        // Stored before runRefresh() starts: a QCoro task runs at once up to its first suspension
        // and may even finish there. Stored afterwards, a finished flight would stay in m_running
        // and hand its old result to later callers.
        m_running = flight;
        runRefresh(flight);
    }
    // The signal is emitted once. Waiting for it after the flight has finished would never resume.
    if (!flight->finished)
        co_await qCoro(flight.get(), &RefreshFlight::settled);
    if (flight->error)
        std::rethrow_exception(flight->error);
    // A copy: every waiter reads the same result.
    AuthTokens tokens = *flight->tokens;
    co_return tokens;
}

// Nobody awaits this task, so both outcomes go into the flight and no exception leaves it.
QCoro::Task<void> AuthController::runRefresh(std::shared_ptr<RefreshFlight> flight)
{
    const LateAnswerGuard guard(this);
    try {
        flight->tokens = co_await refreshBody();
    } catch (...) {
        flight->error = std::current_exception();
    }
    // After endSessionEpoch() a newer flight may be in m_running, and that one must stay. Clearing
    // comes before settle(), so a waiter that calls refresh() again on waking starts a new
    // request.
    if (guard && m_running == flight)
        m_running.reset();
    // Reached on success and failure and without a check of the guard; otherwise the waiters would
    // hang.
    flight->settle();
}

// Does the exchange itself: find the current pair, ask the server, keep and store the new pair,
// then set the status. Whenever the session proves to be over during an await, the caller gets
// SESSION_EXPIRED and the answer is not adopted.
QCoro::Task<AuthTokens> AuthController::refreshBody()
{
    const LateAnswerGuard guard(this);
    // The session this refresh belongs to: over once signed out or found invalid.
    const LateAnswerGuard session(this, m_epoch);
    const std::shared_ptr<AuthApi> api = m_api;
    const SecureSessionStore store = m_store;
    const auto sessionGoing = [&] { return session.isCurrent(); };

    logEvent(QStringLiteral("auth.refresh_start"));
    std::optional<AuthTokens> current = m_tokens;
    if (!current) {
        current = co_await store.read();
        if (!sessionGoing())
            std::rethrow_exception(sessionExpired());
    }
    if (!current)
        std::rethrow_exception(sessionExpired());

    // Failures are kept here and handled further down, because co_await is not allowed inside a
    // catch handler and the session check has to come first.
    std::exception_ptr failure;
    AuthTokens fresh;
    try {
        // The same refresh token gets the same request id again, so a repeat after a lost answer
        // is sent under the id of the first attempt. An unreadable retry record throws
        // SessionRecordError here.
        const QString requestId = co_await store.refreshRequestId(current->refreshToken);
        fresh = co_await api->refresh(current->refreshToken, requestId);
    } catch (...) {
        failure = std::current_exception();
    }
    // Signed out (or found invalid) meanwhile: this answer belongs to a session that is over.
    if (!sessionGoing())
        std::rethrow_exception(sessionExpired());

    if (!failure) {
        // Memory comes before the store, so validAccessToken() can hand out the new token while
        // the write is running. If the write fails, the new pair stays in memory although this
        // refresh is reported as failed.
        m_tokens = fresh;
        try {
            co_await store.write(fresh);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!sessionGoing()) {
            // The records were wiped or replaced while this write ran: put back what holds now.
            if (guard) {
                // If m_tokens holds a pair, that one is written over the stale records; after a
                // logout it is empty and the records are deleted. An error here is dropped, as the
                // caller gets SESSION_EXPIRED in any case.
                try {
                    if (m_tokens)
                        co_await store.write(*m_tokens);
                    else
                        co_await store.keychain().deleteAll();
                } catch (...) {
                }
            }
            std::rethrow_exception(sessionExpired());
        }
    }

    if (!failure) {
        setStatus(AuthStatus::SignedIn);
        logEvent(QStringLiteral("auth.refresh_success"), QStringLiteral("sessionId"), sessionIdField(fresh));
        notify();
        co_return fresh;
    }

    logEvent(QStringLiteral("auth.refresh_failure"), QStringLiteral("errorType"), errorTypeName(failure));
    if (isSessionRecordError(failure)) {
        // The store has wiped the set already: back to the sign-in screen.
        m_tokens.reset();
        // This also takes the present flight out of m_running; runRefresh() then finds no match
        // and only settles it.
        endSessionEpoch();
        setStatus(AuthStatus::SignedOut);
        notify();
        std::rethrow_exception(sessionExpired());
    }
    if (isInvalidatingFailure(failure)) {
        // Cleared before the wipe is awaited, so the refused token cannot be handed out from
        // memory meanwhile.
        m_tokens.reset();
        endSessionEpoch();
        try {
            co_await store.keychain().deleteAll();
        } catch (...) {
            // The session is over either way; the server has refused it.
        }
        // Only the guard is asked here: the epoch was ended just above, so sessionGoing() would be
        // false by this method's own doing.
        if (!guard)
            std::rethrow_exception(failure);
        setStatus(AuthStatus::Expired);
    } else if (m_status != AuthStatus::SignedIn) {
        // A player who is SignedIn stays so when a background refresh fails for a passing reason.
        // Any other status, such as Loading during restore(), becomes Offline.
        setStatus(AuthStatus::Offline);
    }
    notify();
    std::rethrow_exception(failure);
}

// Answers from memory while the token has more than the margin left. Otherwise, and also when no
// pair is held, it waits for refresh() and passes on its exception.
QCoro::Task<QString> AuthController::validAccessToken()
{
    if (m_tokens && !expiresWithinMargin(*m_tokens)) {
        // A local: QCoro moves from a returned member.
        const QString token = m_tokens->accessToken;
        co_return token;
    }
    const AuthTokens fresh = co_await refresh();
    co_return fresh.accessToken;
}

QCoro::Task<void> AuthController::login(QString identifier, QString password)
{
    const LateAnswerGuard guard(this);
    const std::shared_ptr<AuthApi> api = m_api;
    const SecureSessionStore store = m_store;
    logEvent(QStringLiteral("auth.login_start"));
    // Ended before the first await, so a refresh of the former session cannot store its answer
    // over the new login.
    endSessionEpoch();
    setStatus(AuthStatus::Loading);
    notify();

    std::exception_ptr failure;
    AuthTokens tokens;
    try {
        const QString installId = co_await store.installId();
        tokens = co_await api->login(identifier, password, installId);
        if (guard)
            m_tokens = tokens;
        // Runs whether or not the guard still holds, so that a later restore() can find the
        // session.
        co_await store.write(tokens);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (!failure) {
        setStatus(AuthStatus::SignedIn);
        logEvent(QStringLiteral("auth.login_success"), QStringLiteral("sessionId"), sessionIdField(tokens));
        notify();
        co_return;
    }
    // Only the code ACCOUNT_SUSPENDED leads to Suspended; other refusals, time-outs and keychain
    // errors lead to SignedOut. The caller receives the exception as well, after the status has
    // been announced.
    try {
        std::rethrow_exception(failure);
    } catch (const AuthFailure &authFailure) {
        logEvent(QStringLiteral("auth.login_failure"), QStringLiteral("code"), authFailure.code());
        setStatus(authFailure.code() == QLatin1String("ACCOUNT_SUSPENDED") ? AuthStatus::Suspended
                                                                            : AuthStatus::SignedOut);
    } catch (...) {
        setStatus(AuthStatus::SignedOut);
    }
    notify();
    std::rethrow_exception(failure);
}

QCoro::Task<void> AuthController::registerAccount(QString identifier, QString password)
{
    const LateAnswerGuard guard(this);
    const std::shared_ptr<AuthApi> api = m_api;
    const SecureSessionStore store = m_store;
    // The id is not sent with this request. The call makes sure that one is stored, and a keychain
    // failure stops the registration before the server is asked.
    co_await store.installId();
    const QJsonObject answer = co_await api->registerAccount(identifier, password);
    const QString status = JsonRead::string(answer, QStringLiteral("status"));
    if (status == QLatin1String("parental_consent_required"))
        throw AuthFailure(QStringLiteral("PARENTAL_CONSENT_REQUIRED"));
    // An accepted registration without a challenge has no code to wait for and is reported as an
    // identifier already in use. Both refusals leave status and challenge as they were.
    const std::optional<QString> challengeId = JsonRead::optionalString(answer, QStringLiteral("challengeId"));
    if (status == QLatin1String("accepted") && !challengeId)
        throw AuthFailure(QStringLiteral("IDENTIFIER_ALREADY_REGISTERED"));
    if (!guard)
        co_return;
    m_challengeId = challengeId;
    setStatus(AuthStatus::Verification);
    notify();
}

QCoro::Task<void> AuthController::verify(QString code)
{
    if (!m_challengeId)
        throw AuthStateError("no registration is waiting for its code");
    const LateAnswerGuard guard(this);
    const std::shared_ptr<AuthApi> api = m_api;
    const SecureSessionStore store = m_store;
    // Copied before the awaits, during which logout() may clear the member.
    const QString challengeId = *m_challengeId;
    const QString installId = co_await store.installId();
    const AuthTokens tokens = co_await api->verify(challengeId, code, installId);
    if (!guard)
        co_return;
    // The former session ends only once the server has accepted the code. A refused code throws
    // above and leaves the challenge in place, so another code can be tried.
    endSessionEpoch();
    m_tokens = tokens;
    co_await store.write(tokens);
    if (!guard)
        co_return;
    setStatus(AuthStatus::SignedIn);
    notify();
}

QCoro::Task<void> AuthController::logout()
{
    const LateAnswerGuard guard(this);
    const std::shared_ptr<AuthApi> api = m_api;
    const SecureSessionStore store = m_store;
    logEvent(QStringLiteral("auth.logout_start"));
    // The server call needs the access token after the member has been cleared.
    const std::optional<AuthTokens> held = m_tokens;
    // From here on no token is handed out and no running refresh may store its answer.
    m_tokens.reset();
    endSessionEpoch();

    std::exception_ptr failure;
    if (held) {
        try {
            co_await api->logout(held->accessToken);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The wipe is tried even when the server call has failed, so the local records do not depend
    // on the network.
    std::exception_ptr wipeFailure;
    try {
        co_await store.keychain().deleteAll();
    } catch (...) {
        wipeFailure = std::current_exception();
    }
    if (guard) {
        // Cleared a second time because a refresh() begun during the awaits may have read the
        // records before the wipe and set m_tokens again. Ending the epoch once more makes that
        // refresh stale too.
        m_tokens.reset();
        m_challengeId.reset();
        endSessionEpoch();
        setStatus(AuthStatus::SignedOut);
        logEvent(QStringLiteral("auth.logout_complete"));
        notify();
    }
    // When both steps fail, the server's failure is the one passed on.
    if (failure)
        std::rethrow_exception(failure);
    if (wipeFailure)
        std::rethrow_exception(wipeFailure);
}

// Changes the status alone; tokens, stored records and epoch stay as they are.
void AuthController::showSignedOut()
{
    setStatus(AuthStatus::SignedOut);
    notify();
}

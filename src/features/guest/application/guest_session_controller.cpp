/*
 * Obtains, stores and renews a guest's session through the guest API. create() and restore() both
 * end in take(), which sets the session fields together and emits sessionTaken; validAccessToken()
 * hands out the held token while it is active and otherwise recovers with the held secret. The
 * controller may go away while a request runs, so each coroutine copies what it needs beforehand
 * and touches members after a co_await only if its guard still holds.
 */
#include "features/guest/application/guest_session_controller.h"

#include "core/async/late_answer_guard.h"
#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"
#include "core/network/http_types.h"
#include "platform/clock.h"


GuestSessionController::GuestSessionController(std::shared_ptr<GuestApi> api, KeyValueStore storage, QObject *parent)
    : QObject(parent), m_api(std::move(api)), m_storage(std::move(storage))
{
}

QString GuestSessionController::recoveryKey(const QString &tournamentId)
{
    return QLatin1String(recoveryKeyPrefix) + tournamentId;
}

bool GuestSessionController::isActive() const
{
    // The comparison is strict, so a token is no longer active at the very moment of its expiry.
    return m_accessToken && m_expiresAt && Clock::current().now() < *m_expiresAt;
}

// Throws instead of returning a partial answer, so take() is never reached with a missing token or
// expiry and an earlier session stays as it was.
GuestSessionController::Answer GuestSessionController::readAnswer(const QJsonObject &answer)
{
    const std::optional<QString> token = JsonRead::optionalString(answer, QStringLiteral("accessToken"));
    if (!token)
        throw DecodingError(QStringLiteral("guest session answer without accessToken"));
    // The token goes into a header line, where a control character would start a line of its own.
    if (!HttpHeaderValue::isSafe(QStringView(*token)))
        throw DecodingError(QStringLiteral("guest session answer with a control character in accessToken"));
    const std::optional<QDateTime> expiresAt =
        IsoDateTime::parse(JsonRead::string(answer, QStringLiteral("expiresAt")));
    if (!expiresAt)
        throw DecodingError(QStringLiteral("guest session answer without a readable expiresAt"));
    return {*token, *expiresAt};
}

void GuestSessionController::take(const QString &tournamentId, const Answer &answer, const QString &secret)
{
    m_tournamentId = tournamentId;
    m_accessToken = answer.accessToken;
    m_recoverySecret = secret;
    m_expiresAt = answer.expiresAt;
    Q_EMIT sessionTaken();
}

QCoro::Task<void> GuestSessionController::create(QString tournamentId, QString nickname)
{
    const LateAnswerGuard guard(this);
    std::shared_ptr<GuestApi> api = m_api;
    const KeyValueStore storage = m_storage;

    const QJsonObject answer = co_await api->createSession(tournamentId, nickname);
    const std::optional<QString> secret = JsonRead::optionalString(answer, QStringLiteral("recoverySecret"));
    if (!secret)
        throw DecodingError(QStringLiteral("guest session answer without recoverySecret"));
    // The whole answer is checked before anything is stored.
    const Answer session = readAnswer(answer);
    // If this write throws, the session is not taken. It goes through the copied storage, so the
    // secret is kept even when the controller has gone meanwhile.
    co_await storage.write(recoveryKey(tournamentId), *secret);
    if (guard)
        take(tournamentId, session, *secret);
}

QCoro::Task<bool> GuestSessionController::restore(QString tournamentId)
{
    const LateAnswerGuard guard(this);
    std::shared_ptr<GuestApi> api = m_api;
    const KeyValueStore storage = m_storage;

    const std::optional<QString> secret = co_await storage.read(recoveryKey(tournamentId));
    if (!secret)
        co_return false;
    // Only the token and expiry are read from a recovery answer; the stored secret stays in use
    // and is not written again.
    const Answer session = readAnswer(co_await api->recover(tournamentId, *secret));
    if (guard)
        take(tournamentId, session, *secret);
    // Also true when the controller went away during the request: the recovery succeeded, but no
    // session was taken.
    co_return true;
}

QCoro::Task<QString> GuestSessionController::validAccessToken()
{
    // A copy: co_return of a member lvalue would move the held token out.
    if (isActive())
        co_return QString(*m_accessToken);
    // take() sets both and nothing clears them, so a lapsed session can be renewed without reading
    // the storage again.
    if (!m_tournamentId || !m_recoverySecret)
        throw GuestSessionError(QLatin1String(expiredCode));

    const LateAnswerGuard guard(this);
    std::shared_ptr<GuestApi> api = m_api;
    const QString tournamentId = *m_tournamentId;
    const QString secret = *m_recoverySecret;
    const Answer session = readAnswer(co_await api->recover(tournamentId, secret));
    if (guard)
        take(tournamentId, session, secret);
    // Returned from the local answer, not the member, so the caller gets its token even if the
    // controller is gone.
    co_return session.accessToken;
}

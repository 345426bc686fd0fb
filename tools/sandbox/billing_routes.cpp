/*
 * Serves the payment calls from memory. Checkout makes an attempt and files its id under both the
 * request id and the beneficiary; the current call finds it by beneficiary, while check and
 * cancel-renewal take the attempt id from the path. These handlers share one BillingState, so an
 * attempt must come from checkout before it can be checked or cancelled. The offer is built afresh
 * on each call and touches no state. Each handler refuses a request without a bearer token before
 * it gives any other answer.
 */
#include "sandbox.h"

#include <QDateTime>
#include <QHash>

// The live subscription: one offer with three tariffs, checkout attempts that confirm on their
// first check, and renewal cancellation.
namespace {

struct Attempt {
    QString beneficiary;
    QString tariffTitle;
    bool autoRenew = true;
    // Counts the checks already answered. It is 0 at the first check, which therefore says
    // PENDING, and 1 at the second, which says CONFIRMED.
    int checks = 0;
};

struct BillingState {
    // Holds the latest attempt for each beneficiary: a checkout with a new request id replaces the
    // entry, while the older attempt stays reachable by its own id.
    QHash<QString, QString> attemptByBeneficiary;
    QHash<QString, QString> attemptByRequest; // requestId -> attempt id: a repeated checkout answers the same attempt
    QHash<QString, Attempt> attempts;
    int next = 1;
};

const QString ownAccount = QStringLiteral("player-1");

QJsonObject tariff(const QString &code, const QString &title, int months, int amountMinor, bool autoRenew, int giftMonths)
{
    QJsonObject object{{QStringLiteral("code"), code},         {QStringLiteral("title"), title},
                       {QStringLiteral("months"), months},     {QStringLiteral("amountMinor"), amountMinor},
                       {QStringLiteral("autoRenew"), autoRenew}, {QStringLiteral("giftMonths"), giftMonths},
                       {QStringLiteral("consentVersion"), QStringLiteral("live-2026-01")}};
    // Only a renewing tariff can also be bought without renewal, so only it carries the second
    // consent version; for the others the key is left out altogether.
    if (autoRenew)
        object.insert(QStringLiteral("oneTimeConsentVersion"), QStringLiteral("live-once-2026-01"));
    return object;
}

// Unknown codes fall through to the one-month title. The titles must stay the same as those in the
// offer, because a confirmed check shows this text as the tariff's name.
QString titleOf(const QString &code)
{
    if (code == QLatin1String("SIX_MONTHS"))
        return QStringLiteral("6 месяцев");
    if (code == QLatin1String("YEAR"))
        return QStringLiteral("1 год");
    return QStringLiteral("1 месяц");
}

} // namespace

SANDBOX_ROUTES(billing, installBillingRoutes)
{
    // The handlers run after this function has returned, so each one that needs the state holds
    // its own share of the pointer and keeps it alive.
    auto state = std::make_shared<BillingState>();
    const QString base = QStringLiteral("/v1/player/billing/live");

    sandbox.on("GET", base + QStringLiteral("/current"), [state](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        // An absent parameter means the player's own account, but a parameter that is present and
        // empty stays empty. Full decoding makes the id match the plain text that checkout read
        // from its JSON body.
        const QString beneficiary = request.query.hasQueryItem(QStringLiteral("beneficiaryAccountId"))
            ? request.query.queryItemValue(QStringLiteral("beneficiaryAccountId"), QUrl::FullyDecoded)
            : ownAccount;
        QJsonObject answer{{QStringLiteral("beneficiaryAccountId"), beneficiary}};
        // Without an attempt the answer holds the beneficiary alone, so the missing attemptId is
        // what tells the client that no checkout was made.
        if (const QString attemptId = state->attemptByBeneficiary.value(beneficiary); !attemptId.isEmpty()) {
            answer.insert(QStringLiteral("attemptId"), attemptId);
            answer.insert(QStringLiteral("confirmationUrl"), QStringLiteral("https://checkout.sandbox.test/pay/") + attemptId);
        }
        return SandboxResponse::json(answer);
    });

    sandbox.on("GET", base + QStringLiteral("/offer"), [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        if (request.query.queryItemValue(QStringLiteral("beneficiaryAccountId")).isEmpty())
            return SandboxResponse::error(400, QStringLiteral("BENEFICIARY_REQUIRED"));
        // The top-level amountMinor below repeats the monthly price, 50000, so the two have to be
        // changed together.
        const QJsonArray tariffs{tariff(QStringLiteral("MONTHLY"), QStringLiteral("1 месяц"), 1, 50000, true, 0),
                                 tariff(QStringLiteral("SIX_MONTHS"), QStringLiteral("6 месяцев"), 6, 270000, false, 1),
                                 tariff(QStringLiteral("YEAR"), QStringLiteral("1 год"), 12, 480000, false, 3)};
        return SandboxResponse::json(QJsonObject{{QStringLiteral("available"), true},
                                                 {QStringLiteral("currency"), QStringLiteral("RUB")},
                                                 {QStringLiteral("amountMinor"), 50000},
                                                 {QStringLiteral("consentVersion"), QStringLiteral("live-2026-01")},
                                                 {QStringLiteral("tariffs"), tariffs}});
    });

    sandbox.on("POST", base + QStringLiteral("/checkout"), [state](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        const QJsonObject body = request.json();
        const QString requestId = body.value(QStringLiteral("requestId")).toString();
        const QString beneficiary = body.value(QStringLiteral("beneficiaryAccountId")).toString();
        if (requestId.isEmpty() || beneficiary.isEmpty() || body.value(QStringLiteral("consentVersion")).toString().isEmpty())
            return SandboxResponse::error(400, QStringLiteral("VALIDATION_ERROR"));
        // A known request id skips the whole block, so a repeat with another tariff or beneficiary
        // still gets the first attempt and changes nothing.
        QString attemptId = state->attemptByRequest.value(requestId);
        if (attemptId.isEmpty()) {
            attemptId = QStringLiteral("att-%1").arg(state->next++);
            // The default covers a missing code or one that is not a string; an unknown string is
            // kept and gets its title from the fallback in titleOf.
            const QString code = body.value(QStringLiteral("tariffCode")).toString(QStringLiteral("MONTHLY"));
            // The values follow the field order of Attempt. A missing consent reads as false,
            // which overrides the field's default of true, so renewal is on only when the client
            // asked for it.
            state->attempts.insert(attemptId, {beneficiary, titleOf(code), body.value(QStringLiteral("autoRenewConsent")).toBool(), 0});
            state->attemptByRequest.insert(requestId, attemptId);
            state->attemptByBeneficiary.insert(beneficiary, attemptId);
        }
        return SandboxResponse::json(QJsonObject{
            {QStringLiteral("attemptId"), attemptId},
            {QStringLiteral("confirmationUrl"), QStringLiteral("https://checkout.sandbox.test/pay/") + attemptId}});
    });

    sandbox.on("POST", base + QStringLiteral("/attempts/([^/]+)/check"), [state](const SandboxRequest &request) {
        auto it = state->attempts.find(request.captures.value(0));
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        if (it == state->attempts.end())
            return SandboxResponse::error(404, QStringLiteral("ATTEMPT_NOT_FOUND"));
        // The first check finds the payment still open; later ones find it paid.
        const bool confirmed = it->checks++ > 0;
        QJsonObject answer{{QStringLiteral("status"), confirmed ? QStringLiteral("CONFIRMED") : QStringLiteral("PENDING")},
                           {QStringLiteral("autoRenew"), it->autoRenew}};
        // A pending answer carries no subscription. Once confirmed, the state follows the
        // attempt's autoRenew as it is now, so a cancellation between two checks turns ACTIVE into
        // CANCEL_AT_PERIOD_END.
        if (confirmed) {
            const QDateTime end = QDateTime::currentDateTimeUtc().addMonths(1);
            answer.insert(QStringLiteral("subscription"),
                          QJsonObject{{QStringLiteral("currentPeriodEnd"), end.toString(Qt::ISODate)},
                                      {QStringLiteral("tariffTitle"), it->tariffTitle},
                                      {QStringLiteral("state"), it->autoRenew ? QStringLiteral("ACTIVE")
                                                                              : QStringLiteral("CANCEL_AT_PERIOD_END")}});
        }
        return SandboxResponse::json(answer);
    });

    sandbox.on("POST", base + QStringLiteral("/attempts/([^/]+)/cancel-renewal"), [state](const SandboxRequest &request) {
        auto it = state->attempts.find(request.captures.value(0));
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        if (it == state->attempts.end())
            return SandboxResponse::error(404, QStringLiteral("ATTEMPT_NOT_FOUND"));
        // The iterator points into the shared hash, so this changes the stored attempt and later
        // checks see it. A second cancellation gives the same answer.
        it->autoRenew = false;
        return SandboxResponse::json(QJsonObject{{QStringLiteral("autoRenew"), false}});
    });
}

/*
 * Runs the live subscription page: it loads the current payment attempt, offers tariffs when there
 * is none, checks out, opens the payment in the browser and cancels renewal. The four actions go
 * through run(), which admits one at a time, gets the access token and turns exceptions into
 * m_failed. refreshStep() supplies the beneficiary, attempt and consent version that the other
 * steps rely on. Texts and visible blocks are derived from this state on each read, so a change to
 * it has to be followed by changed().
 */
#include "features/billing/presentation/live_subscription_state.h"

#include "core/async/late_answer_guard.h"
#include "core/async/run_detached.h"
#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"
#include "core/network/request_ids.h"
#include "design_system/arena_theme.h"
#include "features/auth/application/access_token_provider.h"
#include "features/billing/data/billing_failure.h"
#include "features/billing/data/billing_storefront.h"
#include "platform/app_lifecycle.h"
#include "platform/url_opener.h"
#include "presentation_v4/v4_design_system/r4_layout.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kMonthly = QStringLiteral("MONTHLY");
const QString kSixMonths = QStringLiteral("SIX_MONTHS");
const QString kYear = QStringLiteral("YEAR");
const QString kConfirmed = QStringLiteral("CONFIRMED");
const QString kPending = QStringLiteral("PENDING");
const QString kCode = QStringLiteral("code");
const QString kTitle = QStringLiteral("title");
const QString kAmount = QStringLiteral("amountMinor");
const QString kAutoRenew = QStringLiteral("autoRenew");
const QString kConsent = QStringLiteral("consentVersion");
const QString kOneTimeConsent = QStringLiteral("oneTimeConsentVersion");

// The page went away during a step: the step ends without touching it.
struct PageGone {};

// Call it after a co_await and before touching members. The exception unwinds the whole step, and
// run() swallows it without marking a failure.
void stillShown(const LateAnswerGuard &guard)
{
    if (!guard)
        throw PageGone();
}

// The tariff offered when the offer names none the page knows.
QJsonObject builtInMonthly(const QJsonValue &consentVersion)
{
    QJsonObject tariff{{kCode, kMonthly},  {kTitle, QStringLiteral("1 месяц")}, {QStringLiteral("months"), 1},
                       {kAmount, 50000}, {kAutoRenew, true},                   {QStringLiteral("giftMonths"), 0}};
    if (!consentVersion.isUndefined())
        tariff.insert(kConsent, consentVersion);
    return tariff;
}

// Checks the offer's own amount, not those of its tariffs. An amount of 60000, another currency or
// a missing available flag makes refreshStep() stop before it loads tariffs.
bool offerAccepted(const QJsonObject &offer)
{
    const QJsonValue amount = offer.value(kAmount);
    return JsonRead::isTrue(offer, QStringLiteral("available"))
           && offer.value(QStringLiteral("currency")) == QJsonValue(QStringLiteral("RUB")) && amount.isDouble()
           && amount.toDouble() == 50000;
}

QString rubles(qint64 amount) { return QString::number(amount) + QStringLiteral(" ₽"); }

} // namespace

LiveSubscriptionState::LiveSubscriptionState(QObject *parent) : QObject(parent)
{
    // Whatever listens to emailChanged is thereby also told of any other change of state.
    connect(this, &LiveSubscriptionState::changed, this, &LiveSubscriptionState::emailChanged);
    // The payment happens in the browser: coming back is the moment to ask how it went.
    connect(AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycle::State state) {
        // run() drops this refresh if another step is still in progress.
        if (state == AppLifecycle::State::Resumed)
            refresh();
    });
}

LiveSubscriptionState::~LiveSubscriptionState() = default;

QString LiveSubscriptionState::failureText()
{
    return QStringLiteral("Не удалось проверить или выполнить действие. Обновите статус перед повторной оплатой.");
}

// Statuses other than the two named, including the empty one statusLine() passes when the status
// is unknown, read as waiting for confirmation.
QString LiveSubscriptionState::attemptStatusLine(const QString &status)
{
    if (status == u"CANCELLED")
        return QStringLiteral("Оплата отменена. Обновите статус для новой попытки.");
    if (status == u"REVIEW_REQUIRED")
        return QStringLiteral("Оплата требует проверки. Не оплачивайте повторно.");
    return QStringLiteral("Ожидаем подтверждение оплаты и чека");
}

// A state not listed here, including the empty string subscriptionState() gives without a
// subscription, gets the plain badge for a confirmed payment.
LiveSubscriptionBadge LiveSubscriptionState::badgeFor(const QString &state)
{
    const QColor grey = ArenaTheme::kitSecondaryText();
    if (state == u"ACTIVE" || state == u"EXPIRING" || state == u"CANCEL_AT_PERIOD_END")
        return {QStringLiteral("Абонемент активен"), QStringLiteral("check_circle"), R4Layout::mint()};
    if (state == u"GRACE")
        return {QStringLiteral("Льготный период"), QStringLiteral("schedule"), ArenaTheme::amber()};
    if (state == u"PAUSED")
        return {QStringLiteral("Абонемент приостановлен"), QStringLiteral("pause_circle"), ArenaTheme::amber()};
    if (state == u"EXPIRED")
        return {QStringLiteral("Срок абонемента истёк"), QStringLiteral("schedule"), grey};
    if (state == u"REFUNDED")
        return {QStringLiteral("Оформлен возврат"), QStringLiteral("receipt_long"), grey};
    if (state == u"CANCELLED" || state == u"REVOKED")
        return {QStringLiteral("Действие абонемента прекращено"), QStringLiteral("do_not_disturb_on"), grey};
    return {QStringLiteral("Оплата подтверждена"), QStringLiteral("check_circle"), R4Layout::mint()};
}

// Picks the Russian plural: 1 gives "1 месяц", 3 gives "3 месяца", 6 gives "6 месяцев".
QString LiveSubscriptionState::giftLine(qint64 months)
{
    QString gift;
    if (months == 1)
        gift = QStringLiteral("1 месяц");
    else if (months >= 2 && months <= 4)
        gift = QString::number(months) + QStringLiteral(" месяца");
    else
        gift = QString::number(months) + QStringLiteral(" месяцев");
    return gift + QStringLiteral(" в подарок · Разовая оплата без продления");
}

// Accepts an https address whose host equals one of the allowed hosts, ignoring case. A subdomain
// of an allowed host does not match, and an empty list refuses every address.
bool LiveSubscriptionState::checkoutUrlAllowed(const QString &text, const QStringList &allowedHosts)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"https")
        return false;
    // An empty user name ("https://@host/") still puts a user part before the host.
    if (!url.userInfo().isEmpty() || url.authority(QUrl::FullyEncoded).contains(u'@'))
        return false;
    // The encoded form turns an international name into its ASCII (xn--) spelling, so such a host
    // has to be listed in that spelling.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        return false;
    for (const QString &allowed : allowedHosts) {
        if (allowed.trimmed().toLower() == host)
            return true;
    }
    return false;
}

void LiveSubscriptionState::setController(QObject *controller)
{
    if (controller == m_controller)
        return;
    m_controller = controller;
    Q_EMIT sourcesChanged();
}

void LiveSubscriptionState::setRepository(BillingClient *client)
{
    if (client == m_client)
        return;
    m_client = client;
    // A client nobody owns goes with the page (see openLiveSubscription).
    if (client && !client->parent())
        client->setParent(this);
    Q_EMIT sourcesChanged();
    Q_EMIT changed();
}

void LiveSubscriptionState::setChildId(const QString &id)
{
    if (id == m_childId)
        return;
    m_childId = id;
    Q_EMIT sourcesChanged();
    Q_EMIT changed();
}

void LiveSubscriptionState::setChildName(const QString &name)
{
    if (name == m_childName)
        return;
    m_childName = name;
    Q_EMIT sourcesChanged();
    Q_EMIT changed();
}

void LiveSubscriptionState::componentComplete()
{
    // Must come before refresh(), because run() ignores steps until it is set. Refreshes asked for
    // while QML was still assigning properties are dropped for the same reason.
    m_complete = true;
    refresh();
}

// False without a client, which also makes run() ignore each action.
bool LiveSubscriptionState::pilotEnabled() const { return m_client && m_client->pilotEnabled(); }

QString LiveSubscriptionState::title() const
{
    return forChild() ? QStringLiteral("Абонемент ребёнка") : QStringLiteral("Мой абонемент");
}

QString LiveSubscriptionState::recipientName() const
{
    return m_childName.isEmpty() ? QStringLiteral("Ребёнок") : m_childName;
}

// Derived from the tariff list and the choices, read anew on every use.

QJsonObject LiveSubscriptionState::selected() const
{
    for (const QJsonObject &tariff : m_tariffs) {
        if (tariff.value(kCode) == QJsonValue(m_selectedCode))
            return tariff;
    }
    return builtInMonthly(QJsonValue::Undefined);
}

bool LiveSubscriptionState::recurring() const { return JsonRead::isTrue(selected(), kAutoRenew); }

// A choice needs a second consent text for paying once; a renewing tariff without one can only be
// bought with renewal.
bool LiveSubscriptionState::canChooseRenewal() const
{
    return recurring() && selected().value(kOneTimeConsent).isString();
}

bool LiveSubscriptionState::willRenew() const
{
    if (!recurring())
        return false;
    // Without a choice m_renewalChoice is ignored and a renewing tariff does renew.
    return canChooseRenewal() ? m_renewalChoice : true;
}

// A consent version is present only after an offer was accepted, so it doubles as the sign that
// there is something to buy.
bool LiveSubscriptionState::checkoutFormShown() const { return !m_attemptId && m_consentVersion && !m_failed; }

int LiveSubscriptionState::priceRub() const
{
    // Minor units to whole roubles: 50000 gives 500.
    return int(std::round(JsonRead::number(selected(), kAmount) / 100.0));
}

QString LiveSubscriptionState::subscriptionState() const
{
    return m_subscription ? JsonRead::string(*m_subscription, QStringLiteral("state")) : QString();
}

MainCard LiveSubscriptionState::mainCard() const
{
    // Tested first because a confirmed payment normally still has its attempt id, which would
    // otherwise select no card.
    if (m_status == kConfirmed)
        return MainCard::Details;
    if (m_attemptId || !m_consentVersion)
        return MainCard::None;
    return m_tariffs.size() > 1 ? MainCard::TariffHeading : MainCard::Offer;
}

// An attempt takes precedence over the form, and the explanation waits until the page is idle, so
// it does not flash up during a refresh.
Lower LiveSubscriptionState::lower() const
{
    if (m_attemptId)
        return Lower::AttemptStatus;
    if (checkoutFormShown())
        return Lower::CheckoutForm;
    if (!m_busy && !m_failed)
        return Lower::Explanation;
    return Lower::Nothing;
}

QString LiveSubscriptionState::detailsChildName() const { return forChild() ? recipientName() : QString(); }

// Empty when there is no subscription or its end cannot be parsed. The date is taken in local
// time: an end at 22:00 UTC on 31 January shows as 1 February in a UTC+3 zone.
QString LiveSubscriptionState::paidUntil() const
{
    if (!m_subscription)
        return {};
    const std::optional<QDateTime> end =
        IsoDateTime::parse(JsonRead::string(*m_subscription, QStringLiteral("currentPeriodEnd")));
    if (!end)
        return {};
    return QLocale(QLocale::Russian, QLocale::Russia).toString(end->toLocalTime().date(), QLocale::ShortFormat);
}

QString LiveSubscriptionState::tariffTitle() const
{
    return m_subscription ? JsonRead::string(*m_subscription, QStringLiteral("tariffTitle")) : QString();
}

QString LiveSubscriptionState::headingLine() const
{
    return forChild() ? QStringLiteral("Для ребёнка: ") + recipientName()
                      : QStringLiteral("Доступ к турнирам для вашего аккаунта");
}

QString LiveSubscriptionState::offerTitle() const
{
    return recurring() ? QStringLiteral("месяц") : JsonRead::string(selected(), kTitle);
}

QString LiveSubscriptionState::offerHeadline() const
{
    if (forChild())
        return QStringLiteral("Абонемент\nребёнка");
    return recurring() ? QStringLiteral("Ваш месяц\nв игре") : QStringLiteral("Больше времени\nдля игры");
}

QString LiveSubscriptionState::offerRecipient() const
{
    return forChild() ? recipientName() : QStringLiteral("Личный абонемент");
}

QString LiveSubscriptionState::offerNote() const
{
    return forChild() ? QStringLiteral("Оплачиваете вы. Абонемент действует только для этого ребёнка.")
                      : QStringLiteral("Личный абонемент. Оплата за ребёнка — в его профиле в разделе «Семья».");
}

QString LiveSubscriptionState::statusLine() const
{
    // A confirmed payment has no line here because the details card already shows it.
    if (!m_attemptId || m_status == kConfirmed)
        return {};
    return attemptStatusLine(m_status.value_or(QString()));
}

// Needs a stored payment address, which refreshStep() keeps only for a pending attempt.
bool LiveSubscriptionState::showsReturnToPayment() const { return m_attemptId && m_confirmationUrl && !m_busy; }

QString LiveSubscriptionState::explanation() const
{
    if (m_storefrontAllowed == false)
        return QStringLiteral("Не удалось подтвердить доступность оплаты. Обновите статус и попробуйте ещё раз.");
    return QStringLiteral("Для оплаты нужна заполненная дата рождения и подтверждённый аккаунт плательщика от 18 лет.");
}

// Without a consent version there is no form, so refreshing is the way to get a new offer.
bool LiveSubscriptionState::showsRefresh() const { return m_attemptId || !m_consentVersion || m_failed; }

QVariantList LiveSubscriptionState::tariffRows() const
{
    // The rows carry the selection too, so tariffsChanged has to follow a new choice even when the
    // list itself is the same.
    QVariantList rows;
    for (const QJsonObject &tariff : m_tariffs) {
        const bool renews = JsonRead::isTrue(tariff, kAutoRenew);
        rows.append(QVariantMap{
            {kCode, tariff.value(kCode).toString()},
            {kTitle, JsonRead::string(tariff, kTitle) + QStringLiteral(" · ")},
            {QStringLiteral("price"), rubles(qint64(JsonRead::number(tariff, kAmount)) / 100)},
            {QStringLiteral("subtitle"),
             renews ? QStringLiteral("Автопродление можно отключить")
                    : giftLine(qint64(JsonRead::number(tariff, QStringLiteral("giftMonths"))))},
            {QStringLiteral("selected"), tariff.value(kCode) == QJsonValue(m_selectedCode)}});
    }
    return rows;
}

void LiveSubscriptionState::setReceiptEmail(const QString &email)
{
    // While inputs are disabled the edit is refused silently and the old address stays.
    if (email == m_email || !inputsEnabled())
        return;
    m_email = email;
    Q_EMIT emailChanged();
}

bool LiveSubscriptionState::emailValid() const
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(m_email.trimmed()).hasMatch();
}

void LiveSubscriptionState::setRenewalChoice(bool choice)
{
    if (choice == m_renewalChoice || !inputsEnabled())
        return;
    m_renewalChoice = choice;
    Q_EMIT changed();
}

QString LiveSubscriptionState::renewalLabel() const
{
    // The wording follows the selected code, not the tariff's months field; anything but the two
    // longer codes reads as monthly.
    QString period = QStringLiteral("в месяц");
    if (m_selectedCode == kSixMonths)
        period = QStringLiteral("каждые 6 месяцев");
    else if (m_selectedCode == kYear)
        period = QStringLiteral("раз в год");
    return QStringLiteral("Продлевать автоматически за ") + rubles(priceRub()) + u' ' + period;
}

QString LiveSubscriptionState::payLabel() const
{
    // Uses the same willRenew() that goes into the checkout request, so the button states what
    // will be agreed to.
    return (willRenew() ? QStringLiteral("Подтвердить и оплатить · ") : QStringLiteral("Перейти к оплате · "))
           + rubles(priceRub());
}

void LiveSubscriptionState::selectTariff(const QString &code)
{
    if (!inputsEnabled())
        return;
    // A code that is not in the list changes nothing and emits nothing.
    for (const QJsonObject &tariff : m_tariffs) {
        if (tariff.value(kCode) != QJsonValue(code))
            continue;
        // A tariff without its consent text cannot be confirmed: the choice stays where it was.
        const std::optional<QString> consent = JsonRead::optionalString(tariff, kConsent);
        if (!consent)
            return;
        m_selectedCode = code;
        // Another tariff means another checkout, so purchaseStep() must make a new request id
        // instead of repeating the previous one.
        m_requestId.reset();
        m_consentVersion = consent;
        Q_EMIT tariffsChanged();
        Q_EMIT changed();
        return;
    }
}

// The action runs on by itself after this returns; its outcome shows only through the members and
// changed(). The same goes for the three actions below.
void LiveSubscriptionState::refresh() { runDetached(run(&LiveSubscriptionState::refreshStep)); }

void LiveSubscriptionState::purchase() { runDetached(run(&LiveSubscriptionState::purchaseStep)); }

void LiveSubscriptionState::cancelRenewal() { runDetached(run(&LiveSubscriptionState::cancelStep)); }

void LiveSubscriptionState::returnToPayment() { runDetached(run(&LiveSubscriptionState::returnStep)); }

// Throws when no client was set; inside a step, run() catches this and shows it as a failure.
std::shared_ptr<BillingRepository> LiveSubscriptionState::billing() const
{
    if (!m_client || !m_client->repository())
        throw std::logic_error("the page has no billing client");
    // Held by each step, so that a request still running when the page goes keeps its client.
    return m_client->repository();
}

// Wraps every action: it marks the page busy, clears the last failure, fetches a token, runs the
// step and then clears the busy mark whether the step succeeded or threw.
QCoro::Task<void> LiveSubscriptionState::run(Step step)
{
    // Requests made while busy are dropped, not queued. Nothing is awaited between this test and
    // setting m_busy, so two steps cannot both get past it.
    if (m_busy || !m_complete || !pilotEnabled())
        co_return;
    const LateAnswerGuard guard(this);
    m_busy = true;
    m_failed = false;
    Q_EMIT changed();
    try {
        // The controller arrives from QML as a plain QObject, so whether it can supply tokens is
        // only known at run time.
        auto *provider = dynamic_cast<AccessTokenProvider *>(m_controller.data());
        if (!provider)
            throw std::logic_error("the page has no session controller");
        const QString token = co_await provider->validAccessToken();
        // The page may have gone while the token was fetched, and calling a member function on it
        // would then be invalid.
        if (guard)
            co_await (this->*step)(token);
    } catch (const PageGone &) {
    } catch (...) {
        if (guard)
            m_failed = true;
    }
    // With the page gone there is no member left to write to.
    if (guard) {
        m_busy = false;
        Q_EMIT changed();
    }
}

// Collects the current state and the attempt's check before it changes the attempt data, so a
// request that fails there leaves the previous attempt and subscription on display. The offer is
// loaded afterwards, and only when there is no attempt.
QCoro::Task<void> LiveSubscriptionState::refreshStep(QString token)
{
    const LateAnswerGuard guard(this);
    const std::shared_ptr<BillingRepository> repository = billing();
    // No id asks about the payer's own account; the answer names the beneficiary in both cases.
    const std::optional<QString> childId = forChild() ? std::optional(m_childId) : std::nullopt;

    const bool allowed = co_await BillingStorefront::allowsCheckout();
    stillShown(guard);
    m_storefrontAllowed = allowed;

    const QJsonObject current = co_await repository->liveCurrent(token, childId);
    stillShown(guard);
    const std::optional<QString> beneficiary = JsonRead::optionalString(current, QStringLiteral("beneficiaryAccountId"));
    if (!beneficiary)
        throw BillingFailure();
    const std::optional<QString> attemptId = JsonRead::optionalString(current, QStringLiteral("attemptId"));
    std::optional<QJsonObject> check;
    // The status, renewal flag and subscription come from this check; the current answer is used
    // only for the ids and the payment address.
    if (attemptId) {
        check = co_await repository->liveCheck(token, *attemptId);
        stillShown(guard);
    }

    m_beneficiaryId = beneficiary;
    m_attemptId = attemptId;
    m_confirmationUrl.reset();
    // Hides the checkout form until an accepted offer sets the version again at the end of this
    // step.
    m_consentVersion.reset();
    m_status = check ? JsonRead::optionalString(*check, QStringLiteral("status")) : std::nullopt;
    m_autoRenew = check && JsonRead::isTrue(*check, kAutoRenew);
    m_subscription.reset();
    if (check && check->value(QStringLiteral("subscription")).isObject())
        m_subscription = check->value(QStringLiteral("subscription")).toObject();
    // Shows the attempt or its absence now, while the offer may still be loading; run() emits once
    // more when the step ends.
    Q_EMIT changed();

    // An existing attempt, whatever its status, keeps a second checkout from being offered.
    if (!m_attemptId && m_storefrontAllowed == true) {
        const QJsonObject offer = co_await repository->liveOffer(token, *m_beneficiaryId);
        stillShown(guard);
        // An offer that does not qualify is not a failure: the consent version stays empty, and
        // the page shows its explanation once it is idle.
        if (!offerAccepted(offer))
            co_return;
        QList<QJsonObject> tariffs;
        for (const QJsonObject &tariff : JsonRead::objects(offer, QStringLiteral("tariffs"))) {
            const QJsonValue code = tariff.value(kCode);
            // Tariffs with other codes are dropped, since the page has no wording for them. If
            // none remain, the built-in monthly one takes their place.
            if (code == QJsonValue(kMonthly) || code == QJsonValue(kSixMonths) || code == QJsonValue(kYear))
                tariffs.append(tariff);
        }
        if (tariffs.isEmpty())
            tariffs.append(builtInMonthly(offer.value(kConsent)));
        m_tariffs = tariffs;
        // Keeps the user's earlier choice across a refresh as long as the new list still has it.
        const bool known = std::any_of(m_tariffs.cbegin(), m_tariffs.cend(), [this](const QJsonObject &tariff) {
            return tariff.value(kCode) == QJsonValue(m_selectedCode);
        });
        if (!known)
            m_selectedCode = kMonthly;
        Q_EMIT tariffsChanged();
        const std::optional<QString> consent = JsonRead::optionalString(selected(), kConsent);
        if (!consent)
            throw BillingFailure();
        // Set last, because its presence makes checkoutFormShown() true and the tariffs must be in
        // place by then.
        m_consentVersion = consent;
    }

    // The address is kept only while the attempt is pending and checkout is allowed; in other
    // cases there is no way back to the payment page.
    if (m_attemptId && m_status == kPending && m_storefrontAllowed == true)
        m_confirmationUrl = JsonRead::optionalString(current, QStringLiteral("confirmationUrl"));
}

// Creates a payment attempt for the chosen tariff and opens its address. Without a consent version
// or a beneficiary, both loaded by refreshStep(), it ends quietly without sending anything.
QCoro::Task<void> LiveSubscriptionState::purchaseStep(QString token)
{
    const LateAnswerGuard guard(this);
    const std::shared_ptr<BillingRepository> repository = billing();
    // The consent must match the kind of payment: with renewal declined the one-time version is
    // sent, and willRenew() makes autoRenewConsent false in the same request.
    const std::optional<QString> consent = canChooseRenewal() && !m_renewalChoice
                                               ? JsonRead::optionalString(selected(), kOneTimeConsent)
                                               : m_consentVersion;
    if (!consent || !m_beneficiaryId)
        co_return;
    // False also means that the page has gone, so nothing may be touched after it.
    if (!co_await checkStorefront())
        co_return;

    // One id for the life of the page, so that a retried checkout is the same checkout.
    if (!m_requestId)
        m_requestId = newRequestId();
    Q_EMIT changed();
    // The values are matched to LiveCheckoutRequest by position. Most are strings, so a swapped
    // pair would still compile. If the request fails, m_requestId is kept and the next try sends
    // the same id.
    LiveCheckoutRequest checkout{*m_beneficiaryId, *m_requestId, m_email.trimmed(), *consent, willRenew(), m_selectedCode};
    const QJsonObject answer = co_await repository->liveCheckout(token, std::move(checkout));
    stillShown(guard);
    const std::optional<QString> attemptId = JsonRead::optionalString(answer, QStringLiteral("attemptId"));
    if (!attemptId)
        throw BillingFailure();
    // From here the attempt replaces the checkout form, so the same purchase cannot be submitted
    // again from it.
    m_attemptId = attemptId;
    m_confirmationUrl = JsonRead::optionalString(answer, QStringLiteral("confirmationUrl"));
    // Assumed locally; the next refresh replaces it with the status from the server.
    m_status = kPending;
    // Emitted before the browser is opened, so the attempt is shown even if open() throws.
    Q_EMIT changed();
    if (m_confirmationUrl)
        co_await open(*m_confirmationUrl);
}

// Stops the renewal of the current attempt, which itself stays in place; calling it without an
// attempt counts as a failure.
QCoro::Task<void> LiveSubscriptionState::cancelStep(QString token)
{
    const LateAnswerGuard guard(this);
    const std::shared_ptr<BillingRepository> repository = billing();
    if (!m_attemptId)
        throw BillingFailure();
    const QJsonObject answer = co_await repository->liveCancel(token, *m_attemptId);
    stillShown(guard);
    const QJsonValue autoRenew = answer.value(kAutoRenew);
    // Only an explicit false confirms the cancellation. A missing or non-boolean value, like true,
    // is a failure and leaves m_autoRenew as it was.
    if (!autoRenew.isBool() || autoRenew.toBool())
        throw BillingFailure();
    m_autoRenew = false;
}

// Reopens the stored payment address without a new checkout; the token from run() is not needed.
QCoro::Task<void> LiveSubscriptionState::returnStep(QString)
{
    if (m_confirmationUrl)
        co_await open(*m_confirmationUrl);
}

QCoro::Task<void> LiveSubscriptionState::open(QString url)
{
    // Copied before the wait, so the list does not depend on the page's client afterwards.
    const QStringList hosts = billing()->config().allowedCheckoutHosts();
    // Asked again even right after purchaseStep() asked, since a request to the server lies
    // between the two.
    if (!co_await checkStorefront())
        co_return;
    // A refused address is not opened, and the exception makes run() show a failure.
    if (!checkoutUrlAllowed(url, hosts))
        throw BillingFailure();
    // Parsed in the same strict mode as in checkoutUrlAllowed(), so what is opened is what was
    // checked.
    co_await UrlOpener::open(QUrl(url, QUrl::StrictMode));
}

// Returns false both when checkout is refused and when the page has gone, so a caller only has to
// stop.
QCoro::Task<bool> LiveSubscriptionState::checkStorefront()
{
    const LateAnswerGuard guard(this);
    const bool allowed = co_await BillingStorefront::allowsCheckout();
    if (!guard)
        co_return false;
    m_storefrontAllowed = allowed;
    if (!allowed) {
        // A refusal withdraws the payment address and the consent version, which hides the return
        // button and the checkout form until a refresh brings them back.
        m_confirmationUrl.reset();
        m_consentVersion.reset();
        Q_EMIT changed();
    }
    co_return allowed;
}

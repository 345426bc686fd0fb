/*
 * Drives the page of one tournament: loadMerged joins several server answers into one JSON object,
 * LoadState holds it, and apply turns it into m_merged and the derived m_view, which the getters
 * and button handlers read. After start, a repeating timer and the app's return to the foreground
 * refresh that value quietly, while actions that may change it ask for a full reload. m_busy
 * covers an enrolment and holds refreshes back; m_refreshing keeps them from overlapping.
 * Coroutines that use the page after a wait check a LateAnswerGuard first, since the page may have
 * closed meanwhile.
 */
#include "presentation_v4/features/tournaments/tournament_detail_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/async/run_detached.h"
#include "core/format/json_read.h"
#include "features/auth/application/auth_controller.h"
#include "features/billing/data/billing_storefront.h"
#include "features/billing/presentation/billing_client.h"
#include "features/gameplay/data/gameplay_api.h"
#include "features/product/data/product_repository.h"
#include "features/ratings/data/rating_api.h"
#include "features/ratings/presentation/rating_client.h"
#include "features/tournaments/data/tournament_api.h"
#include "features/tournaments/data/tournament_failure.h"
#include "platform/app_lifecycle.h"
#include "platform/clock.h"
#include "presentation_v4/product_sections/product_format.h"
#include "presentation_v4/product_sections/r4_edit_profile_screen_state.h"

#include <QJsonArray>

namespace {

// The eligibility object is part of the detail answer; the other two keys are laid over it by
// loadMerged and read back by describe and the handlers.
const QString kEligibility = QStringLiteral("eligibility");
const QString kActiveGame = QStringLiteral("activeGame");
const QString kSpectator = QStringLiteral("spectatorAccess");

bool resumed()
{
    // Nothing reported yet counts as the foreground: Qt starts every program as inactive.
    const AppLifecycle::State state = AppLifecycle::instance()->state();
    return state == AppLifecycle::State::Resumed || state == AppLifecycle::State::Unknown;
}

QVariantMap fact(const QString &icon, const QString &label, const QString &value)
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

} // namespace

TournamentDetailState::TournamentDetailState(QObject *parent) : TournamentPageState(parent), m_load(new LoadState(this))
{
    m_load->setLoader([this] { return loadMerged(); });
    m_load->setErrorText([](std::exception_ptr) { return QStringLiteral("Не удалось открыть турнир"); });
    // apply is the one place that sets m_merged and m_view, so without this connection a loaded
    // value would never reach the getters.
    connect(m_load, &LoadState::changed, this, &TournamentDetailState::apply);
}

TournamentDetailState::~TournamentDetailState() = default;

void TournamentDetailState::start()
{
    // A second call would connect to the lifecycle signal twice and start the poll and the load
    // again.
    if (m_started)
        return;
    m_started = true;
    connect(AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycle::State state) {
        if (state == AppLifecycle::State::Resumed)
            refresh();
    });
    m_poll = Clock::current().startTimer(pollIntervalMs, true, this, [this] { refresh(); });
    m_load->reload();
}

QCoro::Task<QVariant> TournamentDetailState::loadMerged()
{
    // Copies for the coroutine: after its first wait it reads no member of the page, and the
    // QPointers turn null if the controller or client is destroyed.
    const QPointer<AuthController> controller = m_controller;
    const QPointer<TournamentApi> api = m_api;
    const QString id = m_id;
    if (!controller || !api)
        throw std::logic_error("The tournament page needs its controller and client");
    const QString token = co_await controller->validAccessToken();
    if (!api)
        throw std::logic_error("The tournament client is gone");

    const AppConfig &config = api->config();
    auto gameplay = std::make_unique<GameplayApi>(config);
    std::exception_ptr failure;
    // All four requests are started before the first is awaited, so they run side by side. Each
    // records its error in failure instead of ending the load at once.
    auto detail = settle(api->detail(id, token), failure);
    auto materials = settle(api->materials(id, token), failure);
    auto active = settle(gameplay->active(token), failure);
    auto spectator = settle(api->spectatorAccess(id, token), failure);
    const std::optional<QJsonObject> detailAnswer = co_await std::move(detail);
    const std::optional<QJsonArray> materialsAnswer = co_await std::move(materials);
    const std::optional<QJsonObject> activeAnswer = co_await std::move(active);
    const std::optional<QJsonObject> spectatorAnswer = co_await std::move(spectator);
    // Looked at only after all four have ended, because they share this frame's failure. One
    // failed request fails the whole load, so the answers are dereferenced below only when none
    // has failed.
    if (failure)
        std::rethrow_exception(failure);

    QJsonObject merged = *detailAnswer;
    // insert replaces, so a key of the same name in the detail answer gives way to these.
    merged.insert(QStringLiteral("materials"), *materialsAnswer);
    merged.insert(kActiveGame, *activeAnswer);
    merged.insert(kSpectator, *spectatorAnswer);
    // The storefront is asked only when the pilot is on; otherwise the key is still written, as
    // false.
    bool checkout = false;
    if (config.liveBillingPilotEnabled())
        checkout = co_await BillingStorefront::allowsCheckout();
    merged.insert(QStringLiteral("liveCheckoutAvailable"), checkout);
    co_return QVariant(merged);
}

void TournamentDetailState::refresh()
{
    // Calls that come before start, during an enrolment, during another refresh or in the
    // background are dropped and not queued; a later tick or resume tries again.
    if (!m_started || m_busy || m_refreshing || !resumed())
        return;
    // QCoro starts the coroutine at once and lets it finish although the returned task is dropped.
    runRefresh();
}

QCoro::Task<void> TournamentDetailState::runRefresh()
{
    const LateAnswerGuard guard(this);
    m_refreshing = true;
    Q_EMIT changed();
    QVariant value;
    try {
        value = co_await loadMerged();
    } catch (...) {
        // A poll that fails leaves the page as it was.
    }
    if (!guard)
        co_return;
    // An enrolment begun during the request makes this answer out of date, so it is thrown away. A
    // failed request leaves value invalid, yet m_refreshing must still be cleared below, or no
    // later refresh would run.
    if (value.isValid() && !m_busy)
        m_load->replaceValue(value);
    m_refreshing = false;
    Q_EMIT changed();
}

void TournamentDetailState::apply()
{
    // Without a value, m_merged keeps what it had and the view is described from that, so the page
    // does not go blank.
    if (m_load->hasValue())
        m_merged = m_load->value().toJsonObject();
    m_view = describe(m_merged, m_id);
    Q_EMIT changed();
}

// Works from its arguments alone and reads no member, so the same answer and id give the same
// view.
TournamentDetailState::View TournamentDetailState::describe(const QJsonObject &merged, const QString &tournamentId)
{
    View view;
    const QJsonObject eligibility = JsonRead::object(merged, kEligibility);
    for (const QJsonValue &code : eligibility.value(QStringLiteral("reasonCodes")).toArray())
        view.reasonCodes.insert(ProductFormat::text(code));
    view.eligible = JsonRead::isTrue(eligibility, QStringLiteral("eligible"));
    // Being registered is read from the reason codes, so eligible may be false for a player who is
    // already in; later tests therefore look at both.
    view.registered = view.reasonCodes.contains(QStringLiteral("ALREADY_REGISTERED"));
    view.finished = merged.value(QStringLiteral("status")).toString() == u"FINISHED";
    view.promoOnly = !view.registered && view.reasonCodes == QSet<QString>{QStringLiteral("PROMO_REQUIRED")};
    // Compared with false and not read as a boolean, so a missing or null value counts as
    // available.
    view.promoAvailable = merged.value(QStringLiteral("promoAvailable")) != QJsonValue(false);
    const bool liveCheckout = JsonRead::isTrue(merged, QStringLiteral("liveCheckoutAvailable"));
    view.offerCheckout = merged.value(QStringLiteral("registrationAccess")).toString() != u"PROMO_ONLY" && liveCheckout;

    // An active game counts only when it belongs to this tournament; one in another tournament
    // leaves the choice to the tests that follow.
    const QJsonObject active = JsonRead::object(merged, kActiveGame);
    // The first match wins, so the order is the priority: a finished tournament shows results even
    // with a game still active. For an unregistered player, PROMO_REQUIRED together with
    // PROFILE_INCOMPLETE gives CompleteProfile, because promoOnly needs PROMO_REQUIRED to be the
    // sole code. SUBSCRIPTION_REQUIRED applies to registered players too, unlike the two tests
    // after it.
    if (view.finished)
        view.action = TournamentMainAction::Results;
    else if (JsonRead::isTrue(active, QStringLiteral("active"))
             && active.value(QStringLiteral("tournamentId")).toString() == tournamentId)
        view.action = TournamentMainAction::ReturnToGame;
    else if (view.reasonCodes.contains(QStringLiteral("SUBSCRIPTION_REQUIRED")))
        view.action = TournamentMainAction::Unavailable;
    else if (!view.registered && view.reasonCodes.contains(QStringLiteral("PROFILE_INCOMPLETE")))
        view.action = TournamentMainAction::CompleteProfile;
    else if (!view.registered && view.reasonCodes.contains(QStringLiteral("TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED")))
        view.action = TournamentMainAction::ConfirmIdentity;
    else if (view.promoOnly)
        view.action = TournamentMainAction::PromoOnly;
    else
        view.action = TournamentMainAction::Enrol;

    // These two ways in are offered only here, where the main button has no label and is off.
    if (view.action == TournamentMainAction::PromoOnly) {
        view.offersSubscription = view.offerCheckout;
        view.offersPromo = view.promoAvailable;
    }
    // A promo-only page with a way in needs no explanation. With checkout not offered and
    // promoAvailable false no way is left, so the reason is shown.
    view.explanationVisible = !view.eligible && !view.registered
                              && (!view.promoOnly || !(view.offerCheckout || view.promoAvailable));
    if (view.explanationVisible)
        view.explanation = ProductFormat::eligibility(view.reasonCodes, view.promoAvailable);
    return view;
}

QString TournamentDetailState::accessLineFor(const QJsonValue &registrationAccess)
{
    const QString access = registrationAccess.toString();
    if (access == u"SUBSCRIPTION_ONLY")
        return QStringLiteral("Только по абонементу");
    if (access == u"SUBSCRIPTION_OR_PROMO")
        return QStringLiteral("По абонементу или промокоду");
    if (access == u"PROMO_ONLY")
        return QStringLiteral("Только по промокоду");
    // An unknown or missing access kind gives an empty line.
    return {};
}

QString TournamentDetailState::enrolmentFailureText(bool withPromoCode, const TournamentFailure &failure)
{
    const QString promo = QStringLiteral("PROMO_REQUIRED");
    // PROMO_REQUIRED in answer to a request that carried a code means the code was not accepted;
    // without a code the same answer gets the general text. It may stand as the main code or among
    // the reasons, so both are searched.
    if (withPromoCode && (failure.code() == promo || failure.reasonCodes().contains(promo)))
        return QStringLiteral("Промокод недействителен, истёк или больше не доступен.");
    return QStringLiteral("Не удалось записаться. Проверьте условия участия.");
}

QString TournamentDetailState::statusText() const { return ProductFormat::tournamentStatus(m_merged); }

QString TournamentDetailState::title() const { return m_merged.value(QStringLiteral("title")).toString(); }

QString TournamentDetailState::trophy() const
{
    return tournamentTrophyAsset(m_merged.value(QStringLiteral("trophyKey")));
}

QString TournamentDetailState::accessLine() const
{
    return accessLineFor(m_merged.value(QStringLiteral("registrationAccess")));
}

QString TournamentDetailState::authorLine() const
{
    const QJsonValue author = m_merged.value(QStringLiteral("authorName"));
    return author.isString() ? QStringLiteral("Автор: ") + author.toString() : QString();
}

QString TournamentDetailState::description() const
{
    const QJsonValue text = m_merged.value(QStringLiteral("description"));
    return text.isString() ? text.toString() : QString();
}

QVariantList TournamentDetailState::facts() const
{
    const auto value = [this](const char *key) { return m_merged.value(QLatin1String(key)); };
    const QString count = ProductFormat::text(value("registeredCount"));
    // A missing count is shown as 0, while a missing capacity goes through orDash, so both sides
    // of the slash are filled.
    const QString registered = count.isEmpty() ? QStringLiteral("0") : count;
    const QString capacity = orDash(ProductFormat::text(value("capacity")));
    const QString duration = ProductFormat::text(value("expectedDurationMinutes"));
    const QString organizer = ProductFormat::text(value("organizer"));
    return {
        fact(QStringLiteral("event_available"), QStringLiteral("Открытие регистрации"),
             ProductFormat::date(value("registrationOpensAt"))),
        fact(QStringLiteral("event_busy"), QStringLiteral("Закрытие регистрации"),
             ProductFormat::date(value("registrationClosesAt"))),
        fact(QStringLiteral("schedule"), QStringLiteral("Начало игры"), ProductFormat::date(value("startAt"))),
        fact(QStringLiteral("quiz"), QStringLiteral("Вопросы"), orDash(ProductFormat::text(value("questionCount")))),
        fact(QStringLiteral("groups"), QStringLiteral("Участники"), registered + u'/' + capacity),
        fact(QStringLiteral("apartment"), QStringLiteral("Организатор"),
             organizer.isEmpty() ? QStringLiteral("Вельмора") : organizer),
        fact(QStringLiteral("timer"), QStringLiteral("Длительность"),
             duration.isEmpty() ? QStringLiteral("—") : duration + QStringLiteral(" мин")),
        fact(QStringLiteral("sports_esports"), QStringLiteral("Формат"),
             ProductFormat::gameMode(value("gameModeLabel"))),
    };
}

double TournamentDetailState::progress() const
{
    return ProductFormat::ratio(m_merged.value(QStringLiteral("registeredCount")),
                                       m_merged.value(QStringLiteral("capacity")));
}

QString TournamentDetailState::mainLabel() const
{
    // With no default label the compiler can warn when a new action is left out; the return after
    // the switch covers a value outside the enum.
    switch (m_view.action) {
    case TournamentMainAction::Results: return QStringLiteral("Посмотреть результаты");
    case TournamentMainAction::ReturnToGame: return QStringLiteral("Вернуться в игру");
    case TournamentMainAction::Unavailable: return QStringLiteral("Турнир недоступен");
    case TournamentMainAction::CompleteProfile: return QStringLiteral("Заполнить профиль для участия");
    case TournamentMainAction::ConfirmIdentity: return QStringLiteral("Проверить данные для турниров");
    case TournamentMainAction::PromoOnly: return {};
    // Enrol serves two stages: registered decides between entering and signing up, here, in the
    // icon and in the call made by activateMain.
    case TournamentMainAction::Enrol:
        return m_view.registered ? QStringLiteral("Зайти на турнир") : QStringLiteral("Участвовать");
    }
    return {};
}

QString TournamentDetailState::mainIcon() const
{
    switch (m_view.action) {
    case TournamentMainAction::Results: return QStringLiteral("analytics");
    case TournamentMainAction::ReturnToGame: return QStringLiteral("play_arrow");
    case TournamentMainAction::Unavailable: return QStringLiteral("workspace_premium");
    case TournamentMainAction::CompleteProfile: return QStringLiteral("person");
    case TournamentMainAction::ConfirmIdentity: return QStringLiteral("policy");
    case TournamentMainAction::PromoOnly: return {};
    case TournamentMainAction::Enrol:
        return m_view.registered ? QStringLiteral("hourglass_top") : QStringLiteral("how_to_reg");
    }
    return {};
}

bool TournamentDetailState::mainEnergetic() const
{
    return m_view.action == TournamentMainAction::ReturnToGame || m_view.action == TournamentMainAction::Enrol;
}

bool TournamentDetailState::mainLarge() const { return m_view.action == TournamentMainAction::Enrol; }

bool TournamentDetailState::mainEnabled() const
{
    switch (m_view.action) {
    case TournamentMainAction::Unavailable:
    case TournamentMainAction::PromoOnly: return false;
    // A registered player gets in although eligible is false. m_busy turns this action off while
    // an enrolment runs; the default branch does not look at it.
    case TournamentMainAction::Enrol: return (m_view.eligible || m_view.registered) && !m_busy;
    default: return true;
    }
}

bool TournamentDetailState::spectatorEnabled() const
{
    return JsonRead::isTrue(JsonRead::object(m_merged, kSpectator), QStringLiteral("enabled"));
}

void TournamentDetailState::setPromoCode(const QString &code)
{
    // Trimmed before it is cut, so spaces around a pasted code do not use up its length. The
    // comparison is with the kept text, so adding a trailing space sends no signal.
    const QString kept = code.trimmed().left(promoCodeMaxLength);
    if (kept == m_promoCode)
        return;
    m_promoCode = kept;
    Q_EMIT promoCodeChanged();
}

void TournamentDetailState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void TournamentDetailState::activateMain()
{
    // Tested here as well as shown on the button, so a call that arrives while the action is off
    // does nothing.
    if (!mainEnabled())
        return;
    switch (m_view.action) {
    case TournamentMainAction::Results: openResult(); break;
    case TournamentMainAction::ReturnToGame: returnToGame(); break;
    case TournamentMainAction::CompleteProfile: completeProfile(); break;
    case TournamentMainAction::ConfirmIdentity:
        pushThenReload(int(Navigator::Page::TournamentIdentityScreen),
                       {{QStringLiteral("controller"), QVariant::fromValue(m_controller.data())}});
        break;
    case TournamentMainAction::Enrol: enroll(m_view.registered, std::nullopt); break;
    case TournamentMainAction::Unavailable:
    case TournamentMainAction::PromoOnly: break;
    }
}

void TournamentDetailState::openSubscription()
{
    if (!m_view.offersSubscription || m_busy || !m_api)
        return;
    runDetached(subscriptionThenReload());
}

QCoro::Task<void> TournamentDetailState::subscriptionThenReload()
{
    const LateAnswerGuard guard(this);
    // openSubscription has just tested m_api, and the coroutine runs at once up to its first wait,
    // so the client is still there when config is read.
    co_await openLiveSubscription(m_controller, m_api->config());
    if (guard)
        m_load->reload();
}

void TournamentDetailState::enterPromo()
{
    if (!m_view.offersPromo || m_busy)
        return;
    // The old code is cleared before the signal, so the prompt starts empty.
    setPromoCode({});
    Q_EMIT promoRequested();
}

void TournamentDetailState::submitPromo()
{
    // setPromoCode has already trimmed the code, so one made only of spaces counts as empty.
    if (m_promoCode.isEmpty())
        return;
    enroll(false, m_promoCode);
}

void TournamentDetailState::openRules()
{
    Navigator::instance()->push(QVariant::fromValue(Navigator::Page::TournamentRules),
                                {{QStringLiteral("tournament"), tournament()}});
}

void TournamentDetailState::openSpectator()
{
    if (!spectatorEnabled())
        return;
    Navigator::instance()->push(QVariant::fromValue(Navigator::Page::SpectatorScreen),
                                {{QStringLiteral("controller"), QVariant::fromValue(m_controller.data())},
                                 {QStringLiteral("tournamentApi"), QVariant::fromValue(m_api.data())},
                                 {QStringLiteral("tournamentId"), m_id}});
}

void TournamentDetailState::returnToGame()
{
    if (!m_api)
        return;
    // Made without a parent, because the page that will own it does not exist until replace
    // returns, yet needs it among its properties.
    auto *gameplay = new GameplayApi(m_api->config());
    QQuickItem *game = Navigator::instance()->replace(
        QVariant::fromValue(Navigator::Page::LiveGame),
        {{QStringLiteral("tokenProvider"), QVariant::fromValue<QObject *>(m_controller.data())},
         {QStringLiteral("api"), QVariant::fromValue(gameplay)},
         {QStringLiteral("launch"), JsonRead::object(m_merged, kActiveGame).toVariantMap()}});
    // This page may be gone once replace has run, so only locals are used from here on. The game
    // page takes the client over, or it is deleted when no page came.
    if (game)
        gameplay->setParent(game);
    else
        delete gameplay;
}

QCoro::Task<void> TournamentDetailState::pushThenReload(int page, QVariantMap properties)
{
    const LateAnswerGuard guard(this);
    // Waits for the pushed page to close, then reloads whatever its result was, since eligibility
    // may have changed there.
    co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page(page)), properties);
    if (guard)
        m_load->reload();
}

QCoro::Task<void> TournamentDetailState::enroll(bool alreadyRegistered, std::optional<QString> promoCode)
{
    // No wait lies between this test and setBusy, so a second press finds m_busy set and returns.
    if (m_busy || !m_controller || !m_api)
        co_return;
    const LateAnswerGuard guard(this);
    setBusy(true);
    // A registered player skips the server call and goes straight to the lobby.
    if (!alreadyRegistered) {
        try {
            const QString token = co_await m_controller->validAccessToken();
            if (!guard)
                co_return;
            co_await m_api->enroll(m_id, token, promoCode);
        } catch (const TournamentFailure &failure) {
            if (!guard)
                co_return;
            // A refusal can mean that the page's data is stale, so the load is repeated after the
            // notice. Other errors, such as a failed token request, only free the button.
            Q_EMIT notice(enrolmentFailureText(promoCode.has_value(), failure));
            setBusy(false);
            m_load->reload();
            co_return;
        } catch (...) {
            if (guard)
                setBusy(false);
            co_return;
        }
        if (!guard)
            co_return;
    }
    // The lobby takes the page at the top: the detail, or a page opened over it meanwhile.
    QVariantMap lobby;
    lobby.insert(QStringLiteral("controller"), QVariant::fromValue(m_controller.data()));
    lobby.insert(QStringLiteral("tournamentApi"), QVariant::fromValue(m_api.data()));
    lobby.insert(QStringLiteral("tournamentId"), m_id);
    Navigator::instance()->replace(QVariant::fromValue(Navigator::Page::TournamentLobby), lobby);
    // If the lobby took the place of a page opened over the detail, the detail lives on and its
    // button must work again; if it took the detail's own place, the guard prevents the access.
    if (guard)
        setBusy(false);
}

QCoro::Task<void> TournamentDetailState::completeProfile()
{
    if (!m_controller || !m_api)
        co_return;
    const LateAnswerGuard guard(this);
    QJsonObject profile;
    // Held by a shared_ptr because both this coroutine and the edit page use it.
    const auto repository = std::make_shared<ProductRepository>(m_api->config());
    try {
        const QString token = co_await m_controller->validAccessToken();
        if (!guard)
            co_return;
        profile = co_await repository->profile(token);
    } catch (...) {
        if (guard)
            Q_EMIT notice(QStringLiteral("Не удалось открыть профиль. Попробуйте ещё раз."));
        co_return;
    }
    if (!guard)
        co_return;
    // Once the editor closes, the reload lets the server drop PROFILE_INCOMPLETE from the reason
    // codes, which moves the main button on to its next action.
    co_await R4EditProfileScreenState::open(m_controller, repository, profile, false);
    if (guard)
        m_load->reload();
}

QCoro::Task<void> TournamentDetailState::openResult()
{
    if (!m_controller || !m_api)
        co_return;
    const LateAnswerGuard guard(this);
    QJsonArray history;
    const auto ratings = std::make_shared<RatingApi>(m_api->config());
    try {
        const QString token = co_await m_controller->validAccessToken();
        if (!guard)
            co_return;
        history = co_await ratings->history(token);
    } catch (...) {
        co_return;
    }
    if (!guard)
        co_return;
    // The first entry for this tournament is opened and ends the search; with none, control falls
    // through to the notice that the result is not ready.
    for (const QJsonObject &entry : JsonRead::objects(history)) {
        if (entry.value(QStringLiteral("tournamentId")).toString() == m_id) {
            // The page keeps the rating client it is opened with.
            auto *client = new RatingClient(ratings);
            QVariantMap page;
            page.insert(QStringLiteral("controller"), QVariant::fromValue(m_controller.data()));
            page.insert(QStringLiteral("ratingClient"), QVariant::fromValue(client));
            page.insert(QStringLiteral("resultRevisionId"),
                        ProductFormat::text(entry.value(QStringLiteral("resultRevisionId"))));
            // The client has no parent until the page exists: it is then tied to the page's life,
            // or deleted when push gave no page.
            if (QQuickItem *shown = Navigator::instance()->push(QVariant::fromValue(Navigator::Page::HistoryDetailPage), page))
                client->setParent(shown);
            else
                delete client;
            co_return;
        }
    }
    Q_EMIT notice(QStringLiteral("Результат турнира ещё формируется"));
}

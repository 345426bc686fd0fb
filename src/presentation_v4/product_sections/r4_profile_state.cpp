/*
 * Loads the player's profile together with the age-league data, turns them into the texts of the
 * profile section and opens the pages reached from it. The first clients set start the load;
 * fetch() runs two requests and merges their answers into one JSON object, which m_load holds and
 * the getters read anew at each call. Missing values mostly become a prompt or a neutral text
 * rather than an error. Closing the editor, or a page that reloadsAfter() accepts, loads
 * everything again, so the texts follow what was changed there.
 */
#include "presentation_v4/product_sections/r4_profile_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/async/load_state.h"
#include "core/async/run_detached.h"
#include "core/format/json_read.h"
#include "features/auth/application/auth_controller.h"
#include "features/billing/presentation/billing_client.h"
#include "features/product/data/product_repository.h"
#include "features/ratings/data/rating_api.h"
#include "presentation_v4/product_sections/profile_birth_date.h"
#include "presentation_v4/product_sections/product_clients.h"
#include "presentation_v4/product_sections/r4_edit_profile_screen_state.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QStringList>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

const QString kPublic = QStringLiteral("publicProfile");
const QString kPrivate = QStringLiteral("privateAccount");
const QString kAgeLeague = QStringLiteral("ageLeague");

// A request's outcome without throwing, so two requests can run side by side and both finish.
template <typename T>
QCoro::Task<std::pair<T, std::exception_ptr>> settled(QCoro::Task<T> task)
{
    // On failure T{} only fills the value's place, so a caller must look at the exception pointer
    // before using the value. T therefore has to be default-constructible.
    try {
        co_return std::pair<T, std::exception_ptr>{co_await task, nullptr};
    } catch (...) {
        co_return std::pair<T, std::exception_ptr>{T{}, std::current_exception()};
    }
}

// Built outside the coroutines: GCC 12 cannot take QStringLiteral in a braced list there.
QVariantMap pageProperties(const char *name, const QVariant &value) { return {{QString::fromLatin1(name), value}}; }

// A number or a text as the header shows it; nothing for any other value.
std::optional<QString> shownValue(const QJsonValue &value)
{
    // Fifteen significant digits keep large numbers readable: 1234567 stays "1234567", while the
    // default of six would give "1.23457e+06". Whole numbers get no decimal point, so 1500.0 shows
    // as "1500".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

} // namespace

R4ProfileState::R4ProfileState(QObject *parent)
    : QObject(parent),
      m_load(new LoadState([this] { return fetch(); },
                           [](std::exception_ptr) { return QStringLiteral("Не удалось загрузить профиль"); }, this))
{
    connect(m_load, &LoadState::changed, this, &R4ProfileState::changed);
    connect(m_load, &LoadState::loaded, this, [this] {
        const QJsonObject current = JsonRead::object(JsonRead::object(profile(), kAgeLeague), QStringLiteral("current"));
        m_adminLocked = JsonRead::isTrue(current, QStringLiteral("adminLocked"));
        Q_EMIT changed();
    });
}

R4ProfileState::~R4ProfileState() = default;

void R4ProfileState::setClients(ProductClients *clients)
{
    if (m_clients == clients)
        return;
    m_clients = clients;
    Q_EMIT clientsChanged();
    loadOnce();
}

void R4ProfileState::loadOnce()
{
    // A null clients pointer leaves m_started false, so the first real clients still trigger the
    // load. Once it is true, this method does nothing more.
    if (m_started || !m_clients)
        return;
    m_started = true;
    m_load->reload();
}

void R4ProfileState::setSectionVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT sectionVisibleChanged();
    // Coming back to the section refreshes its data. Before the first load this is skipped,
    // because loadOnce() does that work when the clients arrive.
    if (visible && m_started)
        m_load->reload();
}

void R4ProfileState::reload()
{
    if (m_clients) {
        // An explicit reload counts as the first load too, so a later setClients() does not start
        // another through loadOnce().
        m_started = true;
        m_load->reload();
    }
}

QCoro::Task<QVariant> R4ProfileState::fetch()
{
    QPointer<ProductClients> clients = m_clients;
    if (!clients || !clients->controller())
        throw std::runtime_error("the profile has no session");
    // Holding the shared pointer keeps this set and its two APIs alive across the waits, even if
    // the clients object goes away meanwhile.
    const std::shared_ptr<ProductClientSet> set = clients->set();
    const QString token = co_await clients->controller()->validAccessToken();
    // QCoro starts a task at the call, so both requests are under way before the first one is
    // awaited: 300 ms and 500 ms take about 500 ms together, not 800.
    auto profileTask = settled(set->product().profile(token));
    auto leaguesTask = settled(set->ratings().ageLeagues(token));
    auto [profile, profileFailure] = co_await profileTask;
    auto [leagues, leaguesFailure] = co_await leaguesTask;
    // Failures are looked at only after both requests have finished. Either one fails the whole
    // load, so a profile without its leagues is never returned; if both fail, the profile's
    // exception is the one reported.
    if (profileFailure)
        std::rethrow_exception(profileFailure);
    if (leaguesFailure)
        std::rethrow_exception(leaguesFailure);
    // insert() replaces any value the profile answer already had under this key, so the getters
    // read the leagues answer.
    profile.insert(kAgeLeague, leagues);
    co_return QVariant::fromValue(profile);
}

// An invalid variant converts to an empty object, which lets the getters run without a loaded
// profile and return their fallbacks.
QJsonObject R4ProfileState::profile() const { return m_load->value().toJsonObject(); }

QString R4ProfileState::profileBirthDateRow(const QJsonValue &value)
{
    const std::optional<QDate> date = profileBirthDate(value);
    // The prompt appears whenever profileBirthDate() yields no date.
    return date ? profileBirthDateText(*date) : QStringLiteral("Укажите дату рождения");
}

QString R4ProfileState::avatarKey() const
{
    return JsonRead::string(JsonRead::object(profile(), kPublic), QStringLiteral("avatarKey"));
}

QString R4ProfileState::name() const
{
    return JsonRead::string(JsonRead::object(profile(), kPublic), QStringLiteral("displayName"), QStringLiteral("Игрок"));
}

QString R4ProfileState::leagueLine() const
{
    const QJsonObject ageLeague = JsonRead::object(profile(), kAgeLeague);
    const QJsonValue code = JsonRead::object(ageLeague, QStringLiteral("current")).value(QStringLiteral("leagueCode"));
    if (!code.isUndefined() && !code.isNull()) {
        for (const QJsonObject &league : JsonRead::objects(ageLeague, QStringLiteral("leagues"))) {
            // The comparison is strict about type: a code of 3 does not match "3". The first match
            // ends the search, and a matched league without a usable name gives an empty line, not
            // the general text below.
            if (league.value(QStringLiteral("code")) == code)
                return shownValue(league.value(QStringLiteral("name"))).value_or(QString());
        }
    }
    return QStringLiteral("Ваш игровой профиль");
}

QString R4ProfileState::ratingText() const
{
    const QJsonObject current = JsonRead::object(JsonRead::object(profile(), kAgeLeague), QStringLiteral("current"));
    const QJsonObject stats = JsonRead::object(profile(), QStringLiteral("stats"));
    // The first usable value wins: ratingTotal, then stats.rating, then a dash. A ratingTotal of 0
    // is a number and shows as "0"; null or an empty text moves on to the next.
    return shownValue(current.value(QStringLiteral("ratingTotal")))
        .value_or(shownValue(stats.value(QStringLiteral("rating"))).value_or(QStringLiteral("—")));
}

QString R4ProfileState::tournamentsText() const
{
    const QJsonObject stats = JsonRead::object(profile(), QStringLiteral("stats"));
    return shownValue(stats.value(QStringLiteral("tournamentsPlayed"))).value_or(QStringLiteral("0"));
}

QString R4ProfileState::city() const
{
    return JsonRead::string(JsonRead::object(profile(), kPrivate), QStringLiteral("city"));
}

QString R4ProfileState::nameRow() const
{
    return JsonRead::string(JsonRead::object(profile(), kPublic), QStringLiteral("displayName"), QStringLiteral("Укажите имя"));
}

QString R4ProfileState::cityRow() const
{
    return JsonRead::string(JsonRead::object(profile(), kPrivate), QStringLiteral("city"), QStringLiteral("Укажите город"));
}

QString R4ProfileState::birthDateRow() const
{
    return profileBirthDateRow(JsonRead::object(profile(), kPrivate).value(QStringLiteral("dateOfBirth")));
}

// False without clients; openAndReload() relies on this before it dereferences m_clients for the
// subscription.
bool R4ProfileState::subscriptionShown() const { return m_clients && m_clients->set()->config.liveBillingPilotEnabled(); }

// The task is dropped, but QCoro lets the coroutine run on to its end, reload included.
void R4ProfileState::edit(bool choosePhoto) { editAndReload(choosePhoto); }

void R4ProfileState::open(Destination destination) { openAndReload(destination); }

QCoro::Task<void> R4ProfileState::editAndReload(bool choosePhoto)
{
    if (!m_clients)
        co_return;
    const LateAnswerGuard guard(this);
    // The editor gets its own copy of the profile, so a reload behind it does not change what is
    // being edited.
    co_await R4EditProfileScreenState::open(m_clients->controller(), m_clients->product(), profile(), choosePhoto);
    // Reloads after every close, saved or not, because open() returns no result that would tell
    // them apart. The guard is needed since this object may be destroyed while the editor is up.
    if (guard)
        reload();
}

QCoro::Task<void> R4ProfileState::openAndReload(Destination destination)
{
    if (destination == Destination::Subscription) {
        // Only production builds show the row, and only they sell the membership.
        if (subscriptionShown())
            co_await openLiveSubscription(m_clients->controller(), m_clients->set()->config);
        co_return;
    }
    const LateAnswerGuard guard(this);
    // Without clients these variants hold null pointers and the page is still pushed, unlike in
    // editAndReload(), which returns early.
    const QVariant clients = QVariant::fromValue(m_clients.data());
    const QVariant controller = QVariant::fromValue(m_clients ? m_clients->controller() : nullptr);
    const QVariant ratings = QVariant::fromValue(m_clients ? m_clients->ratings() : nullptr);
    QVariant page;
    QVariantMap properties;
    switch (destination) {
    case Destination::Favorites:
        page = QVariant::fromValue(Navigator::Page::FavoriteTournaments);
        properties = pageProperties("clients", clients);
        break;
    case Destination::Legal:
        page = QVariant::fromValue(Navigator::Page::LegalScreen);
        properties = pageProperties("controller", controller);
        break;
    case Destination::History:
        page = QVariant::fromValue(Navigator::Page::RatingHub);
        properties = {{QStringLiteral("controller"), controller}, {QStringLiteral("ratingClient"), ratings}};
        break;
    case Destination::Leagues:
        page = QVariant::fromValue(Navigator::Page::LeagueCatalogPage);
        properties = {{QStringLiteral("controller"), controller}, {QStringLiteral("ratingClient"), ratings}};
        break;
    case Destination::Settings:
        page = QVariant::fromValue(Navigator::Page::SettingsScreen);
        properties = {{QStringLiteral("clients"), clients},
                      {QStringLiteral("settings"), JsonRead::object(profile(), QStringLiteral("settings")).toVariantMap()}};
        break;
    case Destination::Security:
        page = QVariant::fromValue(Navigator::Page::SecurityScreen);
        properties = pageProperties("clients", clients);
        break;
    case Destination::Support:
        page = QVariant::fromValue(Navigator::Page::SupportScreen);
        properties = pageProperties("clients", clients);
        break;
    case Destination::Family:
        page = QVariant::fromValue(Navigator::Page::FamilyScreen);
        properties = pageProperties("clients", clients);
        break;
    // Already handled before the switch. There is no default branch, so a new destination needs
    // its own case here; otherwise page would reach the navigator as an invalid variant.
    case Destination::Subscription:
        co_return;
    }
    co_await Navigator::instance()->pushForResult(page, properties);
    // The guard comes first, so nothing of this object is used if it was destroyed while the page
    // was open.
    if (guard && reloadsAfter(destination))
        reload();
}

void R4ProfileState::signOut()
{
    // signOut() is not a coroutine, so it hands the logout task over and can return before the
    // logout has finished.
    if (m_clients && m_clients->controller())
        runDetached(m_clients->controller()->logout());
}

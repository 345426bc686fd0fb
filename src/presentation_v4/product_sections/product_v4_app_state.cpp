/*
 * Runs the signed-in shell: it holds one session's clients, loads the legal catalogue and the
 * active game, and derives from both what the views show. Work begins once a controller is set and
 * the component is complete, in either order. Both loads pass through withToken(), and their state
 * changes come back out as changed(), the signal behind the derived properties. Notifications take
 * a separate path: routeFor() turns an item into a Route without side effects, then
 * openNotificationDestination() awaits the data it needs and pushes a page.
 */
#include "presentation_v4/product_sections/product_v4_app_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/async/run_detached.h"
#include "features/auth/application/auth_controller.h"
#include "features/product/presentation/legal_catalog.h"
#include "presentation_v4/product_sections/completed_load.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// The text of a notification's field; a missing value reads as "null".
QString fieldText(const QVariantMap &item, const QString &key)
{
    const QJsonValue value = QJsonValue::fromVariant(item.value(key));
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    return ProductFormat::text(value);
}

} // namespace

ProductV4AppState::ProductV4AppState(QObject *parent) : QObject(parent)
{
    // Errors of both loads become an empty sentence; the views learn of a failure from the Failed
    // status, through legalFailed() and application().
    const auto noSentence = [](std::exception_ptr) { return QString(); };
    m_legal = new LoadState([this] { return loadLegalCatalog(); }, noSentence, this);
    m_active = new LoadState([this] { return loadActiveGame(); }, noSentence, this);
    // The waiting panel stands while the server is asked again (after a finished game).
    m_active->setShowLoadingOnEveryLoad(true);
    // The gates and the application layer are computed on each read, so a change in either load
    // has to be announced as a change of this object.
    connect(m_legal, &LoadState::changed, this, &ProductV4AppState::changed);
    connect(m_active, &LoadState::changed, this, &ProductV4AppState::changed);
}

ProductV4AppState::~ProductV4AppState() = default;

void ProductV4AppState::setController(AuthController *controller)
{
    // The first non-null controller creates m_clients, and from then on later calls are ignored, a
    // null one included.
    if (controller == m_controller || m_clients)
        return; // one session per shell
    m_controller = controller;
    if (controller)
        m_clients = new ProductClients(controller, controller->api().config(), this);
    Q_EMIT controllerChanged();
    start();
}

void ProductV4AppState::componentComplete()
{
    m_complete = true;
    start();
}

void ProductV4AppState::start()
{
    // Called from both setController() and componentComplete(); whichever comes second gets past
    // this check, and m_started keeps the loads from being started twice.
    if (m_started || !m_complete || !m_clients)
        return;
    m_started = true;
    m_legal->reload();
    m_active->reload();
}

QCoro::Task<QVariant> ProductV4AppState::withToken(Request request)
{
    // The set is held in the coroutine's own frame, so the clients outlive a shell that is
    // destroyed during the awaits. Nothing after the first co_await touches this object.
    const std::shared_ptr<ProductClientSet> set = m_clients->set();
    const QPointer<AuthController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("the shell has no session");
    const QString token = co_await controller->validAccessToken();
    co_return QVariant(co_await request(*set, token));
}

QCoro::Task<QVariant> ProductV4AppState::loadLegalCatalog()
{
    return withToken([](ProductClientSet &set, QString token) { return set.product().legalConfirmations(token); });
}

QCoro::Task<QVariant> ProductV4AppState::loadActiveGame()
{
    return withToken([](ProductClientSet &set, QString token) { return set.gameplay().active(token); });
}

bool ProductV4AppState::accepted() const
{
    // The local flag lets the user through right after accepting, without reloading the catalogue.
    // Otherwise only a Ready catalogue with its required documents accepted counts.
    return m_legalAccepted
           || (m_legal->shown() == LoadState::Status::Ready && requiredLegalAccepted(m_legal->value().toJsonObject()));
}

bool ProductV4AppState::gateOpen() const
{
    // False while the catalogue is loading or has failed, so a closed gate does not mean
    // acceptance; accepted() tells that.
    return !m_legalAccepted && m_legal->shown() == LoadState::Status::Ready && !accepted();
}

bool ProductV4AppState::legalFailed() const { return !m_legalAccepted && m_legal->shown() == LoadState::Status::Failed; }

ProductV4AppState::Application ProductV4AppState::application() const
{
    switch (m_active->shown()) {
    case LoadState::Status::Failed: return Application::Failed;
    // A running game alone is not enough: with "active" true and m_resume false the sections show,
    // and resumeGame() then switches to LiveGame.
    case LoadState::Status::Ready: return canResume() && m_resume ? Application::LiveGame : Application::Sections;
    default: return Application::Waiting;
    }
}

bool ProductV4AppState::canResume() const
{
    // Compared as a JSON boolean, so a missing field, the number 1 or the text "true" does not
    // count as an active game.
    return m_active->shown() == LoadState::Status::Ready
           && m_active->value().toJsonObject().value(QStringLiteral("active")) == QJsonValue(true);
}

QVariantMap ProductV4AppState::activeGame() const { return m_active->value().toJsonObject().toVariantMap(); }

void ProductV4AppState::select(int index)
{
    // Indexes follow the order of ProductLabels::sections(), 0 to 3; others are ignored without a
    // signal.
    if (index < 0 || index > 3)
        return;
    m_selected = index;
    Q_EMIT changed();
}

void ProductV4AppState::resumeGame()
{
    // Nothing here sets this back to false, so a later check that finds an active game again leads
    // straight to LiveGame.
    m_resume = true;
    Q_EMIT changed();
}

void ProductV4AppState::retryLegalCatalog() { m_legal->reload(); }
void ProductV4AppState::retryActiveGame() { m_active->reload(); }

void ProductV4AppState::gameFinished()
{
    // Index 2 is the rating section. The signal comes from the reload, whose state changes are
    // forwarded to changed().
    m_selected = 2;
    m_active->reload();
}

void ProductV4AppState::gameLeft()
{
    // Index 1 is the tournaments section. The load is completed with a ready {"active": false}
    // answer, which makes canResume() false and application() Sections without waiting for the
    // server.
    m_selected = 1;
    completeLoadWith(*m_active, QVariant(QJsonObject{{QStringLiteral("active"), false}}),
                     [this] { return loadActiveGame(); });
}

void ProductV4AppState::legalAccepted()
{
    m_legalAccepted = true;
    Q_EMIT changed();
}

void ProductV4AppState::signOut()
{
    if (m_controller)
        runDetached(m_controller->logout());
}

QCoro::Task<QVariant> ProductV4AppState::push(QQmlComponent *page, QVariantMap properties)
{
    // With no page component set, the call resolves at once with an invalid QVariant.
    if (!page)
        co_return QVariant();
    co_return co_await Navigator::instance()->pushForResult(QVariant::fromValue(page), properties);
}

QVariantMap ProductV4AppState::ratingPage() const
{
    QVariantMap properties;
    properties.insert(QStringLiteral("controller"), QVariant::fromValue(m_controller.data()));
    properties.insert(QStringLiteral("ratingClient"), QVariant::fromValue(m_clients ? m_clients->ratings() : nullptr));
    return properties;
}

QCoro::Task<void> ProductV4AppState::openNotifications()
{
    QVariantMap properties;
    properties.insert(QStringLiteral("clients"), QVariant::fromValue(m_clients));
    properties.insert(QStringLiteral("router"), QVariant::fromValue(this));
    co_await push(m_notificationsPage, properties);
}

bool ProductV4AppState::isUuid(const QVariant &value)
{
    // Anchored at both ends, so a UUID inside a longer text or in braces fails. The type check
    // also rejects values that merely convert to a string.
    static const QRegularExpression uuid(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-fA-F]{8}(-[0-9a-fA-F]{4}){3}-[0-9a-fA-F]{12}")));
    return value.typeId() == QMetaType::QString && uuid.match(value.toString()).hasMatch();
}

ProductV4AppState::Route ProductV4AppState::routeFor(const QVariantMap &item)
{
    Route route;
    const QVariant id = item.value(QStringLiteral("destinationId"));
    route.idIsUuid = isUuid(id);
    // The id stays empty unless it is a UUID, so no other text travels on to a page or a
    // comparison.
    route.id = route.idIsUuid ? id.toString() : QString();
    const QString category = fieldText(item, QStringLiteral("category"));
    QString type = fieldText(item, QStringLiteral("destinationType"));
    // The category wins over whatever destinationType says: a SECURITY item leads to the security
    // settings even when its type is TOURNAMENT.
    if (category == u"SECURITY") {
        type = QStringLiteral("SECURITY_SETTINGS");
    } else if (type == u"NONE") {
        // The category stands in only for a literal NONE. A missing type reads as "null", skips
        // this step and matches no destination below.
        if (category == u"RATING")
            type = QStringLiteral("RATING");
        else if (category == u"ACHIEVEMENT" || category == u"ACHIEVEMENTS")
            type = QStringLiteral("ACHIEVEMENT");
        else if (category == u"BILLING" || category == u"SUBSCRIPTION")
            type = QStringLiteral("SUBSCRIPTION");
    }
    // Both tournament destinations need a usable id; without one the route stays None.
    // SUBSCRIPTION has no branch either, so it also ends as None.
    if (type == u"TOURNAMENT" && route.idIsUuid)
        route.destination = Destination::TournamentDetail;
    else if (type == u"TOURNAMENT_RESULT" && route.idIsUuid)
        route.destination = Destination::TournamentResult;
    else if (type == u"SEASON")
        route.destination = Destination::SeasonCatalog;
    else if (type == u"RATING")
        route.destination = Destination::RatingHub;
    else if (type == u"ACHIEVEMENT")
        route.destination = Destination::Achievement;
    else if (type == u"SECURITY_SETTINGS")
        route.destination = Destination::SecuritySettings;
    return route;
}

QCoro::Task<void> ProductV4AppState::openNotificationDestination(QVariantMap item)
{
    const Route route = routeFor(item);
    // Taken before the first co_await, so that the code after it can tell whether this object
    // still exists.
    const LateAnswerGuard guard(this);
    switch (route.destination) {
    case Destination::TournamentDetail: {
        const QVariantMap properties = m_clients->tournamentPage(route.id);
        co_await push(m_tournamentPage, properties);
        co_return;
    }
    case Destination::TournamentResult: {
        // Local copies of the client set and the controller serve the awaits below, during which
        // the shell may go away.
        const std::shared_ptr<ProductClientSet> set = m_clients->set();
        const QPointer<AuthController> controller = m_controller;
        if (!controller)
            co_return;
        const QString token = co_await controller->validAccessToken();
        const QJsonArray history = co_await set->ratings().history(token);
        // ratingPage() reads members, so the guard has to be checked between the last await and
        // the first use of this object.
        if (!guard)
            co_return;
        for (const QJsonObject &row : ProductFormat::maps(history)) {
            const QString revision = ProductFormat::text(row.value(QStringLiteral("resultRevisionId")));
            // The id may name a result revision or a tournament. For a tournament id the page
            // still receives the matching row's revision, not the id itself; the first matching
            // row wins.
            if (revision == route.id || ProductFormat::text(row.value(QStringLiteral("tournamentId"))) == route.id) {
                QVariantMap properties = ratingPage();
                properties.insert(QStringLiteral("resultRevisionId"), revision);
                co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::HistoryDetailPage), properties);
                co_return;
            }
        }
        // No row of the history matched, so the rating hub opens instead of a single result.
        co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::RatingHub), ratingPage());
        co_return;
    }
    case Destination::SeasonCatalog: {
        QVariantMap properties = ratingPage();
        // The season id is optional: without a UUID the catalogue opens with no destinationSeason
        // property.
        if (route.idIsUuid)
            properties.insert(QStringLiteral("destinationSeason"), route.id);
        co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::SeasonCatalog), properties);
        co_return;
    }
    case Destination::RatingHub:
        co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::RatingHub), ratingPage());
        co_return;
    case Destination::SecuritySettings: {
        QVariantMap properties;
        properties.insert(QStringLiteral("clients"), QVariant::fromValue(m_clients));
        co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::SecurityScreen), properties);
        co_return;
    }
    // Opens no page and shows no message, unlike None.
    case Destination::Achievement:
        co_return;
    case Destination::None:
        Q_EMIT snackMessage(QStringLiteral("Вся информация об этом событии — в уведомлении."));
        co_return;
    }
}

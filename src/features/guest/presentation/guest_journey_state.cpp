/*
 * Builds the guest clients from the controller's configuration and loads the public catalogue
 * through them. The load waits for two things, a configuration and a completed component, which
 * may come in either order, so both paths call start(). A loaded answer moves from m_catalog into
 * m_tournaments, and open() passes one of its entries, with this journey, to the enrolment form.
 */
#include "features/guest/presentation/guest_journey_state.h"

#include "app/navigator.h"
#include "features/auth/application/auth_controller.h"
#include "features/guest/application/guest_session_controller.h"
#include "features/guest/data/guest_api.h"
#include "features/tournaments/data/tournament_api.h"

namespace {

// The client is held by the frame, so a load still running when the page goes away ends safely.
QCoro::Task<QVariant> loadCatalogue(std::shared_ptr<TournamentApi> api)
{
    // QML can reach the load through the catalog property before makeClients() has run; the task
    // then ends with this exception instead of using a null client.
    if (!api)
        throw std::logic_error("The guest page has no configuration");
    co_return QVariant(co_await api->publicCatalog());
}

} // namespace

GuestJourneyState::GuestJourneyState(QObject *parent)
    : QObject(parent), m_catalog(new LoadState(this)), m_tournaments(new GuestCatalogModel(this))
{
    m_catalog->setLoader([this] { return loadCatalogue(m_tournamentApi); });
    m_catalog->setErrorText([](std::exception_ptr) { return QString(); });
    // The rows are set before changed() goes out, because empty() combines the load's value with
    // the row count.
    connect(m_catalog, &LoadState::loaded, this, [this] {
        m_tournaments->setCatalogue(m_catalog->value().toJsonObject());
        Q_EMIT changed();
    });
    connect(m_catalog, &LoadState::changed, this, &GuestJourneyState::changed);
}

GuestJourneyState::~GuestJourneyState() = default;

void GuestJourneyState::setController(AuthController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    // Clients are made once, from the first controller. A later one, or null, changes only the
    // pointer, so pages already open keep the same session.
    if (!m_config && controller)
        makeClients();
    Q_EMIT controllerChanged();
    start();
}

void GuestJourneyState::makeClients()
{
    m_config = m_controller->api().config();
    m_tournamentApi = std::make_shared<TournamentApi>(*m_config);
    m_guestApi = std::make_shared<GuestApi>(*m_config);
    m_session = new GuestSessionController(m_guestApi, KeyValueStore::guest(), this);
    m_dependencies = new AppDependencies(*m_config, this);
}

void GuestJourneyState::componentComplete()
{
    m_complete = true;
    start();
}

void GuestJourneyState::start()
{
    // With the controller set first, the call from setController() returns here and the one from
    // componentComplete() loads; m_started stops later calls.
    if (m_started || !m_complete || !m_config)
        return;
    m_started = true;
    m_catalog->reload();
}

void GuestJourneyState::open(int row)
{
    const QJsonObject tournament = m_tournaments->tournamentAt(row);
    if (tournament.isEmpty() || !m_enrollmentPage)
        return;
    Navigator::instance()->push(QVariant::fromValue(m_enrollmentPage.data()),
                                {{QStringLiteral("tournament"), tournament.toVariantMap()},
                                 {QStringLiteral("journey"), QVariant::fromValue(this)}});
}

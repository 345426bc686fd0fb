/*
 * Bundles a configuration with the product and rating clients built on it, and hands them out as
 * shared pointers that keep the whole bundle alive.
 */
#include "presentation_v4/product_sections/profile_clients.h"

#include "core/di/dependencies_scope.h"
#include "features/auth/application/auth_controller.h"
#include "features/product/data/product_repository.h"
#include "features/ratings/data/rating_api.h"

struct ProfileClients::Set {
    // Members are initialised in declaration order, so config has to stay declared before the two
    // clients that are built from it.
    explicit Set(const AppConfig &configuration) : config(configuration), product(config), ratings(config) {}
    const AppConfig config; // the clients refer to it
    ProductRepository product;
    RatingApi ratings;
};

namespace {

AppConfig programConfig()
{
    // Outside a dependencies scope the configuration comes from the environment.
    if (AppDependencies *dependencies = DependenciesScope::instance()->dependencies())
        return dependencies->config();
    return AppConfig::fromEnvironment();
}

} // namespace

ProfileClients::ProfileClients(QObject *parent) : QObject(parent), m_set(std::make_shared<Set>(programConfig())) {}

ProfileClients::ProfileClients(AuthController *controller, const AppConfig &config, QObject *parent)
    : QObject(parent), m_controller(controller), m_set(std::make_shared<Set>(config))
{
}

ProfileClients::~ProfileClients() = default;

void ProfileClients::setController(AuthController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

const AppConfig &ProfileClients::config() const { return m_set->config; }

// The aliasing constructor points at the client but shares ownership of the Set, so a held client
// also keeps the config it refers to.
std::shared_ptr<ProductRepository> ProfileClients::product() const { return {m_set, &m_set->product}; }

std::shared_ptr<RatingApi> ProfileClients::ratings() const { return {m_set, &m_set->ratings}; }

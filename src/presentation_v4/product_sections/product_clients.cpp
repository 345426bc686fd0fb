/*
 * Builds and hands out the API clients of a session. The set makes its tournament client at once
 * and the others on first use, all reading the one config it holds. Requests copy the shared
 * pointer to the set, so its clients last until the last holder lets go.
 */
#include "presentation_v4/product_sections/product_clients.h"

#include "features/auth/application/auth_controller.h"

#include <stdexcept>

ProductRepository &ProductClientSet::product()
{
    // Built once and then kept, so the returned reference stays valid as long as the set does.
    if (!m_product)
        m_product.emplace(config);
    return *m_product;
}

RatingApi &ProductClientSet::ratings()
{
    if (!m_ratings)
        m_ratings.emplace(config);
    return *m_ratings;
}

GameplayApi &ProductClientSet::gameplay()
{
    if (!m_gameplay)
        m_gameplay.emplace(config);
    return *m_gameplay;
}

NotificationApi &ProductClientSet::notifications()
{
    if (!m_notifications)
        m_notifications.emplace(config);
    return *m_notifications;
}

FamilyApi &ProductClientSet::family()
{
    if (!m_family)
        m_family.emplace(config);
    return *m_family;
}

// m_set has to be initialised before m_ratings, which is built from it; this also creates the
// set's rating client right away.
ProductClients::ProductClients(AuthController *controller, const AppConfig &config, QObject *parent)
    : QObject(parent), m_controller(controller), m_set(std::make_shared<ProductClientSet>(config)),
      // The rating client shares the set's lifetime, so a request outliving the shell keeps it.
      m_ratings(new RatingClient(std::shared_ptr<RatingApi>(m_set, &m_set->ratings()), this)),
      m_config(new AppDependencies(config, this))
{
}

QVariantMap ProductClients::tournamentPage(const QString &tournamentId) const
{
    return {{QStringLiteral("controller"), QVariant::fromValue(m_controller.data())},
            {QStringLiteral("tournamentApi"), QVariant::fromValue(tournaments())},
            {QStringLiteral("tournamentId"), tournamentId}};
}

QCoro::Task<SignedInClients> ProductClients::signedIn(ProductClients *clients)
{
    if (!clients || !clients->controller())
        throw std::runtime_error("no session");
    // Both taken before the wait: the clients may go with their page meanwhile.
    std::shared_ptr<ProductClientSet> set = clients->set();
    const QPointer<AuthController> controller = clients->controller();
    // A failure to get a token is thrown on to the caller through the task.
    QString token = co_await controller->validAccessToken();
    co_return SignedInClients{std::move(set), std::move(token)};
}

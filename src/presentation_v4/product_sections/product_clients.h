#pragma once

#include "core/config/app_config.h"
#include "core/di/app_dependencies.h"
#include "features/family/data/family_api.h"
#include "features/gameplay/data/gameplay_api.h"
#include "features/notifications/data/notification_api.h"
#include "features/product/data/product_repository.h"
#include "features/ratings/data/rating_api.h"
#include "features/tournaments/data/tournament_api.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "features/auth/application/auth_controller.h"
#include "features/ratings/presentation/rating_client.h"

// The API clients of one signed-in shell, all on one configuration. Held by shared pointer so that
// a request still running when its screen goes away keeps its client alive.
struct ProductClientSet {
    explicit ProductClientSet(const AppConfig &configuration) : config(configuration), tournaments(config) {}
    ProductClientSet(const ProductClientSet &) = delete;
    ProductClientSet &operator=(const ProductClientSet &) = delete;

    ProductRepository &product();
    RatingApi &ratings();
    GameplayApi &gameplay();
    NotificationApi &notifications();
    FamilyApi &family();

    const AppConfig config; // the clients refer to it
    TournamentApi tournaments;

private:
    std::optional<ProductRepository> m_product;
    std::optional<RatingApi> m_ratings;
    std::optional<GameplayApi> m_gameplay;
    std::optional<NotificationApi> m_notifications;
    std::optional<FamilyApi> m_family;
};

// The clients and a valid access token for one request of the session.
struct SignedInClients {
    std::shared_ptr<ProductClientSet> set;
    QString token;
};

// What the shell hands to its sections and pages: the session controller and the clients.
class ProductClients : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The product shell makes its clients.")
    Q_PROPERTY(AuthController *controller READ controller CONSTANT)
    Q_PROPERTY(TournamentApi *tournaments READ tournaments CONSTANT)
    // The live game page's client of the game runtime.
    Q_PROPERTY(GameplayApi *gameplay READ gameplay CONSTANT)
    // The rating pages' client.
    Q_PROPERTY(RatingClient *ratings READ ratings CONSTANT)
    // The shell's configuration, for the pages that make their own clients (practice).
    Q_PROPERTY(AppDependencies *config READ config CONSTANT)
public:
    ProductClients(AuthController *controller, const AppConfig &config, QObject *parent = nullptr);

    AuthController *controller() const { return m_controller; }
    TournamentApi *tournaments() const { return &m_set->tournaments; }
    // What the tournament page is opened with: the controller, the tournament client and the id.
    QVariantMap tournamentPage(const QString &tournamentId) const;
    GameplayApi *gameplay() const { return &m_set->gameplay(); }
    RatingClient *ratings() const { return m_ratings; }
    AppDependencies *config() const { return m_config; }
    const std::shared_ptr<ProductClientSet> &set() const { return m_set; }
    // The product client, sharing the set's lifetime.
    std::shared_ptr<ProductRepository> product() const { return {m_set, &m_set->product()}; }
    // Throws when there is no session (no clients or no controller) or no token to be had.
    static QCoro::Task<SignedInClients> signedIn(ProductClients *clients);

private:
    QPointer<AuthController> m_controller;
    std::shared_ptr<ProductClientSet> m_set;
    RatingClient *m_ratings;
    AppDependencies *m_config;
};

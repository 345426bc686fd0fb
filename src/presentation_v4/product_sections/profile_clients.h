#pragma once

#include "core/config/app_config.h"

#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

#include <memory>

class AuthController;
class ProductRepository;
class RatingApi;

// What the profile and the pages it opens are given: the session controller and the product and
// rating clients on one configuration (the program's, unless a test gives its own). The clients
// are shared so that a request still running when its page goes away keeps them alive.
class ProfileClients : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool subscriptionShown READ subscriptionShown CONSTANT)
public:
    explicit ProfileClients(QObject *parent = nullptr);
    ProfileClients(AuthController *controller, const AppConfig &config, QObject *parent = nullptr);
    ~ProfileClients() override;

    AuthController *controller() const { return m_controller; }
    void setController(AuthController *controller);
    const AppConfig &config() const;
    // "Мой абонемент" is offered only where the live subscription runs (production builds).
    bool subscriptionShown() const { return config().liveBillingPilotEnabled(); }

    std::shared_ptr<ProductRepository> product() const;
    std::shared_ptr<RatingApi> ratings() const;

Q_SIGNALS:
    void controllerChanged();

private:
    struct Set;
    QPointer<AuthController> m_controller;
    std::shared_ptr<Set> m_set;
};

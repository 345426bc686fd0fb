#include "features/billing/presentation/billing_client.h"

#include "app/navigator.h"

#include <QQmlEngine>

BillingClient::BillingClient(std::shared_ptr<BillingRepository> repository, QObject *parent)
    : BillingClient(repository, repository->config().liveBillingPilotEnabled(), parent)
{
}

BillingClient::BillingClient(std::shared_ptr<BillingRepository> repository, bool pilotEnabled, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_pilotEnabled(pilotEnabled)
{
}

QCoro::Task<void> openLiveSubscription(QObject *controller, AppConfig config, QString childId, QString childName)
{
    // Lives on this frame until the page is gone; the page's state keeps its own share of the
    // repository for requests still running then.
    const auto client = std::make_unique<BillingClient>(std::make_shared<BillingRepository>(std::move(config)));
    QQmlEngine::setObjectOwnership(client.get(), QQmlEngine::CppOwnership);
    QVariantMap properties;
    properties.insert(QStringLiteral("controller"), QVariant::fromValue(controller));
    properties.insert(QStringLiteral("repository"), QVariant::fromValue(client.get()));
    properties.insert(QStringLiteral("childId"), childId);
    properties.insert(QStringLiteral("childName"), childName);
    co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::LiveSubscriptionScreen),
                                                  std::move(properties));
}

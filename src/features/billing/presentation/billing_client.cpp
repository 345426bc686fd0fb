/*
 * Wraps a repository for QML and opens the live subscription page with it. openLiveSubscription()
 * creates the client, passes it among the page's properties and waits until the page is gone.
 */
#include "features/billing/presentation/billing_client.h"

#include "app/navigator.h"

#include <QPointer>
#include <QQmlEngine>

// The repository must not be null, as its configuration is read here. It is passed on as a copy
// because a move could empty it before that read.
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
    // The page takes the client over once it is shown, so that it stays while the page is
    // leaving; one that no page took is deleted here.
    const QPointer<BillingClient> client = new BillingClient(std::make_shared<BillingRepository>(std::move(config)));
    // Keeps the QML engine from garbage collecting the client.
    QQmlEngine::setObjectOwnership(client, QQmlEngine::CppOwnership);
    QVariantMap properties;
    properties.insert(QStringLiteral("controller"), QVariant::fromValue(controller));
    properties.insert(QStringLiteral("repository"), QVariant::fromValue(client.data()));
    properties.insert(QStringLiteral("childId"), childId);
    properties.insert(QStringLiteral("childName"), childName);
    co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::LiveSubscriptionScreen),
                                                  std::move(properties));
    // The pointer is null if a page that became the parent has already deleted the client.
    if (client && !client->parent())
        delete client;
}

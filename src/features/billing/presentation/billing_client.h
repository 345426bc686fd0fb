#pragma once

#include "features/billing/data/billing_repository.h"

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

// A BillingRepository as QML hands it to the live subscription page, with whether the live
// checkout works in this build at all (production builds only).
class BillingClient : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the pages that open the live subscription.")
public:
    // The pilot switch as the repository's configuration says.
    explicit BillingClient(std::shared_ptr<BillingRepository> repository, QObject *parent = nullptr);
    // The pilot switch given explicitly: the page's tests run it against a local service, which
    // no production configuration accepts.
    BillingClient(std::shared_ptr<BillingRepository> repository, bool pilotEnabled, QObject *parent = nullptr);

    const std::shared_ptr<BillingRepository> &repository() const { return m_repository; }
    bool pilotEnabled() const { return m_pilotEnabled; }

private:
    std::shared_ptr<BillingRepository> m_repository;
    bool m_pilotEnabled;
};

// Pushes the live subscription page for the own account (no child id) or for one child, with a
// new BillingRepository on config; completes when the page is gone.
QCoro::Task<void> openLiveSubscription(QObject *controller, AppConfig config, QString childId = {},
                                       QString childName = {});

/*
 * Gives QML read-only access to the API address, the billing switch and the environment name, all
 * read from one configuration held by value.
 */
#pragma once

#include "core/config/app_config.h"

#include <QObject>
#include <QUrl>
#include <qqmlregistration.h>

// Holds the one AppConfig for the root component.
class AppDependencies : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the entry routine")
    Q_PROPERTY(QUrl apiBaseUrl READ apiBaseUrl CONSTANT)
    Q_PROPERTY(bool liveBillingPilotEnabled READ liveBillingPilotEnabled CONSTANT)
    Q_PROPERTY(QString environment READ environmentName CONSTANT)
public:
    explicit AppDependencies(AppConfig config, QObject *parent = nullptr)
        : QObject(parent), m_config(std::move(config)) {}

    // The reference points into this object and must not be kept longer than it lives.
    const AppConfig &config() const { return m_config; }
    QUrl apiBaseUrl() const { return m_config.apiBaseUrl(); }
    bool liveBillingPilotEnabled() const { return m_config.liveBillingPilotEnabled(); }
    QString environmentName() const { return appEnvironmentName(m_config.environment()); }

private:
    // Not reassigned after construction, which is what allows the properties above to be CONSTANT.
    AppConfig m_config;
};

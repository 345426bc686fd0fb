#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <stdexcept>

enum class AppEnvironment { development, test, staging, production };

QString appEnvironmentName(AppEnvironment environment);

// Thrown when a build-time setting is wrong; start-up ends with its message.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Immutable build-time configuration, created once and shared by reference.
class AppConfig {
public:
    // Validates the given settings; throws ConfigError with the first rule that fails.
    static AppConfig fromValues(const QString &appEnv, const QString &apiBaseUrl, const QString &webSocketUrl,
                                const QStringList &allowedCheckoutHosts = {});
    // The settings compiled into this build.
    static AppConfig fromEnvironment();

    const QUrl &apiBaseUrl() const { return m_apiBaseUrl; }
    const QUrl &webSocketUrl() const { return m_webSocketUrl; }
    AppEnvironment environment() const { return m_environment; }
    bool liveBillingPilotEnabled() const { return m_environment == AppEnvironment::production; }
    const QStringList &allowedCheckoutHosts() const { return m_allowedCheckoutHosts; }

private:
    AppConfig(QUrl api, QUrl ws, AppEnvironment env, QStringList hosts)
        : m_apiBaseUrl(std::move(api)), m_webSocketUrl(std::move(ws)), m_environment(env),
          m_allowedCheckoutHosts(std::move(hosts)) {}

    QUrl m_apiBaseUrl;
    QUrl m_webSocketUrl;
    AppEnvironment m_environment;
    QStringList m_allowedCheckoutHosts;
};

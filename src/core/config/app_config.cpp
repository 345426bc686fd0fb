/*
 * Turns the build's text settings into a checked AppConfig. The environment name is resolved
 * first, because the rules for both addresses are stricter in production. The first rule that
 * fails throws ConfigError, so no partly checked AppConfig is ever returned.
 */
#include "core/config/app_config.h"

#include "build_settings.h"

#include <array>

namespace {

constexpr std::array kEnvironments{AppEnvironment::development, AppEnvironment::test, AppEnvironment::staging,
                                   AppEnvironment::production};

// QUrl can accept text without a host as valid, such as a bare path, so the host is tested
// separately.
bool hasAuthority(const QUrl &url) { return !url.host().isEmpty(); }

} // namespace

QString appEnvironmentName(AppEnvironment environment)
{
    switch (environment) {
    case AppEnvironment::development: return QStringLiteral("development");
    case AppEnvironment::test: return QStringLiteral("test");
    case AppEnvironment::staging: return QStringLiteral("staging");
    case AppEnvironment::production: return QStringLiteral("production");
    }
    // Reached only by a value outside the enumeration, which gives an empty name.
    return {};
}

AppConfig AppConfig::fromValues(const QString &appEnv, const QString &apiBaseUrl, const QString &webSocketUrl,
                                const QStringList &allowedCheckoutHosts)
{
    std::optional<AppEnvironment> environment;
    // The match is exact and case-sensitive: "production" is found, while "Production" or an empty
    // text ends in the exception below.
    for (AppEnvironment candidate : kEnvironments) {
        if (appEnvironmentName(candidate) == appEnv)
            environment = candidate;
    }
    if (!environment)
        throw ConfigError(QStringLiteral("Unsupported APP_ENV: ") + appEnv);
    const bool production = *environment == AppEnvironment::production;

    const QUrl api(apiBaseUrl, QUrl::StrictMode);
    if (!api.isValid() || api.scheme().isEmpty() || !hasAuthority(api))
        throw ConfigError(QStringLiteral("Invalid API_BASE_URL"));
    if (production && api.scheme() != QLatin1String("https"))
        throw ConfigError(QStringLiteral("Production API_BASE_URL must use HTTPS"));
    if (production) {
        const QString host = api.host().toLower();
        // QUrl keeps IPv6 hosts without brackets.
        if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
            || host == QLatin1String("0.0.0.0"))
            throw ConfigError(QStringLiteral("Production API_BASE_URL cannot be local"));
    }

    const QUrl ws(webSocketUrl, QUrl::StrictMode);
    // Plain ws is accepted here for every environment; the next rule narrows production to wss.
    if (!ws.isValid() || !hasAuthority(ws)
        || (ws.scheme() != QLatin1String("ws") && ws.scheme() != QLatin1String("wss")))
        throw ConfigError(QStringLiteral("Invalid WEBSOCKET_URL"));
    if (production && ws.scheme() != QLatin1String("wss"))
        throw ConfigError(QStringLiteral("Production WEBSOCKET_URL must use WSS"));

    return AppConfig(api, ws, *environment, allowedCheckoutHosts);
}

AppConfig AppConfig::fromEnvironment()
{
    QStringList hosts;
    // The list is one text separated by semicolons: "a.example; b.example;" gives two hosts, since
    // the empty piece at the end is skipped and the blank before the second is trimmed.
    for (const QString &host : QString::fromUtf8(BuildSettings::allowedCheckoutHosts).split(u';', Qt::SkipEmptyParts))
        hosts << host.trimmed();
    return fromValues(QString::fromUtf8(BuildSettings::appEnv), QString::fromUtf8(BuildSettings::apiBaseUrl),
                      QString::fromUtf8(BuildSettings::webSocketUrl), hosts);
}

#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The browser sign-in bridge's build-time settings, checked once at start.
struct AppleBrowserSettings {
    QString authorizationHost; // the only host a sign-in URL may name
    QString clientId;          // the one "client_id" a sign-in URL must carry
    QString redirectUri;       // the one "redirect_uri" a sign-in URL must carry
    QString callbackScheme;    // the URL scheme at which a sign-in ends

    static inline const QString redirectPath = QStringLiteral("/v1/auth/provider/apple-browser/callback");

    // The settings when every rule holds; otherwise none, with the first broken rule in *error.
    // The redirect URI must be an https URL on the API server's host.
    static std::optional<AppleBrowserSettings> fromValues(const QString &authorizationHost, const QString &clientId,
                                                          const QString &redirectUri, const QString &callbackScheme,
                                                          const QString &apiBaseUrl, QString *error);
    // The settings compiled into this build.
    static std::optional<AppleBrowserSettings> fromBuild(QString *error);
};

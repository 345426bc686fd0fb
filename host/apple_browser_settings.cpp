/*
 * Turns five build strings into a settings value, or into none with an error that names a setting.
 * fromBuild feeds the compiled-in strings to fromValues, which checks one setting after another in
 * a fixed order and stops at the first failure. The API base URL is not kept in the result: it
 * serves to pin the redirect URI's host.
 */
#include "apple_browser_settings.h"

#include "build_settings.h"

#include <QRegularExpression>

namespace {

// Anchoring makes the pattern cover the whole text; without it "bad host.example" would pass as a
// host name because its second half matches.
bool matches(const QString &pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// The last group must occur at least once, so "localhost" fails and "id.example" passes. Upper
// case is refused because QUrl lower-cases hosts, and acceptsUrl() in the bridge compares this
// value with url.host().
bool isHostName(const QString &text)
{
    return matches(QStringLiteral(R"([a-z0-9]([a-z0-9-]*[a-z0-9])?(\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+)"), text);
}

bool isReverseDomain(const QString &text)
{
    return matches(QStringLiteral(R"([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+)"), text);
}

// The desktop registers the scheme as a lower-case MIME type, so an upper-case letter could never
// reach us; the web's own schemes would make the program every page's handler.
bool isCustomScheme(const QString &text)
{
    return matches(QStringLiteral(R"([a-z][a-z0-9+.-]*)"), text) && text != QLatin1String("http")
        && text != QLatin1String("https") && text != QLatin1String("file");
}

bool isRedirectUri(const QString &text, const QString &apiBaseUrl)
{
    const QUrl url(text, QUrl::StrictMode);
    const QUrl api(apiBaseUrl, QUrl::StrictMode);
    // The final comparison refuses text that QUrl would rewrite, such as an upper-case host, since
    // the bridge later compares the redirect URI as an exact string.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
        && url.host() == api.host() && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && url.path(QUrl::FullyEncoded) == AppleBrowserSettings::redirectPath
        && url.toString(QUrl::FullyEncoded) == text;
}

} // namespace

std::optional<AppleBrowserSettings> AppleBrowserSettings::fromValues(const QString &authorizationHost, const QString &clientId,
                                                                     const QString &redirectUri, const QString &callbackScheme,
                                                                     const QString &apiBaseUrl, QString *error)
{
    auto fail = [error](const char *setting) -> std::optional<AppleBrowserSettings> {
        // The caller may pass null when it needs no reason, as main.cpp does.
        if (error)
            *error = QStringLiteral("Invalid ") + QLatin1String(setting);
        return std::nullopt;
    };
    if (!isHostName(authorizationHost))
        return fail("APPLE_BROWSER_AUTHORIZATION_HOST");
    if (!isReverseDomain(clientId))
        return fail("APPLE_BROWSER_CLIENT_ID");
    if (!isRedirectUri(redirectUri, apiBaseUrl))
        return fail("APPLE_BROWSER_REDIRECT_URI");
    if (!isCustomScheme(callbackScheme))
        return fail("APPLE_BROWSER_CALLBACK_SCHEME");
    return AppleBrowserSettings{authorizationHost, clientId, redirectUri, callbackScheme};
}

std::optional<AppleBrowserSettings> AppleBrowserSettings::fromBuild(QString *error)
{
    return fromValues(QString::fromUtf8(BuildSettings::appleBrowserAuthorizationHost),
                      QString::fromUtf8(BuildSettings::appleBrowserClientId),
                      QString::fromUtf8(BuildSettings::appleBrowserRedirectUri),
                      QString::fromUtf8(BuildSettings::appleBrowserCallbackScheme),
                      QString::fromUtf8(BuildSettings::apiBaseUrl), error);
}

#pragma once

// The URL opener channel as both sides speak it: the host hands an https URL to the system's
// browser. Which URLs a screen may open (hosts, user information) is the caller's rule.
//
// Methods:
//   "openUrl" {"url": text} -> null once the browser was asked to open it
// Failures are channel errors: errorNotAllowed for anything but a well-formed https URL with a
// host, errorOpenFailed when the system could not hand it over.

#include <QString>

namespace UrlLauncherChannel {

inline const QString name = QStringLiteral("velmora/url-launcher");

inline const QString methodOpenUrl = QStringLiteral("openUrl");

inline const QString keyUrl = QStringLiteral("url");

inline const QString errorNotAllowed = QStringLiteral("URL_NOT_ALLOWED");
inline const QString errorOpenFailed = QStringLiteral("URL_OPEN_FAILED");

} // namespace UrlLauncherChannel

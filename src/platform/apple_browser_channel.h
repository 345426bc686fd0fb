#pragma once

// The host's browser sign-in channel. App has no caller of it; until the bridge exists the host
// answers every method not-implemented.
//
// Methods:
//   "authenticate" {"url": text} -> the callback URL as text, or errorUnavailable / errorCancelled
//   "cancel" (any argument)      -> null

#include <QString>

namespace AppleBrowserChannel {

inline const QString name = QStringLiteral("velmora/apple-browser");

inline const QString methodAuthenticate = QStringLiteral("authenticate");
inline const QString methodCancel = QStringLiteral("cancel");

inline const QString errorUnavailable = QStringLiteral("PROVIDER_UNAVAILABLE");
inline const QString errorCancelled = QStringLiteral("PROVIDER_CANCELLED");

} // namespace AppleBrowserChannel

#pragma once

#include "platform/channel_registry.h"

#include <QString>

// The two sign-in plugins that the host registers. App never calls them, so every method is
// answered not-implemented.
namespace SignInPlugins {

inline const QString googlePluginName = QStringLiteral("google_sign_in");
inline const QString applePluginName = QStringLiteral("sign_in_with_apple");

void registerGoogle(ChannelRegistry &registry);
void registerApple(ChannelRegistry &registry);

} // namespace SignInPlugins

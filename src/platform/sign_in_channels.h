#pragma once

// Channels of the two sign-in plugins that the host registers. App does not call them; every
// method is answered not-implemented.

#include <QString>

namespace SignInChannels {

inline const QString google = QStringLiteral("velmora/google-sign-in");
inline const QString apple = QStringLiteral("velmora/apple-sign-in");

} // namespace SignInChannels

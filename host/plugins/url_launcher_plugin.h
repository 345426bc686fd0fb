#pragma once

#include "platform/channel_registry.h"

#include <QString>

class QObject;

// The URL opener: hands an https URL to the system's browser, and nothing else.
namespace UrlLauncherPlugin {

inline const QString pluginName = QStringLiteral("url_launcher");

void registerWith(ChannelRegistry &registry, QObject *owner);
void handle(const QString &method, const QVariant &arguments, const ChannelReply &reply);

} // namespace UrlLauncherPlugin

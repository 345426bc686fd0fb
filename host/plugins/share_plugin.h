#pragma once

#include "platform/channel_registry.h"

#include <QString>

class QObject;

// The share sheet of this desktop: the shared text goes to the clipboard.
namespace SharePlugin {

inline const QString pluginName = QStringLiteral("share");

void registerWith(ChannelRegistry &registry, QObject *owner);
void handle(const QString &method, const QVariant &arguments, const ChannelReply &reply);

} // namespace SharePlugin

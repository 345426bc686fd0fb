// The entry routine of App, which the host program resolves and runs.

#include "app/app_start.h"
#include "core/config/app_config.h"
#include "platform/app_entry.h"

extern "C" int velmoraAppMain(QQuickWindow *window, ChannelRegistry *channels)
{
    return startApp(window, channels, &AppConfig::fromEnvironment);
}

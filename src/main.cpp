// The entry routines of App, which the host program resolves and runs.

#include "app/app_start.h"
#include "core/config/app_config.h"
#include "design_system/velmora_fonts.h"
#include "platform/app_entry.h"

extern "C" int velmoraAppMain(QQuickWindow *window, ChannelRegistry *channels)
{
    return startApp(window, channels, &AppConfig::fromEnvironment);
}

extern "C" void velmoraAppPrepare()
{
    registerVelmoraLaunchFonts();
}

// The entry routines of App, which the host program resolves and runs.

#include "app/app_start.h"
#include "core/config/app_config.h"
#include "design_system/velmora_fonts.h"
#include "platform/app_entry.h"
#include "presentation_v4/v4_design_system/r4_layout.h"
#include "presentation_v4/v4_design_system/r4_round_picture.h"

extern "C" int velmoraAppMain(QQuickWindow *window, ChannelRegistry *channels)
{
    return startApp(window, channels, &AppConfig::fromEnvironment);
}

extern "C" void velmoraAppPrepare()
{
    // The launch screen's bird is read while the window and the QML are made.
    R4RoundPicture::preload(R4Layout::birdPicture());
    registerVelmoraLaunchFonts();
}

// The entry routines of App, which the host program resolves and runs.

#include "app/app_runtime.h"
#include "app/app_start.h"
#include "core/config/app_config.h"
#include "design_system/arena_background.h"
#include "platform/app_entry.h"
#include "presentation_v4/v4_design_system/r4_layout.h"
#include "presentation_v4/v4_design_system/r4_round_picture.h"

#include <QGuiApplication>
#include <QScreen>

extern "C" int velmoraAppMain(QQuickWindow *window, ChannelRegistry *channels)
{
    return startApp(window, channels, &AppConfig::fromEnvironment);
}

extern "C" void velmoraAppPrepare(const QSize &windowSize)
{
    // The launch screen's bird and backdrop are made while the window and the QML are.
    R4RoundPicture::preload(R4Layout::birdPicture());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        ArenaBackground::preload(windowSize, screen->devicePixelRatio());
    AppRuntime::prepare();
}

/*
 * Runs start-up as one straight sequence and turns its two failures into exit codes: 1 for a
 * ConfigError, 2 when the root component does not load.
 */
#include "app/app_start.h"

#include "app/app_runtime.h"
#include "core/config/app_config.h"
#include "core/diagnostics/qa_diagnostics.h"
#include "core/diagnostics/qa_error_handlers.h"
#include "platform/platform_channels.h"

#include <QQuickWindow>

#include <cstdio>
#include <memory>

int startApp(QQuickWindow *window, ChannelRegistry *channels, const std::function<AppConfig()> &makeConfig)
{
    PlatformChannels::install(channels);

    // Lives for the whole run: every client holds a reference to it.
    static std::unique_ptr<AppConfig> config;
    try {
        // Built first and moved in only when complete, so a throwing makeConfig leaves the static
        // pointer as it was.
        auto made = std::make_unique<AppConfig>(makeConfig());
        config = std::move(made);
    } catch (const ConfigError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::fflush(stderr);
        return 1;
    }

    QaDiagnostics::configure(*config);
    installQaErrorHandlers();

    auto *runtime = new AppRuntime(window, *config);
    if (!runtime->load())
        return 2;
    return 0;
}

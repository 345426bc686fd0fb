// The entry routine of App, which the host program resolves and runs.

#include "app/app_runtime.h"
#include "core/config/app_config.h"
#include "core/diagnostics/qa_diagnostics.h"
#include "core/diagnostics/qa_error_handlers.h"
#include "platform/app_entry.h"
#include "platform/platform_channels.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

extern "C" int velmoraAppMain(QQuickWindow *window, ChannelRegistry *channels)
{
    PlatformChannels::install(channels);

    static std::unique_ptr<AppConfig> config;
    try {
        config = std::make_unique<AppConfig>(AppConfig::fromEnvironment());
    } catch (const ConfigError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    QaDiagnostics::configure(*config);
    installQaErrorHandlers();

    auto *runtime = new AppRuntime(window, *config);
    if (!runtime->load())
        return 2;
    return 0;
}

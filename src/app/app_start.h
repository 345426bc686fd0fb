#pragma once

#include <functional>

class AppConfig;
class ChannelRegistry;
class QQuickWindow;

// The body of App's entry routine with the configuration's source given: installs the channels,
// builds the configuration (a wrong setting prints its message to stderr and returns non-zero
// before anything is built in the window), switches diagnostics on, installs the error hooks and
// loads the root component into the window. Returns 0 when the application runs.
int startApp(QQuickWindow *window, ChannelRegistry *channels, const std::function<AppConfig()> &makeConfig);

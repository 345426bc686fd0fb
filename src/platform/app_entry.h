#pragma once

// The one exported entry routine of App. The host resolves it by name with QLibrary.

class QQuickWindow;
class ChannelRegistry;

#define VELMORA_APP_ENTRY_SYMBOL "velmoraAppMain"

// Returns 0 when the application is running in the window; otherwise start-up failed, the reason
// was written to stderr and the host should exit with the returned code.
using VelmoraAppEntry = int (*)(QQuickWindow *window, ChannelRegistry *channels);

extern "C" {
__attribute__((visibility("default"))) int velmoraAppMain(QQuickWindow *window, ChannelRegistry *channels);
}

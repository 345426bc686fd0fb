#pragma once

// The exported routines of App. The host resolves them by name with QLibrary.

class QQuickWindow;
class QSize;
class ChannelRegistry;

#define VELMORA_APP_ENTRY_SYMBOL "velmoraAppMain"

// Returns 0 when the application is running in the window; otherwise start-up failed, the reason
// was written to stderr and the host should exit with the returned code.
using VelmoraAppEntry = int (*)(QQuickWindow *window, ChannelRegistry *channels);

// Run once the application object exists and before the host makes its window: what the first
// frame needs and what must not reach a window that already exists (fonts added then make it lay
// out its texts again). windowSize is the size the window will be shown at.
#define VELMORA_APP_PREPARE_SYMBOL "velmoraAppPrepare"
using VelmoraAppPrepare = void (*)(const QSize &windowSize);

extern "C" {
__attribute__((visibility("default"))) int velmoraAppMain(QQuickWindow *window, ChannelRegistry *channels);
__attribute__((visibility("default"))) void velmoraAppPrepare(const QSize &windowSize);
}

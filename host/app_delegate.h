#pragma once

#include "main_window.h"
#include "platform/channel_registry.h"

#include <QObject>

#include <memory>

// Starts the program: the host's channels, the main window and the application loop. Closing the
// main window ends the program.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(MainWindowOptions options = {}, QObject *parent = nullptr);
    ~AppDelegate() override;

    static bool shouldTerminateAfterLastWindowClosed() { return true; }

    // Sets up and shows the main window and runs the loop; the program's exit code. When start-up
    // fails the window is never shown and its code is returned at once.
    int run();

    ChannelRegistry &channels() { return m_channels; }
    MainWindow *window() const { return m_window.get(); }

private:
    // Outlives the window: App may still hold it while the window goes.
    ChannelRegistry m_channels;
    MainWindowOptions m_options;
    std::unique_ptr<MainWindow> m_window;
};

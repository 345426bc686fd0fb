#pragma once

#include <QObject>

#include <functional>

class QQuickWindow;

// Runs callback once on the event loop after the window has drawn its next frame; without a
// window at the next turn of the loop. Nothing runs once context is gone.
void afterNextFrame(QQuickWindow *window, QObject *context, std::function<void()> callback);

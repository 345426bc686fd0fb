/*
 * Delivers a callback through a one-shot queued connection to frameSwapped, or through a queued
 * call when there is no window.
 */
#include "core/async/after_next_frame.h"

#include <QQuickWindow>

#include <memory>

void afterNextFrame(QQuickWindow *window, QObject *context, std::function<void()> callback)
{
    if (!window) {
        QMetaObject::invokeMethod(context, std::move(callback), Qt::QueuedConnection);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, context,
        [connection, callback = std::move(callback)] {
            // Two frames may be queued before the first call runs.
            if (!QObject::disconnect(*connection))
                return;
            callback();
        },
        Qt::QueuedConnection);
    // An idle window may draw nothing by itself, so without this request the signal might not
    // come.
    window->update();
}

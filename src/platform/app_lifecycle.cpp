#include "platform/app_lifecycle.h"

#include <QCoreApplication>
#include <QGuiApplication>

AppLifecycle *AppLifecycle::instance()
{
    static AppLifecycle *lifecycle = new AppLifecycle();
    return lifecycle;
}

AppLifecycle::AppLifecycle() : QObject(QCoreApplication::instance())
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Active is never Qt's starting value, so it can only have been reported.
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            m_state = State::Resumed;
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::apply);
    }
}

void AppLifecycle::apply(Qt::ApplicationState state)
{
    State next = State::Paused;
    if (state == Qt::ApplicationActive)
        next = State::Resumed;
    else if (state == Qt::ApplicationInactive)
        next = State::Inactive;
    if (next == m_state)
        return;
    m_state = next;
    Q_EMIT stateChanged(next);
}

namespace {
// Created with the application so that no report before the first screen is missed.
void createLifecycle() { AppLifecycle::instance(); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(createLifecycle)

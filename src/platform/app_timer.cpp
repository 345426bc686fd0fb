#include "platform/app_timer.h"

#include "platform/clock.h"

AppTimer::AppTimer(QObject *parent) : QObject(parent) {}

AppTimer::~AppTimer() = default;

void AppTimer::setInterval(int interval)
{
    if (m_interval == interval)
        return;
    m_interval = interval;
    Q_EMIT intervalChanged();
    if (m_running)
        schedule();
}

void AppTimer::setRepeat(bool repeat)
{
    if (m_repeat == repeat)
        return;
    m_repeat = repeat;
    Q_EMIT repeatChanged();
    if (m_running)
        schedule();
}

void AppTimer::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    if (m_running)
        schedule();
    else
        retire();
    Q_EMIT runningChanged();
}

void AppTimer::restart()
{
    if (m_running) {
        schedule();
        return;
    }
    setRunning(true);
}

void AppTimer::retire()
{
    // Kept until the next change: a handler of triggered() may stop or restart the timer that is
    // calling it.
    if (m_timer)
        m_timer->stop();
    m_retired = std::move(m_timer);
}

void AppTimer::schedule()
{
    retire();
    m_timer = Clock::current().startTimer(qMax(0, m_interval), m_repeat, this, [this] { fire(); });
}

void AppTimer::fire()
{
    if (!m_repeat) {
        // Stopped before the signal, as Timer does, so that a handler may start it again.
        m_running = false;
        Q_EMIT runningChanged();
    }
    Q_EMIT triggered();
}

/*
 * Advances a value by clock time rather than by counting ticks, so late ticks do not slow it down.
 * start() records the time and the value to continue from, tick() derives the next value from
 * both, and finish() ends a one-shot run.
 */
#include "features/auth/presentation/scene_timeline.h"

#include "platform/clock.h"

#include <cmath>

// A duration of at least 1 keeps the division in tick() defined.
SceneTimeline::SceneTimeline(qint64 durationMs, bool repeating, QObject *parent)
    : QObject(parent), m_durationMs(durationMs > 0 ? durationMs : 1), m_repeating(repeating)
{
}

SceneTimeline::~SceneTimeline() = default;

void SceneTimeline::start()
{
    if (m_timer || m_completed)
        return;
    m_startMs = Clock::current().nowMs();
    m_startValue = m_value;
    m_timer = Clock::current().startTimer(kFrameMs, true, this, [this] { tick(); });
    Q_EMIT runningChanged();
}

void SceneTimeline::stop()
{
    if (!m_timer)
        return;
    // Takes in the time since the last frame, which may itself complete the run.
    tick();
    if (!m_timer)
        return; // the last tick completed it
    m_timer.reset();
    Q_EMIT runningChanged();
}

void SceneTimeline::finish()
{
    if (m_repeating || m_completed)
        return;
    const bool wasRunning = m_timer != nullptr;
    // State is settled before signals go out, so handlers see a stopped, completed timeline.
    m_timer.reset();
    m_completed = true;
    setValue(1.0);
    if (wasRunning)
        Q_EMIT runningChanged();
    Q_EMIT finished();
}

void SceneTimeline::tick()
{
    const double elapsed = double(Clock::current().nowMs() - m_startMs) / double(m_durationMs);
    double next = m_startValue + elapsed;
    if (m_repeating) {
        // Keeps only the fraction: 2.3 becomes 0.3.
        setValue(next - std::floor(next));
        return;
    }
    if (next >= 1.0) {
        finish();
        return;
    }
    setValue(next);
}

void SceneTimeline::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

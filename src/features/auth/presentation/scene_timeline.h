#pragma once

#include <QObject>

#include <memory>

class ClockTimer;

// A value that runs from 0 to 1 over a fixed duration on the application's clock, ticking once
// per frame. A repeating timeline wraps to 0 at the end and never reverses. Stopping keeps the
// value where it is; starting again continues from there.
class SceneTimeline : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kFrameMs = 16;

    SceneTimeline(qint64 durationMs, bool repeating, QObject *parent = nullptr);
    ~SceneTimeline() override;

    qint64 durationMs() const { return m_durationMs; }
    double value() const { return m_value; }
    bool isRunning() const { return m_timer != nullptr; }
    bool isCompleted() const { return m_completed; }

    // No-op while running or once a one-shot timeline has completed.
    void start();
    void stop();
    // Jumps a one-shot timeline to its end: value 1, completed, finished emitted.
    void finish();

Q_SIGNALS:
    void valueChanged();
    void runningChanged();
    void finished();

private:
    void tick();
    void setValue(double value);

    qint64 m_durationMs;
    bool m_repeating;
    double m_value = 0;
    bool m_completed = false;
    qint64 m_startMs = 0;
    double m_startValue = 0;
    std::unique_ptr<ClockTimer> m_timer;
};

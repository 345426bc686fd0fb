#pragma once

#include "platform/clock.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

// A clock that moves only when the test advances it. Timers fire in due order during advance(),
// each on the caller's stack; the event loop is run between them so coroutines resume.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 startMs = 1'767'225'600'000); // 2026-01-01T00:00:00Z
    ~ManualClock() override;

    qint64 nowMs() const override { return m_nowUs / 1000; }
    qint64 nowUs() const override { return m_nowUs; }
    std::unique_ptr<ClockTimer> startTimer(qint64 intervalMs, bool repeating, QObject *context,
                                           std::function<void()> callback) override;

    void advance(qint64 ms);
    void setNowMs(qint64 ms) { m_nowUs = ms * 1000; } // jumps without firing timers (a clock step)
    int pendingTimers() const;

    // Installs itself as Clock::current() for its lifetime.
    void install() { Clock::setCurrent(this); }

    struct Entry;

private:
    qint64 m_nowUs;
    QList<std::shared_ptr<Entry>> m_entries;
    quint64 m_sequence = 0;
};

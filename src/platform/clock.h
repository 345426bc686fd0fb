#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class ClockTimer;

// Time as the application sees it: "now" and timers. Tests install a manual clock and advance it,
// so time-based rules are checked without waiting.
class Clock {
public:
    virtual ~Clock() = default;

    virtual qint64 nowMs() const = 0;                 // milliseconds since the Unix epoch
    virtual qint64 nowUs() const { return nowMs() * 1000; } // microseconds since the Unix epoch
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC); }

    // A timer that fires after intervalMs (and again every intervalMs when repeating), on the event
    // loop, while both the returned object and context live. Destroying the object stops it.
    virtual std::unique_ptr<ClockTimer> startTimer(qint64 intervalMs, bool repeating, QObject *context,
                                                   std::function<void()> callback) = 0;

    // Resumes after ms; the awaiting coroutine should re-check its owner afterwards.
    QCoro::Task<void> sleep(qint64 ms);

    // The process-wide clock: the system clock unless a test installed another.
    static Clock &current();
    static void setCurrent(Clock *clock); // nullptr restores the system clock
};

class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual bool isActive() const = 0;
    virtual void stop() = 0;
};

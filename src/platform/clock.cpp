/*
 * Implements the default clock on QTimer and the system time, and lets one process-wide pointer
 * replace it. Code reaches whichever clock is installed through current(), and sleep() is built on
 * the virtual startTimer(), so an installed manual clock drives sleeping coroutines as well as
 * plain timers.
 */
#include "platform/clock.h"

#include <QTimer>

#include <QCoro/QCoroSignal>

#include <chrono>

namespace {

class SystemTimer final : public ClockTimer {
public:
    SystemTimer(qint64 intervalMs, bool repeating, QObject *context, std::function<void()> callback)
    {
        m_timer.setSingleShot(!repeating);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(std::chrono::milliseconds(intervalMs));
        // The context is the receiver, so destroying it drops the callback; a null context falls
        // back to the timer itself.
        QObject::connect(&m_timer, &QTimer::timeout, context ? context : &m_timer, std::move(callback));
        m_timer.start();
    }
    bool isActive() const override { return m_timer.isActive(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 nowUs() const override
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
    std::unique_ptr<ClockTimer> startTimer(qint64 intervalMs, bool repeating, QObject *context,
                                           std::function<void()> callback) override
    {
        return std::make_unique<SystemTimer>(intervalMs, repeating, context, std::move(callback));
    }
};

SystemClock g_systemClock;
// Not owned: whoever installs a clock must keep it alive until another pointer or nullptr is set.
Clock *g_current = nullptr;

class SleepSignal : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void done();
};

} // namespace

Clock &Clock::current() { return g_current ? *g_current : g_systemClock; }

void Clock::setCurrent(Clock *clock) { g_current = clock; }

QCoro::Task<void> Clock::sleep(qint64 ms)
{
    SleepSignal signal;
    // The timer must stay in a local, since dropping the returned object would stop it and the
    // wait below would never end.
    auto timer = startTimer(ms, false, &signal, [&signal] { Q_EMIT signal.done(); });
    co_await qCoro(&signal, &SleepSignal::done);
}

#include "clock.moc"

/*
 * Runs a loader coroutine and turns its outcome into the status, value and error text a page binds
 * to. A reload and a value set from outside each raise the generation, which makes an unfinished
 * run() drop its answer. The clock timer calls the same reload(), and pausing or changing the
 * interval rebuilds that timer.
 */
#include "core/async/load_state.h"

#include "core/async/late_answer_guard.h"
#include "platform/clock.h"

LoadState::LoadState(QObject *parent) : QObject(parent) {}

LoadState::LoadState(Loader loader, ErrorText errorText, QObject *parent)
    : QObject(parent), m_loader(std::move(loader)), m_errorText(std::move(errorText))
{
}

LoadState::~LoadState() = default;

void LoadState::setShowLoadingOnEveryLoad(bool every)
{
    if (m_everyLoad == every)
        return;
    m_everyLoad = every;
    Q_EMIT changed();
}

void LoadState::setReloadInterval(qint64 intervalMs)
{
    m_intervalMs = qMax<qint64>(0, intervalMs);
    restartTimer();
}

LoadState::Status LoadState::shown() const
{
    if (m_status != Status::Loading)
        return m_status;
    // While a reload runs after a Ready answer, status() is Loading but shown() stays Ready; with
    // m_everyLoad set, both are Loading.
    const bool answered = m_hasValue || m_hasFailed;
    if (!answered || m_everyLoad)
        return Status::Loading;
    return m_lastOutcome;
}

void LoadState::reload()
{
    // Must come before run(), whose guard remembers the generation it finds at its start.
    ++m_generation;
    m_status = Status::Loading;
    Q_EMIT changed();
    run();
}

void LoadState::replaceValue(const QVariant &value)
{
    ++m_generation;
    showValue(value);
}

void LoadState::showValue(const QVariant &value)
{
    m_status = Status::Ready;
    m_lastOutcome = Status::Ready;
    m_hasValue = true;
    m_value = value;
    m_error.clear();
    Q_EMIT changed();
    Q_EMIT loaded();
}

void LoadState::pause()
{
    if (m_paused)
        return;
    m_paused = true;
    restartTimer();
    Q_EMIT changed();
}

void LoadState::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    restartTimer();
    Q_EMIT changed();
}

void LoadState::restartTimer()
{
    // The old timer goes first, so at most one runs and a resume waits a full interval again.
    m_timer.reset();
    if (m_intervalMs <= 0 || m_paused)
        return;
    m_timer = Clock::current().startTimer(m_intervalMs, true, this, [this] {
        if (m_status != Status::Loading)
            reload();
    });
}

QCoro::Task<void> LoadState::run()
{
    const LateAnswerGuard guard(this, m_generation);
    QVariant value;
    std::exception_ptr error;
    try {
        // Thrown inside the try, so a missing loader ends as an ordinary Failed load.
        if (!m_loader)
            throw std::logic_error("LoadState without a loader");
        // Copied: the lambda's captures must outlive its coroutine, also if this object goes, and
        // a loader set while this load runs does not end it.
        const Loader loader = m_loader;
        value = co_await loader();
    } catch (...) {
        error = std::current_exception();
    }
    if (!guard)
        co_return;

    if (error) {
        // m_value and m_hasValue stay untouched, so the last good value is still readable after a
        // failure.
        m_status = Status::Failed;
        m_lastOutcome = Status::Failed;
        m_hasFailed = true;
        m_error = m_errorText ? m_errorText(error) : QString();
        Q_EMIT changed();
        Q_EMIT failed();
        co_return;
    }
    showValue(value);
}

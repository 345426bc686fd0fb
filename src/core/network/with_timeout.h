#pragma once

#include "platform/clock.h"

#include <QObject>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// The caller stopped waiting; the request itself keeps running and still logs its end.
class TimeoutError : public std::runtime_error {
public:
    TimeoutError() : std::runtime_error("timeout") {}
};

namespace TimeoutDetail {
class Settled : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void settled();
};
} // namespace TimeoutDetail

// Waits for task at most ms on the current Clock, then throws TimeoutError. The task is not
// cancelled: it runs to its end and its result is dropped.
template<typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, qint64 ms)
{
    struct State {
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    auto signal = std::make_shared<TimeoutDetail::Settled>();

    // Runs on detached: the returned task object is dropped at once, the coroutine carries on.
    [](QCoro::Task<T> inner, std::shared_ptr<State> s,
       std::shared_ptr<TimeoutDetail::Settled> sig) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await inner;
            } else {
                s->value = co_await inner;
            }
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
        Q_EMIT sig->settled();
    }(std::move(task), state, signal);

    if (!state->done) {
        auto timer = Clock::current().startTimer(ms, false, signal.get(),
                                                 [sig = signal.get()] { Q_EMIT sig->settled(); });
        co_await qCoro(signal.get(), &TimeoutDetail::Settled::settled);
    }
    if (!state->done)
        throw TimeoutError();
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
}

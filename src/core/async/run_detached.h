#pragma once

#include <QCoro/QCoroTask>

// Starts a task whose outcome the caller reads elsewhere (a status, a signal) and drops its
// failure: the coroutine runs on after the returned task object is gone.
inline void runDetached(QCoro::Task<void> task)
{
    [](QCoro::Task<void> inner) -> QCoro::Task<void> {
        try {
            co_await inner;
        } catch (...) {
        }
    }(std::move(task));
}

#pragma once

#include "core/async/load_state.h"

#include <QVariant>

// Makes a load hold a value it already has, the way an already completed answer would: a load
// still running is ended (its answer dropped) and the value shows at once. usual is the loader
// for the loads after this one.
inline void completeLoadWith(LoadState &load, QVariant value, LoadState::Loader usual)
{
    load.setLoader([value]() -> QCoro::Task<QVariant> { co_return value; });
    load.reload();
    // The load copied its loader when it started.
    load.setLoader(std::move(usual));
}

#pragma once

#include <QtGlobal>

// What any one answer may cost: past the body limit, or with no byte moving for the inactivity
// limit, or running past the overall limit, the request is aborted and fails as a transport
// error. Callers' own shorter time-outs stay as they are; the request runs on after them up to
// these limits.
struct HttpLimits {
    static constexpr qint64 apiBodyBytes = 16 * 1024 * 1024;
    static constexpr qint64 inactivityLimitMs = 30'000;
    static constexpr qint64 overallLimitMs = 120'000;

    qint64 maxBodyBytes = apiBodyBytes;
    qint64 inactivityMs = inactivityLimitMs;
    qint64 overallMs = overallLimitMs;
};

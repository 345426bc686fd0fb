#pragma once

#include <QString>

// A UUID version 4 text (lower-case, 8-4-4-4-12) from 16 secure random bytes: an idempotency id.
QString newRequestId();

// The decimal microseconds since the epoch, strictly increasing within the process (the larger
// of now and the last id plus one), so two commands never share a key.
QString newTimestampRequestId();

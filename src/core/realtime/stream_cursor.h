#pragma once

#include <QString>

// The last sequence accepted on a stream; 0 when nothing has been accepted.
struct StreamCursor {
    QString streamId;
    qint64 sequence = 0;
};

/*
 * Makes request ids, either from random bytes or from a clock reading forced upward.
 */
#include "core/network/request_ids.h"

#include "platform/clock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>

QString newRequestId()
{
    std::array<quint8, 16> bytes{};
    for (quint8 &byte : bytes)
        byte = static_cast<quint8>(QRandomGenerator::system()->bounded(256));
    // Version and variant bits: 0xFF becomes 0x4F here and 0xBF below.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;

    static constexpr char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += u'-';
        out += QLatin1Char(hex[bytes[i] >> 4]);
        out += QLatin1Char(hex[bytes[i] & 0x0F]);
    }
    return out;
}

QString newTimestampRequestId()
{
    static qint64 last = 0;
    // A stalled or set-back clock still advances: after 500, a reading of 480 gives 501.
    last = std::max(Clock::current().nowUs(), last + 1);
    return QString::number(last);
}

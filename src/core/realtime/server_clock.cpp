/*
 * Keeps a single offset between the server's clock and the local one and derives the server's
 * time, and the time left until a deadline, from it. A new observation replaces the offset
 * outright, without averaging, so the latest one decides.
 */
#include "core/realtime/server_clock.h"

#include "platform/clock.h"

#include <algorithm>

// Sent at 1000, received at 1400 and stamped 5000, the midpoint is 1200 and the offset 3800.
void ServerClock::observe(qint64 serverUs, qint64 sentUs, qint64 receivedUs)
{
    // Integer division rounds the half towards zero.
    m_offset = std::chrono::microseconds(serverUs - (sentUs + (receivedUs - sentUs) / 2));
}

void ServerClock::observe(const QDateTime &server, const QDateTime &sent, const QDateTime &received)
{
    observe(server.toMSecsSinceEpoch() * 1000, sent.toMSecsSinceEpoch() * 1000, received.toMSecsSinceEpoch() * 1000);
}

qint64 ServerClock::nowUs() const { return Clock::current().nowUs() + m_offset.count(); }

QDateTime ServerClock::now() const
{
    const qint64 us = nowUs();
    // Rounds down before the epoch too, where plain division would round towards zero: -1500 us
    // gives -((1500 + 999) / 1000) = -2 ms.
    const qint64 ms = us >= 0 ? us / 1000 : -((-us + 999) / 1000);
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::chrono::microseconds ServerClock::remaining(const QDateTime &deadline) const
{
    return remainingUs(deadline.toMSecsSinceEpoch() * 1000);
}

std::chrono::microseconds ServerClock::remainingUs(qint64 deadlineUs) const
{
    return std::chrono::microseconds(std::max<qint64>(deadlineUs - nowUs(), 0));
}

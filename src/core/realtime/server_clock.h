#pragma once

#include <QDateTime>

#include <chrono>

// The server's time as seen from here: an offset (server time minus local time) learnt from
// the time stamps of realtime messages. Zero until the first observation.
class ServerClock {
public:
    std::chrono::microseconds offset() const { return m_offset; }

    // All in microseconds since the Unix epoch. The server's stamp is taken to belong halfway
    // between sending and receiving.
    void observe(qint64 serverUs, qint64 sentUs, qint64 receivedUs);
    void observe(const QDateTime &server, const QDateTime &sent, const QDateTime &received);

    qint64 nowUs() const;
    QDateTime now() const; // UTC
    // Until the deadline by the server's clock; never below zero.
    std::chrono::microseconds remaining(const QDateTime &deadline) const;
    std::chrono::microseconds remainingUs(qint64 deadlineUs) const;

private:
    std::chrono::microseconds m_offset{0};
};

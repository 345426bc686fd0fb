/*
 * Checks how the gap between the server's time and the local time is estimated, and how the
 * current time and countdowns follow from it. An observation pairs a server time with the local
 * times of sending and receiving. Raw microseconds test the arithmetic, and a hand-driven clock
 * tests the readings.
 */
#include "core/realtime/server_clock.h"

#include "manual_clock.h"

#include <QtTest>

using std::chrono::microseconds;

class TestServerClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offsetTakesTheMidpointRoundedTowardsZero_data()
    {
        QTest::addColumn<qint64>("server");
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("same instant") << qint64(2'000'000) << qint64(0) << qint64(0) << qint64(2'000'000);
        QTest::newRow("odd round trip") << qint64(100) << qint64(0) << qint64(3) << qint64(99);
        // Half the difference is cut towards zero, then added to the sending time: 10 + (-3 / 2) =
        // 9, and 100 - 9 = 91. Halving the sum instead would give 8 and 92.
        QTest::newRow("local clock stepped back") << qint64(100) << qint64(10) << qint64(7) << qint64(91);
        QTest::newRow("server behind") << qint64(0) << qint64(1'000) << qint64(1'000) << qint64(-1'000);
    }

    void offsetTakesTheMidpointRoundedTowardsZero()
    {
        QFETCH(qint64, server);
        QFETCH(qint64, sent);
        QFETCH(qint64, received);
        QFETCH(qint64, offset);
        ServerClock serverClock;
        serverClock.observe(server, sent, received);
        QCOMPARE(serverClock.offset(), microseconds(offset));
    }

    void nowAndRemainingFollowTheOffset()
    {
        ManualClock clock;
        // Must come before the readings below, which are compared with this clock.
        clock.install();
        ServerClock serverClock;
        QCOMPARE(serverClock.offset(), microseconds(0));
        QCOMPARE(serverClock.now(), clock.now());

        const QDateTime local = clock.now();
        serverClock.observe(local.addSecs(2), local, local); // the server runs 2 s ahead
        QCOMPARE(serverClock.now(), local.addSecs(2));
        QCOMPARE(serverClock.remaining(local.addSecs(5)), microseconds(3'000'000));
        QCOMPARE(serverClock.remaining(local.addSecs(1)), microseconds(0)); // already passed by the server's clock
        // Moves local time by 500 ms; the offset stays, so 3 s left becomes 2.5 s.
        clock.advance(500);
        QCOMPARE(serverClock.remaining(local.addSecs(5)), microseconds(2'500'000));
    }
};

QTEST_GUILESS_MAIN(TestServerClock)
#include "tst_server_clock.moc"

// The views' timer on the app clock, and the snack bar that hides itself with it.
#include "manual_clock.h"
#include "platform/app_timer.h"
#include "qml_harness.h"

#include <QSignalSpy>
#include <QtTest>

// Time moves only by clock.advance, so the tests can check the last millisecond before a deadline
// and the deadline itself without waiting.
class TestAppTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firesOnTheClockOnceOrRepeatedly()
    {
        ManualClock clock;
        clock.install();
        AppTimer once;
        once.setInterval(500);
        QSignalSpy fired(&once, &AppTimer::triggered);
        once.start();
        clock.advance(499);
        QCOMPARE(fired.size(), 0);
        clock.advance(1);
        QCOMPARE(fired.size(), 1);
        QVERIFY(!once.isRunning());
        clock.advance(2000);
        QCOMPARE(fired.size(), 1);

        // A restart counts the interval anew.
        once.start();
        clock.advance(300);
        once.restart();
        clock.advance(300);
        // 600 ms have passed since start, but only 300 since the restart; without it the timer
        // would have fired at 500.
        QCOMPARE(fired.size(), 1);
        // 300 + 200 reaches the full 500 ms after the restart.
        clock.advance(200);
        QCOMPARE(fired.size(), 2);

        AppTimer repeating;
        repeating.setInterval(100);
        repeating.setRepeat(true);
        QSignalSpy ticks(&repeating, &AppTimer::triggered);
        // A handler may stop the timer that calls it.
        connect(&repeating, &AppTimer::triggered, this, [&] {
            // The spy was connected before this handler, so its count already includes the current
            // tick: the stop falls on the third one, at 300 ms.
            if (ticks.size() == 3)
                repeating.stop();
        });
        repeating.start();
        clock.advance(1000);
        // Without the stop, advancing 1000 ms at an interval of 100 would give ten ticks.
        QCOMPARE(ticks.size(), 3);
        QVERIFY(!repeating.isRunning());
    }

    void theSnackBarHidesAfterFourSeconds()
    {
        ManualClock clock;
        clock.install();
        QmlHarness harness(QSize(600, 400));
        QVERIFY2(harness.loadText("import QtQuick\nimport Velmora\nItem { anchors.fill: parent\n"
                                  "ArenaSnackBar { objectName: \"snack\" } }\n"),
                 qPrintable(harness.lastErrors()));
        QObject *snack = harness.root()->findChild<QObject *>(QStringLiteral("snack"));
        QVERIFY(snack);
        QMetaObject::invokeMethod(snack, "show", Q_ARG(QVariant, QStringLiteral("Настройки сохранены")));
        // Either property will do, so an opening transition that is still running does not fail
        // the check.
        QVERIFY(snack->property("opened").toBool() || snack->property("visible").toBool());
        clock.advance(3999);
        QVERIFY(snack->property("visible").toBool());
        clock.advance(1);
        // The clock now stands at 4000 ms; the wait leaves up to a second for the item to
        // disappear.
        QVERIFY(QmlHarness::waitFor([&] { return !snack->property("visible").toBool(); }, 1000));
    }
};

QTEST_MAIN(TestAppTimer)
#include "tst_app_timer.moc"

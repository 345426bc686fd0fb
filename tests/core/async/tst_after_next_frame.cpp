// "After the next frame": once per call, after the frame, never for a context that is gone.
#include "core/async/after_next_frame.h"
#include "qml_harness.h"

#include <QQuickWindow>
#include <QtTest>

class TestAfterNextFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsOnceAfterTheNextFrame()
    {
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QObject context;
        int calls = 0;
        bool drawnBefore = true;
        bool swapped = false;
        // The direct connection sets the flag during the emission itself, not in a later turn of
        // the event loop, so it can't lag behind for that reason.
        connect(&window, &QQuickWindow::frameSwapped, &context, [&] { swapped = true; }, Qt::DirectConnection);
        afterNextFrame(&window, &context, [&] {
            // Copies the flag at the moment of the call; reading it after the wait would also
            // accept a frame that came later than the callback.
            drawnBefore = swapped;
            ++calls;
        });
        // The callback must not run inside the call that registers it.
        QCOMPARE(calls, 0);
        QVERIFY(QmlHarness::waitFor([&] { return calls > 0; }));
        QVERIFY(drawnBefore);
        // Later frames do not run it again.
        for (int i = 0; i < 3; ++i) {
            // Asks for another frame; the wait below has a condition that never holds, so it just
            // lets events run for 30 ms.
            window.update();
            QmlHarness::waitFor([] { return false; }, 30);
        }
        QCOMPARE(calls, 1);
    }

    void withoutAWindowRunsAtTheNextTurnOfTheLoop()
    {
        QObject context;
        int calls = 0;
        afterNextFrame(nullptr, &context, [&] { ++calls; });
        QCOMPARE(calls, 0);
        QVERIFY(QmlHarness::waitFor([&] { return calls == 1; }));
    }

    void nothingRunsOnceTheContextIsGone_data()
    {
        QTest::addColumn<bool>("withWindow");
        QTest::newRow("window") << true;
        QTest::newRow("no window") << false;
    }

    void nothingRunsOnceTheContextIsGone()
    {
        QFETCH(bool, withWindow);
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int calls = 0;
        auto *context = new QObject;
        afterNextFrame(withWindow ? &window : nullptr, context, [&] { ++calls; });
        // Deleted before the event loop runs again, so the callback is still pending. The update
        // then asks for the frame that could have set it off.
        delete context;
        window.update();
        QmlHarness::waitFor([] { return false; }, 100);
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TestAfterNextFrame)
#include "tst_after_next_frame.moc"

// A screen's load: what it shows while loading and after each answer, the late answers it drops
// and the periodic reload on the app clock.
#include "core/async/load_state.h"
#include "manual_clock.h"

#include <QtTest>

#include <stdexcept>

namespace {

using Status = LoadState::Status;

// A loader whose n-th load answers after the n-th delay on the manual clock, with "answer n" or,
// when the delay is negative, a failure after -delay.
struct ScriptedLoader {
    // Entry n is for load n. With {-50, -50, 50} two loads fail after 50 ms each and the third
    // answers.
    QList<qint64> delays;
    int calls = 0;

    LoadState::Loader loader()
    {
        // The lambda keeps a pointer to this script, so the script must outlive the loads. The
        // tests declare it before the LoadState for that reason.
        return [this]() -> QCoro::Task<QVariant> {
            // Taken before the wait, so overlapping loads keep their own numbers: the first still
            // answers "answer 0" when a second call has already raised the counter to 2.
            const int n = calls++;
            // Loads beyond the end of the list get a delay of 0.
            const qint64 delay = n < delays.size() ? delays.at(n) : 0;
            co_await Clock::current().sleep(qAbs(delay));
            // Thrown after the sleep, so the failure arrives as late as an answer would, not
            // during reload().
            if (delay < 0)
                throw std::runtime_error("refused");
            co_return QVariant(QStringLiteral("answer %1").arg(n));
        };
    }
};

QString sentence(std::exception_ptr error)
{
    // An exception_ptr can't be read directly; it has to be thrown again to get at its text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QStringLiteral("failed: ") + QString::fromLatin1(e.what());
    }
}

} // namespace

// Checks follow advance() directly, without waiting for an event loop, so each step sees the state
// exactly at that point of manual time.
class TestLoadState : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ManualClock> m_clock;

private Q_SLOTS:
    void init()
    {
        // A new clock for each test, installed before any LoadState exists, so sleeps and ticks
        // don't carry over from one test to the next.
        m_clock = std::make_unique<ManualClock>();
        m_clock->install();
    }
    void cleanup() { m_clock.reset(); }

    void theLoadingPanelShowsOnlyBeforeTheFirstAnswer_data()
    {
        QTest::addColumn<bool>("everyLoad");
        QTest::addColumn<int>("shownWhileReloading");
        // Both rows go through Loading in status(); what differs is shown(), which keeps Ready
        // over the old value unless told otherwise.
        QTest::newRow("by default the last value stays") << false << int(Status::Ready);
        QTest::newRow("told to show it on every load") << true << int(Status::Loading);
    }

    void theLoadingPanelShowsOnlyBeforeTheFirstAnswer()
    {
        QFETCH(bool, everyLoad);
        QFETCH(int, shownWhileReloading);
        ScriptedLoader script{{100, 100}};
        LoadState load(script.loader(), sentence);
        load.setShowLoadingOnEveryLoad(everyLoad);
        QSignalSpy loaded(&load, &LoadState::loaded);
        QCOMPARE(load.shown(), Status::Idle);

        load.reload();
        QCOMPARE(load.status(), Status::Loading);
        QCOMPARE(load.shown(), Status::Loading);
        QVERIFY(!load.hasValue());
        m_clock->advance(100);
        QCOMPARE(load.status(), Status::Ready);
        QCOMPARE(load.value().toString(), QStringLiteral("answer 0"));
        QCOMPARE(loaded.size(), 1);

        load.reload();
        // The real status and the one on screen part here: a reload is running, yet the old value
        // is still there to be shown.
        QCOMPARE(load.status(), Status::Loading);
        QCOMPARE(int(load.shown()), shownWhileReloading);
        QCOMPARE(load.value().toString(), QStringLiteral("answer 0"));
        m_clock->advance(100);
        QCOMPARE(load.shown(), Status::Ready);
        QCOMPARE(load.value().toString(), QStringLiteral("answer 1"));
        QCOMPARE(loaded.size(), 2);
    }

    void aFailureKeepsTheValueAndAnsweringClearsTheSentence()
    {
        ScriptedLoader script{{-50, -50, 50}};
        LoadState load(script.loader(), sentence);
        QSignalSpy failed(&load, &LoadState::failed);
        load.reload();
        m_clock->advance(50);
        QCOMPARE(load.shown(), Status::Failed);
        QCOMPARE(load.errorText(), QStringLiteral("failed: refused"));
        QCOMPARE(failed.size(), 1);

        // The failure stays on screen while "Повторить" runs, and after a second failure.
        load.reload();
        QCOMPARE(load.shown(), Status::Failed);
        m_clock->advance(50);
        QCOMPARE(load.shown(), Status::Failed);
        QCOMPARE(failed.size(), 2);

        load.reload();
        m_clock->advance(50);
        QCOMPARE(load.shown(), Status::Ready);
        QCOMPARE(load.errorText(), QString());
        QCOMPARE(load.value().toString(), QStringLiteral("answer 2"));
    }

    void anAnswerForAnOlderGenerationIsDropped()
    {
        // The first load answers after the second one.
        ScriptedLoader script{{300, 100}};
        LoadState load(script.loader(), sentence);
        QSignalSpy loaded(&load, &LoadState::loaded);
        // Started at 0 ms, this load is due at 300. The second starts at 50 and is due at 150, so
        // it answers first although it was asked later.
        load.reload();
        m_clock->advance(50);
        load.reload();
        QCOMPARE(load.generation(), 2);
        m_clock->advance(100);
        QCOMPARE(load.value().toString(), QStringLiteral("answer 1"));
        // Manual time goes from 150 to 450 and passes the first load's due time at 300. Its answer
        // must neither replace the value nor emit loaded again.
        m_clock->advance(300);
        QCOMPARE(load.value().toString(), QStringLiteral("answer 1"));
        QCOMPARE(load.status(), Status::Ready);
        QCOMPARE(loaded.size(), 1);
    }

    void anAnswerAfterTheOwnerIsGoneIsDropped()
    {
        ScriptedLoader script{{100}};
        auto *owner = new QObject;
        auto *load = new LoadState(script.loader(), sentence, owner);
        int notices = 0;
        // The receiver is the test object, not the owner, so deleting the owner doesn't take the
        // receiving side away.
        connect(load, &LoadState::changed, this, [&notices] { ++notices; });
        load->reload();
        QCOMPARE(notices, 1);
        // Deletes the LoadState too, as its child, while the load is still asleep. The advance
        // then passes the due time at 100 ms, and nothing may touch the deleted object.
        delete owner;
        m_clock->advance(100);
        QCOMPARE(script.calls, 1);
        QCOMPARE(notices, 1);
    }

    void thePeriodicReloadRunsOnTheClockWhileResumed()
    {
        // The second load outlasts the interval: the tick during it starts nothing.
        ScriptedLoader script{{10, 1500, 10, 10}};
        LoadState load(script.loader(), sentence);
        // Setting the interval doesn't load at once; the first tick comes a full 1000 ms later.
        load.setReloadInterval(1000);
        m_clock->advance(999);
        QCOMPARE(script.calls, 0);
        m_clock->advance(1);
        QCOMPARE(script.calls, 1);
        m_clock->advance(1000);
        QCOMPARE(script.calls, 2);
        // The load begun at 2000 ms is due at 3500, so the tick at 3000 finds it running and the
        // count stays at 2. The next 500 ms bring its answer.
        m_clock->advance(1000);
        QCOMPARE(script.calls, 2);
        m_clock->advance(500);
        QCOMPARE(load.value().toString(), QStringLiteral("answer 1"));

        load.pause();
        QVERIFY(load.isPaused());
        m_clock->advance(10'000);
        QCOMPARE(script.calls, 2);
        // A paused page still reloads when asked.
        load.reload();
        QCOMPARE(script.calls, 3);

        // The interval is counted anew from here: the 10,000 ms spent paused leave no tick to
        // catch up on, and the next comes after exactly 1000 ms.
        load.resume();
        m_clock->advance(999);
        QCOMPARE(script.calls, 3);
        m_clock->advance(1);
        QCOMPARE(script.calls, 4);

        // An interval of 0 switches the periodic reload off.
        load.setReloadInterval(0);
        m_clock->advance(10'000);
        QCOMPARE(script.calls, 4);
    }
};

QTEST_GUILESS_MAIN(TestLoadState)
#include "tst_load_state.moc"

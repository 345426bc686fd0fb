// A practice round through the program's own root against the sandbox service: sign in, start
// practice from Home, answer, skip and step on until the summary.

#include "sandbox_testing.h"

#include "features/practice/presentation/practice_screen_state.h"

#include <QtTest>

using SandboxTesting::shown;

// One slot plays a whole eight-question round over the sandbox session. It finds items by object
// name and taps them as a user would, while the page's PracticeScreenState tells it what to do
// next.
class TestPracticeEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signInAndPractiseARound()
    {
        // Declared outside the inner block so that the harness, with its window and pages, is
        // destroyed first and the session is still there while they close.
        SandboxTesting::Session session;
        QVERIFY2(session.started(), qPrintable(session.sandbox.errorString()));
        {
            QmlHarness harness;
            QVERIFY2(harness.loadModuleFile(QStringLiteral("app/VelmoraApp.qml")), qPrintable(harness.lastErrors()));
            QVERIFY(SandboxTesting::signInAsDemo(harness));

            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "practiceStart"); }, 15000));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("practiceStart"))));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "practiceScreen"); }, 10000));
            auto *practice = harness.findInScene(QStringLiteral("practiceScreen"))->property("screenState").value<PracticeScreenState *>();
            QVERIFY(practice);

            // Even questions answered with the first option, odd ones skipped; each reveal stepped on.
            using View = PracticeScreenState::View;
            int answered = 0;
            int skipped = 0;
            // The predicate also does the playing: each poll makes at most one tap and returns
            // false until the round ends. Failed ends the wait too, so the comparison below fails
            // at once instead of after 30 seconds.
            QVERIFY(QmlHarness::waitFor([&] {
                // No tap while a command or a page transition runs: it could be lost, yet the
                // counters would still rise.
                if (practice->busy() || Navigator::instance()->stack()->property("busy").toBool())
                    return false;
                switch (practice->view()) {
                case View::Finished:
                    return true;
                case View::Failed:
                    qWarning("practice failed: %s", qPrintable(practice->errorText()));
                    return true;
                case View::Question:
                    if ((answered + skipped) % 2 == 0) {
                        harness.click(harness.findInScene(QStringLiteral("practiceOption0")));
                        ++answered;
                    } else {
                        harness.click(harness.findInScene(QStringLiteral("practiceSkip")));
                        ++skipped;
                    }
                    return false;
                case View::Reveal:
                    harness.click(harness.findInScene(QStringLiteral("practiceNext")));
                    return false;
                case View::Preparing:
                    return false;
                }
                return false;
            }, 30000));
            QCOMPARE(practice->view(), View::Finished);
            // Questions 0, 2, 4, 6 are answered and 1, 3, 5, 7 skipped. A question tapped twice
            // would push the sum past 8 and fail here.
            QCOMPARE(answered, 4);
            QCOMPARE(skipped, 4);
            // Whether the first option is right depends on the questions served, so only the total
            // is checked.
            QVERIFY(practice->scoreText().endsWith(QStringLiteral(" из 8")));
            QVERIFY(practice->accuracyText().startsWith(QStringLiteral("Точность: ")));

            QVERIFY(harness.click(harness.findInScene(QStringLiteral("practiceClose"))));
            QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 1; }, 5000));
        }
    }
};

QTEST_MAIN(TestPracticeEndToEnd)
#include "tst_practice_end_to_end.moc"

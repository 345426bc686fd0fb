/*
 * Checks the animated bird item by loading it in a small QML scene and reading its state, its
 * ready count and the pixels it paints. Each test puts its pictures in place first, then builds
 * the scene, then waits for loading, because the sheet is decoded in the background. A manual
 * clock, installed before each test and deleted after it, is the time the beat follows, so phases
 * can be compared as exact fractions. Application states are reported by hand through a signal,
 * and both setup and cleanup report the active state.
 */
#include "features/auth/presentation/auth_flitbird.h"
#include "flitbird_test_pictures.h"
#include "manual_clock.h"
#include "qml_harness.h"

#include <QGuiApplication>
#include <QtTest>

#include <functional>

namespace {
// The black root is what shows when the bird paints nothing, and its counter records how often
// ready was signalled, so a second signal is noticed. The bird has no position, so its 200-pixel
// box starts at the picture's origin and bird coordinates equal scene coordinates.
const QByteArray kBird = R"(
import QtQuick
import Velmora
Rectangle {
    color: "black"
    property int readies: 0
    AuthFlitbird { id: bird; objectName: "bird"; size: 200; flying: true; onReady: readies++ }
}
)";

// Each channel may differ by up to 23 steps, which leaves room for scaling and blending at edges.
// Alpha is ignored, since QColor::fromRgb drops it.
bool sameColour(QRgb pixel, const QColor &colour)
{
    const QColor c = QColor::fromRgb(pixel);
    return std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24
        && std::abs(c.blue() - colour.blue()) < 24;
}

// Emitting the signal reaches its listeners but leaves the value of
// QGuiApplication::applicationState() as it was, so only code that goes by the signal's argument
// sees the change.
void reportState(Qt::ApplicationState state)
{
    // What the platform sends when the program moves to and from the background.
    Q_EMIT qGuiApp->applicationStateChanged(state);
}
} // namespace

class TestAuthFlitbird : public QObject {
    Q_OBJECT
private:
    ManualClock *m_clock = nullptr;

    // Returns null when the scene does not load, after printing the QML errors, so each caller
    // checks the pointer before using it.
    AuthFlitbird *loadBird(QmlHarness &harness)
    {
        if (!harness.loadText(kBird)) {
            qWarning() << harness.lastErrors();
            return nullptr;
        }
        return harness.find<AuthFlitbird>(QStringLiteral("bird"));
    }
    static int readies(QmlHarness &harness) { return harness.root()->property("readies").toInt(); }
    // Waits up to three seconds for the first ready signal. It stops at the first one, so tests
    // that need exactly one compare the count afterwards.
    static bool waitReady(QmlHarness &harness)
    {
        return QmlHarness::waitFor([&] { return readies(harness) > 0; }, 3000);
    }

private Q_SLOTS:
    void init()
    {
        m_clock = new ManualClock();
        m_clock->install();
        reportState(Qt::ApplicationActive);
    }
    void cleanup()
    {
        // A failed check leaves the test at once, perhaps while the application is reported
        // inactive, so the active state is reported again here. The harness is local to the test
        // and already gone when the clock is deleted.
        reportState(Qt::ApplicationActive);
        delete m_clock;
        m_clock = nullptr;
    }

    void drawsTheRigWithTheWingsTurnedOntoThePivot()
    {
        FlitbirdTestPictures pictures;
        QmlHarness harness(QSize(400, 400));
        AuthFlitbird *bird = loadBird(harness);
        QVERIFY(bird);
        QVERIFY(QmlHarness::waitFor([&] { return bird->isLoaded(); }));
        QVERIFY(!bird->hasFailed());
        // Holds the wings at a known angle, so the sampled points do not depend on when the
        // picture is grabbed.
        bird->setReducedMotion(true); // phase 0
        harness.settle();
        const QImage frame = harness.grab();
        // Both wing anchors land on the pivot (0.6, 0.46); the near wing is drawn over the far one.
        QVERIFY(sameColour(frame.pixel(120, 92), FlitbirdTestPictures::kNearWing));
        // The far wing shows around it; the body is drawn plainly at its own place.
        QVERIFY(sameColour(frame.pixel(60, 60), FlitbirdTestPictures::kBody));
        // Nothing is drawn untransformed at the wing's own place in its cell.
        QVERIFY(!sameColour(frame.pixel(158, 136), FlitbirdTestPictures::kNearWing));
        QVERIFY(bird->property("accessibleLabel").toString() == QStringLiteral("Фьюлик — символ Вельморы"));
    }

    void aMissingSheetFallsBackToTheLogoAndStillReportsReady()
    {
        for (const auto contents : {FlitbirdTestPictures::LogoOnly, FlitbirdTestPictures::Nothing}) {
            FlitbirdTestPictures pictures(contents);
            QmlHarness harness(QSize(400, 400));
            AuthFlitbird *bird = loadBird(harness);
            QVERIFY(bird);
            QVERIFY(waitReady(harness));
            harness.settle();
            // Compared after settling, so a failed sheet followed by the fallback logo must still
            // add up to one signal.
            QCOMPARE(readies(harness), 1);
            QVERIFY(bird->hasFailed());
            QVERIFY(!bird->isLoaded());
            QVERIFY(!bird->isBeating());
            const QImage frame = harness.grab();
            // Point (100, 100) is the middle of the 200-pixel box. With no logo either, the black
            // root shows through there.
            if (contents == FlitbirdTestPictures::LogoOnly)
                QVERIFY(sameColour(frame.pixel(100, 100), FlitbirdTestPictures::kLogo));
            else
                QVERIFY(sameColour(frame.pixel(100, 100), Qt::black));
        }
    }

    void beatRepeatsEvery240MsWithoutReversing()
    {
        FlitbirdTestPictures pictures;
        QmlHarness harness(QSize(400, 400));
        AuthFlitbird *bird = loadBird(harness);
        QVERIFY(bird);
        QVERIFY(waitReady(harness));
        QCOMPARE(readies(harness), 1);
        QVERIFY(bird->isBeating());
        m_clock->advance(64);
        // A beat that swung back would read 176/240 after 304 ms; wrapping gives 304 - 240 = 64,
        // the same phase as before the full period.
        QCOMPARE(bird->phase(), 64.0 / 240);
        m_clock->advance(240);
        QCOMPARE(bird->phase(), 64.0 / 240); // wrapped to 0 and climbed again
        // New fields do not restart a running beat.
        bird->setBirdSize(180);
        m_clock->advance(16);
        QCOMPARE(bird->phase(), 80.0 / 240);
    }

    void beatRunsOnlyWhileItCanBeSeen()
    {
        FlitbirdTestPictures pictures;
        QmlHarness harness(QSize(400, 400));
        AuthFlitbird *bird = loadBird(harness);
        QVERIFY(bird);
        QVERIFY(QmlHarness::waitFor([&] { return bird->isLoaded(); }));
        // Kept because one condition takes the bird out of its parent and must put it back.
        // Clearing the visual parent leaves the QObject parent alone, so the bird stays alive
        // meanwhile.
        QQuickItem *parent = bird->parentItem();

        struct Condition {
            const char *name;
            std::function<void()> fail;
            std::function<void()> restore;
        };
        const QList<Condition> conditions = {
            {"not flying", [&] { bird->setFlying(false); }, [&] { bird->setFlying(true); }},
            {"reduced motion", [&] { bird->setReducedMotion(true); }, [&] { bird->setReducedMotion(false); }},
            {"application inactive", [] { reportState(Qt::ApplicationInactive); },
             [] { reportState(Qt::ApplicationActive); }},
            {"application hidden", [] { reportState(Qt::ApplicationHidden); },
             [] { reportState(Qt::ApplicationActive); }},
            {"page hidden", [&] { parent->setVisible(false); }, [&] { parent->setVisible(true); }},
            {"removed from the tree", [&] { bird->setParentItem(nullptr); }, [&] { bird->setParentItem(parent); }},
        };
        // Every pass starts and ends with a beating bird, so one condition at a time stops it and
        // a restore that did not work is reported under its own name.
        for (const Condition &condition : conditions) {
            QVERIFY2(bird->isBeating(), condition.name);
            m_clock->advance(50);
            condition.fail();
            QVERIFY2(!bird->isBeating(), condition.name);
            // Read after the condition fails, not before, because reduced motion moves the phase
            // to 0 as it stops the beat.
            const qreal stoppedAt = bird->phase();
            m_clock->advance(100);
            QVERIFY2(bird->phase() == stoppedAt, condition.name); // stands where it stopped
            condition.restore();
            QVERIFY2(bird->isBeating(), condition.name);
        }

        bird->setReducedMotion(true);
        QCOMPARE(bird->phase(), 0.0); // the still bird stands at phase 0
    }

    void aBirdGoneBeforeItsSheetIsDecodedIsLeftAlone()
    {
        FlitbirdTestPictures pictures;
        QmlHarness harness(QSize(400, 400));
        // Created straight from a component rather than through loadBird, so the test owns the
        // object and can delete it before the event loop delivers the decoded picture.
        QQmlComponent component(&harness.engine());
        component.setData("import Velmora\nAuthFlitbird { size: 100; flying: true }", QUrl());
        QObject *bird = component.create();
        QVERIFY2(bird, qPrintable(component.errorString()));
        delete bird; // its sheet is still being decoded
        harness.settle(300); // the late picture must touch nothing
    }
};

// Creates the application object before the tests run; reportState emits through it.
QTEST_MAIN(TestAuthFlitbird)
#include "tst_auth_flitbird.moc"

/*
 * Pins the numbers behind the wing beat, intro, landing and reveal animations by calling pure pose
 * functions at chosen progress values and comparing the results with hand-derived ones. Wing poses
 * are also fed through the transform builder, and points are mapped to check the resulting matrix.
 * No state passes between the tests, so they can run in any order. A deliberate change to timing,
 * distance or easing has to be matched by new expected values here.
 */
#include "features/auth/presentation/auth_scene_transforms.h"

#include <QtTest>

#include <cmath>

using namespace AuthSceneTransforms;

namespace {
// The tolerance is absolute because many expected values are zero, where a relative comparison
// such as qFuzzyCompare is of little use. A NaN fails the check, since it compares false.
bool near(double a, double b, double eps = 1e-4) { return std::abs(a - b) <= eps; }
} // namespace

class TestAuthSceneTransforms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wingsAtRestStandWhereTheStillBirdIsDrawn()
    {
        // Array order is drawing order: index 0 is the far wing, index 1 the near one.
        const auto [far, nearWing] = wingPoses(0);
        QCOMPARE(far.cell, 2); // drawn first, under the other wing
        QVERIFY2(near(far.angle, -0.2732), qPrintable(QString::number(far.angle)));
        QVERIFY2(near(far.fold, 0.9784), qPrintable(QString::number(far.fold)));
        QCOMPARE(nearWing.cell, 1);
        QVERIFY(near(nearWing.angle, 0.25));
        QVERIFY(near(nearWing.fold, 0.96));

        // A quarter beat: the near wing at its highest, least folded.
        const auto quarter = wingPoses(0.25);
        // 1.30 is the resting 0.25 plus a swing of 1.05, while fold drops from 0.96 to 0.76.
        QVERIFY(near(quarter[1].angle, 1.30));
        QVERIFY(near(quarter[1].fold, 0.76));
        // The far wing runs 0.18 rad ahead. At rest its angle is 0.82 * sin(0.18) - 0.42 =
        // -0.2732, and a quarter beat later the sine becomes a cosine.
        QVERIFY(near(quarter[0].angle, 0.82 * std::cos(0.18) - 0.42));
    }

    void wingTransformTurnsAndFoldsAboutThePivot()
    {
        const QSizeF square(280, 280);
        for (double phase : {0.0, 0.3, 0.8}) {
            for (const WingPose &pose : wingPoses(phase)) {
                const QTransform t = wingTransform(pose, square);
                const QPointF anchor(pose.anchorX * 280, pose.anchorY * 280);
                const QPointF pivot = t.map(anchor);
                // Each wing's own anchor must land on one shared point, 0.6 and 0.46 of the 280
                // square, whatever the phase.
                QVERIFY(near(pivot.x(), 168) && near(pivot.y(), 128.8));
                // Along the width: scaled by scale and turned by the angle (clockwise on screen).
                const QPointF alongX = t.map(anchor + QPointF(10, 0)) - pivot;
                QVERIFY(near(alongX.x(), 10 * pose.scale * std::cos(pose.angle)));
                QVERIFY(near(alongX.y(), 10 * pose.scale * std::sin(pose.angle)));
                // Along the height: also folded.
                const QPointF alongY = t.map(anchor + QPointF(0, 10)) - pivot;
                // Fold must act on the wing's own height before the rotation. Applied afterwards,
                // it would squash the screen's vertical axis and the width checks above would fail
                // too.
                QVERIFY(near(alongY.x(), -10 * pose.fold * pose.scale * std::sin(pose.angle)));
                QVERIFY(near(alongY.y(), 10 * pose.fold * pose.scale * std::cos(pose.angle)));
            }
        }
    }

    // Qt Test runs this first, then calls introAtItsInstants once per row. Values in a row must
    // follow the column order and types.
    void introAtItsInstants_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("enter");
        QTest::addColumn<double>("leave");
        QTest::addColumn<double>("text");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("opacity");
        const double w = 1000;
        // 1008 ms is 0.28 of the 3600 ms intro, and entering eases out cubically over the first
        // 0.36, giving about 0.989.
        const double enter1008 = 1 - std::pow(1 - 0.28 / 0.36, 3);
        QTest::newRow("waiting off-screen") << 0 << 0.0 << 0.0 << 0.0 << -w << 35.0 << -0.12 << 0.0;
        QTest::newRow("text not yet") << 1008 << enter1008 << 0.0 << 0.0 << w * (enter1008 - 1)
                                      << 35 * (1 - enter1008) << -0.12 * (1 - enter1008) << 0.0;
        // Text starts at 0.28 and takes 0.15, so at 0.36 it is 0.08 / 0.15 through.
        QTest::newRow("settled") << 1296 << 1.0 << 0.0 << 0.08 / 0.15 << 0.0 << 0.0 << 0.0 << 0.08 / 0.15;
        QTest::newRow("text full") << 1548 << 1.0 << 0.0 << 1.0 << 0.0 << 0.0 << 0.0 << 1.0;
        QTest::newRow("leaving begins") << 2484 << 1.0 << 0.0 << 1.0 << 0.0 << 0.0 << 0.0 << 1.0;
        // Leaving spans 0.69 to 1. At 0.845 it is half done, and the cubic ease-in gives 0.125: dx
        // 1000 * 0.125, dy -90 * 0.125, opacity 1 - 0.125.
        QTest::newRow("half way out") << 3042 << 1.0 << 0.125 << 1.0 << 125.0 << -11.25 << -0.02 << 0.875;
        QTest::newRow("gone") << 3600 << 1.0 << 1.0 << 1.0 << w << -90.0 << -0.16 << 0.0;
    }
    void introAtItsInstants()
    {
        QFETCH(int, ms);
        const IntroPose p = introPose(ms / 3600.0, 1000);
        QFETCH(double, enter);
        QFETCH(double, leave);
        QFETCH(double, text);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, rotation);
        QFETCH(double, opacity);
        QVERIFY2(near(p.enter, enter), qPrintable(QString::number(p.enter)));
        QVERIFY2(near(p.leave, leave), qPrintable(QString::number(p.leave)));
        QVERIFY2(near(p.text, text), qPrintable(QString::number(p.text)));
        // Offsets scale with the width of 1000, so they get a looser tolerance than the unit-range
        // values.
        QVERIFY2(near(p.dx, dx, 1e-3), qPrintable(QString::number(p.dx)));
        QVERIFY2(near(p.dy, dy, 1e-3), qPrintable(QString::number(p.dy)));
        QVERIFY2(near(p.rotation, rotation), qPrintable(QString::number(p.rotation)));
        QVERIFY2(near(p.wordmarkOpacity, opacity), qPrintable(QString::number(p.wordmarkOpacity)));
    }

    void wordmarkIsHiddenBeforeAndShownThroughItsWindow()
    {
        // Both loops include their end instants, so the exact edges of the window are tested as
        // well.
        for (int ms = 0; ms <= 1008; ms += 8)
            QVERIFY(near(introPose(ms / 3600.0, 800).wordmarkOpacity, 0.0, 1e-9));
        for (int ms = 1548; ms <= 2484; ms += 4)
            QVERIFY(near(introPose(ms / 3600.0, 800).wordmarkOpacity, 1.0, 1e-9));
    }

    void landingAndReveal()
    {
        const LandingPose start = landingPose(0, 1280);
        QVERIFY(near(start.dx, -1280) && near(start.dy, -75) && near(start.rotation, 0.18) && near(start.scale, 1.25));
        const LandingPose half = landingPose(0.5, 1280); // ease-out: 7/8 of the way in
        // An eighth of each starting offset remains: -1280 / 8 = -160, -75 / 8 = -9.375, and scale
        // 1 + 0.25 / 8.
        QVERIFY(near(half.dx, -160) && near(half.dy, -9.375) && near(half.rotation, 0.0225)
                && near(half.scale, 1.03125));
        const LandingPose end = landingPose(1, 1280);
        QVERIFY(near(end.dx, 0) && near(end.dy, 0) && near(end.rotation, 0) && near(end.scale, 1));

        QVERIFY(near(revealPose(0).opacity, 0) && near(revealPose(0).dy, 24));
        // The same cubic ease-out applies here: 24 / 8 leaves 3.
        QVERIFY(near(revealPose(0.5).opacity, 0.875) && near(revealPose(0.5).dy, 3));
        QVERIFY(near(revealPose(1).opacity, 1) && near(revealPose(1).dy, 0));
        // Out-of-range values clamp instead of overshooting.
        QVERIFY(near(revealPose(1.4).opacity, 1) && near(landingPose(-0.2, 100).dx, -100));
    }
};

// No application object is created, so tests added here can't rely on one.
QTEST_APPLESS_MAIN(TestAuthSceneTransforms)
#include "tst_auth_scene_transforms.moc"

/*
 * Computes wing, fly-through, landing and reveal poses from a phase or a timeline value, keeping
 * no state. The easing functions clamp their input, so a value outside a movement's span holds
 * that movement at its start or end.
 */
#include "features/auth/presentation/auth_scene_transforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace AuthSceneTransforms {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double easeOutCubic(double t)
{
    const double u = 1.0 - clamp01(t);
    return 1.0 - u * u * u;
}

double easeInCubic(double t)
{
    const double c = clamp01(t);
    return c * c * c;
}

std::array<WingPose, 2> wingPoses(double phase)
{
    // One phase is a full turn, so phases 0 and 1 give the same pose and a repeating beat wraps
    // without a jump.
    const double theta = 2.0 * std::numbers::pi * phase;
    WingPose far;
    far.cell = 2;
    far.angle = 0.82 * std::sin(theta + 0.18) - 0.42;
    far.fold = 0.1 * std::cos(theta + 0.18) + 0.88;
    far.anchorX = 0.70;
    far.anchorY = 0.63;
    far.scale = 1.02;

    WingPose near;
    near.cell = 1;
    near.angle = 1.05 * std::sin(theta) + 0.25;
    near.fold = 0.2 * std::cos(theta) + 0.76;
    near.anchorX = 0.79;
    near.anchorY = 0.68;
    near.scale = 0.72;
    return {far, near};
}

QPointF wingPivot(QSizeF square) { return {0.6 * square.width(), 0.46 * square.height()}; }

QTransform wingTransform(const WingPose &pose, QSizeF square)
{
    const QPointF pivot = wingPivot(square);
    // Each QTransform call acts before the ones already made: a point is first moved so that the
    // anchor is at the origin, then scaled, rotated and carried to the pivot.
    QTransform t;
    t.translate(pivot.x(), pivot.y());
    t.rotateRadians(pose.angle);
    t.scale(pose.scale, pose.fold * pose.scale);
    t.translate(-pose.anchorX * square.width(), -pose.anchorY * square.height());
    return t;
}

IntroPose introPose(double v, double availableWidth)
{
    IntroPose p;
    // Entering ends at v = 0.36 and leaving begins at 0.69; in between dx, dy and rotation are 0.
    p.enter = easeOutCubic(v / 0.36);
    p.leave = easeInCubic((v - 0.69) / 0.31);
    p.text = clamp01((v - 0.28) / 0.15);
    p.dx = availableWidth * (p.enter - 1.0 + p.leave);
    p.dy = 35.0 * (1.0 - p.enter) - 90.0 * p.leave;
    p.rotation = -0.12 * (1.0 - p.enter) - 0.16 * p.leave;
    p.wordmarkOpacity = p.text * (1.0 - p.leave);
    return p;
}

LandingPose landingPose(double v, double windowWidth)
{
    // k is the distance left: at v = 0.5 it is 0.125, so a width of 800 gives dx = -100.
    const double k = 1.0 - easeOutCubic(v);
    LandingPose p;
    p.dx = -windowWidth * k;
    p.dy = -75.0 * k;
    p.rotation = 0.18 * k;
    p.scale = 1.0 + 0.25 * k;
    return p;
}

RevealPose revealPose(double v)
{
    const double t = easeOutCubic(v);
    return {t, 24.0 * (1.0 - t)};
}

} // namespace AuthSceneTransforms

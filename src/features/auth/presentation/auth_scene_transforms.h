#pragma once

#include <QSizeF>
#include <QTransform>

#include <array>

// The mascot scenes' motion as pure functions of an animation value, so the numbers can be
// checked without running a frame.
namespace AuthSceneTransforms {

double clamp01(double v);
double easeOutCubic(double t);
double easeInCubic(double t);

// One wing of the rig: turned about the shared pivot and folded along its height.
struct WingPose {
    int cell = 0;      // sheet cell drawn for this wing
    double angle = 0;  // radians
    double fold = 1;
    double anchorX = 0; // fraction of the square
    double anchorY = 0;
    double scale = 1;
};

// The two wings at a beat phase (0..1), in drawing order: the far wing (cell 2), then cell 1.
std::array<WingPose, 2> wingPoses(double phase);
// Maps a cell drawn over the whole square onto its place for the pose.
QTransform wingTransform(const WingPose &pose, QSizeF square);
// Where the wings turn: (0.6 W, 0.46 H).
QPointF wingPivot(QSizeF square);

struct IntroPose {
    double enter = 0;
    double leave = 0;
    double text = 0;
    double dx = 0;
    double dy = 0;
    double rotation = 0; // radians, clockwise
    double wordmarkOpacity = 0;
};
// The fly-through at timeline value v (0..1) over an available width.
IntroPose introPose(double v, double availableWidth);

struct LandingPose {
    double dx = 0;
    double dy = 0;
    double rotation = 0; // radians, clockwise
    double scale = 1;
};
// The landing at value v (0..1); the bird comes in from one window width to the left.
LandingPose landingPose(double v, double windowWidth);

struct RevealPose {
    double opacity = 1;
    double dy = 0;
};
RevealPose revealPose(double v);

} // namespace AuthSceneTransforms

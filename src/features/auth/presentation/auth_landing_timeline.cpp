/*
 * Turns one run of a SceneTimeline into the bird's landing pose for QML. The timeline is made on
 * first need, and each pose property is computed on read from its current value and the window
 * width, so frameChanged tells bindings to read them again. birdReady() starts the run, while
 * reduced motion jumps it to its end, from the setter or once QML has completed the element.
 */
#include "features/auth/presentation/auth_landing_timeline.h"

#include "features/auth/presentation/auth_scene_transforms.h"
#include "features/auth/presentation/scene_timeline.h"

#include <numbers>

namespace {
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
}

AuthLandingTimeline::AuthLandingTimeline(QObject *parent) : QObject(parent) {}

AuthLandingTimeline::~AuthLandingTimeline() = default;

SceneTimeline &AuthLandingTimeline::timeline()
{
    // finished is relayed as well as runningChanged because finishing a timeline that never ran
    // emits only finished; without it, completed would change without stateChanged.
    if (!m_timeline) {
        m_timeline = std::make_unique<SceneTimeline>(kDurationMs, false);
        connect(m_timeline.get(), &SceneTimeline::valueChanged, this, &AuthLandingTimeline::frameChanged);
        connect(m_timeline.get(), &SceneTimeline::runningChanged, this, &AuthLandingTimeline::stateChanged);
        connect(m_timeline.get(), &SceneTimeline::finished, this, &AuthLandingTimeline::stateChanged);
    }
    return *m_timeline;
}

void AuthLandingTimeline::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void AuthLandingTimeline::setWindowWidth(qreal width)
{
    if (qFuzzyCompare(width, m_windowWidth))
        return;
    m_windowWidth = width;
    Q_EMIT frameChanged();
}

void AuthLandingTimeline::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    Q_EMIT reducedMotionChanged();
    if (reduced)
        timeline().finish();
}

void AuthLandingTimeline::componentComplete()
{
    if (m_reducedMotion)
        timeline().finish();
}

qreal AuthLandingTimeline::value() const { return m_timeline ? m_timeline->value() : 0.0; }
bool AuthLandingTimeline::isCompleted() const { return m_timeline && m_timeline->isCompleted(); }
qreal AuthLandingTimeline::birdX() const { return AuthSceneTransforms::landingPose(value(), m_windowWidth).dx; }
qreal AuthLandingTimeline::birdY() const { return AuthSceneTransforms::landingPose(value(), m_windowWidth).dy; }
qreal AuthLandingTimeline::birdRotation() const
{
    // landingPose() works in radians: its 0.18 at value 0 comes out as about 10.3 degrees.
    return AuthSceneTransforms::landingPose(value(), m_windowWidth).rotation * kDegreesPerRadian;
}
qreal AuthLandingTimeline::birdScale() const
{
    return AuthSceneTransforms::landingPose(value(), m_windowWidth).scale;
}

void AuthLandingTimeline::birdReady()
{
    // A call turned down for lack of a view or window leaves m_started false, so a later call can
    // still start the landing.
    if (m_started || isCompleted() || !m_view || !m_view->window())
        return;
    // Set before start(), whose runningChanged is relayed as stateChanged: bindings that react to
    // it must already read started as true.
    m_started = true;
    timeline().start();
    Q_EMIT stateChanged();
}

/*
 * Drives the sign-in intro from one clock and reports its end once through one of two paths.
 * Normally birdReady starts a timeline whose value, together with the available width, is turned
 * into a pose on each read, and the end of the run emits done. Under reduced motion done instead
 * waits for a swapped frame of the view's window. That wait can begin before the view or its
 * window exists, so it is kept as a pending flag and armed again when either arrives.
 */
#include "features/auth/presentation/auth_intro_timeline.h"

#include "features/auth/presentation/auth_scene_transforms.h"
#include "features/auth/presentation/scene_timeline.h"

#include <QQuickWindow>

#include <numbers>

namespace {
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
}

AuthIntroTimeline::AuthIntroTimeline(QObject *parent) : QObject(parent) {}

// Defined here because the unique_ptr needs the complete SceneTimeline type to delete it.
AuthIntroTimeline::~AuthIntroTimeline() = default;

void AuthIntroTimeline::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
    if (m_donePending)
        armFrameWatch();
}

void AuthIntroTimeline::setAvailableWidth(qreal width)
{
    if (qFuzzyCompare(width, m_width))
        return;
    m_width = width;
    Q_EMIT frameChanged();
}

void AuthIntroTimeline::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    Q_EMIT reducedMotionChanged();
    if (reduced && m_timeline)
        m_timeline->stop();
    // Before completion only the flag is stored; componentComplete then schedules the wait.
    if (m_complete && reduced)
        scheduleDoneAfterFrame();
}

void AuthIntroTimeline::componentComplete()
{
    m_complete = true;
    if (m_reducedMotion)
        scheduleDoneAfterFrame();
}

qreal AuthIntroTimeline::value() const { return m_timeline ? m_timeline->value() : 0.0; }
bool AuthIntroTimeline::isRunning() const { return m_timeline && m_timeline->isRunning(); }
bool AuthIntroTimeline::isCompleted() const { return m_timeline && m_timeline->isCompleted(); }
qreal AuthIntroTimeline::birdX() const { return AuthSceneTransforms::introPose(value(), m_width).dx; }
qreal AuthIntroTimeline::birdY() const { return AuthSceneTransforms::introPose(value(), m_width).dy; }
qreal AuthIntroTimeline::birdRotation() const
{
    // The pose holds radians while QML rotates in degrees, so a pose of pi/2 reads as 90.
    return AuthSceneTransforms::introPose(value(), m_width).rotation * kDegreesPerRadian;
}
qreal AuthIntroTimeline::wordmarkOpacity() const
{
    return AuthSceneTransforms::introPose(value(), m_width).wordmarkOpacity;
}

bool AuthIntroTimeline::isShown() const { return m_view && m_view->window() && m_view->isVisible(); }

void AuthIntroTimeline::birdReady()
{
    // Under reduced motion nothing moves: the intro only waits for its frame.
    if (m_reducedMotion || !isShown())
        return;
    if (!m_timeline) {
        m_timeline = std::make_unique<SceneTimeline>(kDurationMs, false);
        connect(m_timeline.get(), &SceneTimeline::valueChanged, this, &AuthIntroTimeline::frameChanged);
        connect(m_timeline.get(), &SceneTimeline::runningChanged, this, &AuthIntroTimeline::stateChanged);
        connect(m_timeline.get(), &SceneTimeline::finished, this, [this] {
            // Sent before done so that bindings on completed are refreshed before the handlers of
            // done run.
            Q_EMIT stateChanged();
            Q_EMIT done();
        });
    }
    m_timeline->start();
}

void AuthIntroTimeline::scheduleDoneAfterFrame()
{
    m_donePending = true;
    armFrameWatch();
}

void AuthIntroTimeline::armFrameWatch()
{
    // Dropping both earlier connections keeps a single watch, on the current view and window.
    disconnect(m_frameConnection);
    disconnect(m_windowConnection);
    if (!m_view)
        return;
    if (QQuickWindow *window = m_view->window()) {
        // frameSwapped can come from the render thread; queuing runs frameShown on this object's
        // thread.
        m_frameConnection = connect(window, &QQuickWindow::frameSwapped, this, &AuthIntroTimeline::frameShown,
                                    Qt::QueuedConnection);
        // An idle window draws nothing, so a frame is requested to make the signal come.
        window->update();
    } else {
        // Not on screen yet: its first frame comes once it is placed in a window.
        m_windowConnection = connect(m_view, &QQuickItem::windowChanged, this, &AuthIntroTimeline::armFrameWatch);
    }
}

void AuthIntroTimeline::frameShown()
{
    disconnect(m_frameConnection);
    if (!m_donePending)
        return;
    // Cleared before the visibility check, so a hidden view ends the wait without done.
    m_donePending = false;
    if (isShown())
        Q_EMIT done();
}

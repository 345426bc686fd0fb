/*
 * Plays the fade and rise of the content by itself as soon as QML completes the element. Opacity
 * and offset are computed on read from the timeline's value, or fixed at 1 and 0 under reduced
 * motion.
 */
#include "features/auth/presentation/auth_reveal_timeline.h"

#include "features/auth/presentation/auth_scene_transforms.h"
#include "features/auth/presentation/scene_timeline.h"

AuthRevealTimeline::AuthRevealTimeline(QObject *parent) : QObject(parent) {}

AuthRevealTimeline::~AuthRevealTimeline() = default;

void AuthRevealTimeline::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    Q_EMIT reducedMotionChanged();
    // Before componentComplete() there is no timeline to finish; that method reads the flag
    // itself.
    if (reduced && m_timeline)
        m_timeline->finish();
    // Opacity and offset depend on the flag directly, so they can change without a new timeline
    // value.
    Q_EMIT frameChanged();
}

void AuthRevealTimeline::componentComplete()
{
    m_timeline = std::make_unique<SceneTimeline>(kDurationMs, false);
    connect(m_timeline.get(), &SceneTimeline::valueChanged, this, &AuthRevealTimeline::frameChanged);
    if (m_reducedMotion)
        m_timeline->finish();
    else
        m_timeline->start();
}

qreal AuthRevealTimeline::value() const { return m_timeline ? m_timeline->value() : 0.0; }

qreal AuthRevealTimeline::opacity() const
{
    return m_reducedMotion ? 1.0 : AuthSceneTransforms::revealPose(value()).opacity;
}

qreal AuthRevealTimeline::offsetY() const
{
    return m_reducedMotion ? 0.0 : AuthSceneTransforms::revealPose(value()).dy;
}

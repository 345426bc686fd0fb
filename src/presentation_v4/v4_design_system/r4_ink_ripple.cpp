/*
 * Draws one disc whose radius and strength are driven by two animations. Both write through
 * show(), which stores the pair, signals the change and asks for a repaint. press() stops both
 * animations and starts a new spread, and release() starts the fade. The two may overlap, so each
 * passes on the other's current value unchanged.
 */
#include "presentation_v4/v4_design_system/r4_ink_ripple.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kGrowMs = 300;
constexpr int kFadeMs = 220;
} // namespace

R4InkRipple::R4InkRipple(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setFillColor(Qt::transparent);
    m_grow.setDuration(kGrowMs);
    m_grow.setEasingCurve(QEasingCurve::OutCubic);
    // The animation runs from 0 to 1 and is scaled on each tick, so a resize during the spread
    // changes the radius it heads for.
    connect(&m_grow, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { show(value.toReal() * fullSpread(m_centre), m_strength); });
    m_fade.setDuration(kFadeMs);
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { show(m_spread, value.toReal()); });
}

void R4InkRipple::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void R4InkRipple::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void R4InkRipple::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    Q_EMIT reducedMotionChanged();
}

qreal R4InkRipple::fullSpread(QPointF from) const
{
    // Distance to the farthest corner: in a 100 by 40 item pressed at (20, 10), dx is 80 and dy is
    // 30, which gives about 85.4.
    const qreal dx = std::max(from.x(), width() - from.x());
    const qreal dy = std::max(from.y(), height() - from.y());
    return std::hypot(dx, dy);
}

void R4InkRipple::show(qreal spread, qreal strength)
{
    m_spread = spread;
    m_strength = strength;
    Q_EMIT shownChanged();
    update();
}

void R4InkRipple::press(QPointF at)
{
    m_pressed = true;
    m_fade.stop();
    m_grow.stop();
    m_centre = at;
    if (m_reducedMotion) {
        show(fullSpread(at), 1);
        return;
    }
    show(0, 1);
    m_grow.setStartValue(0.0);
    m_grow.setEndValue(1.0);
    m_grow.start();
}

void R4InkRipple::release()
{
    // A release without a press is ignored, so a repeated one cannot restart the fade at full
    // strength.
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_reducedMotion) {
        m_grow.stop();
        show(m_spread, 0);
        return;
    }
    // The disc keeps spreading while it fades.
    m_fade.start();
}

void R4InkRipple::paint(QPainter *p)
{
    if (m_strength <= 0 || m_spread <= 0 || !m_color.isValid())
        return;
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width(), height()), m_cornerRadius, m_cornerRadius);
    p->setClipPath(shape);
    QColor ink = m_color;
    // Strength scales the colour's own alpha: 0.2 at half strength paints at 0.1.
    ink.setAlphaF(m_color.alphaF() * m_strength);
    p->setPen(Qt::NoPen);
    p->setBrush(ink);
    p->drawEllipse(m_centre, m_spread, m_spread);
}

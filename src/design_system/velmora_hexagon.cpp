/*
 * Paints an eight-sided badge frame in a tint colour and fits its child items into the middle. A
 * colour change asks for a repaint, while a new geometry or a new child asks for a polish, in
 * which updatePolish() places the children before the next frame. The drawing itself is static and
 * depends only on its arguments, so it also works with a painter outside the item.
 */
#include "design_system/velmora_hexagon.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

QColor at(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

VelmoraHexagon::VelmoraHexagon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void VelmoraHexagon::setFrameSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    setSize(QSizeF(size, size));
    Q_EMIT frameSizeChanged();
}

void VelmoraHexagon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

QPainterPath VelmoraHexagon::octagon(const QSizeF &box, qreal inset)
{
    const QPointF centre(box.width() / 2, box.height() / 2);
    // A 64 by 64 box with inset 2 gives radius 30 around (32, 32), so the first vertex lies at
    // (32, 2).
    const qreal radius = std::min(box.width(), box.height()) / 2 - inset;
    QPainterPath path;
    for (int k = 0; k < 8; ++k) {
        // Since y grows downwards, -90 degrees is the top and the vertices follow clockwise: k = 2
        // is the right one, k = 4 the bottom.
        const qreal angle = (k * 45.0 - 90.0) * std::numbers::pi / 180.0;
        const QPointF vertex = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (k == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

void VelmoraHexagon::paintFrame(QPainter *p, const QSizeF &box, const QColor &tint)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPainterPath outer = octagon(box, 2);

    // The shadow: a few widening soft strokes under the opaque shape, offset downwards.
    p->save();
    p->translate(0, 2.5);
    p->setBrush(Qt::NoBrush);
    // Widths run 10, 7.5, 5, 2.5 at alpha 0.0875 each. Near the outline all four overlap to about
    // 0.31, and the shadow fades outwards as fewer strokes reach.
    for (int i = 4; i >= 1; --i) {
        QPen pen(at(tint, 0.35 * 0.25), i * 2.5);
        pen.setJoinStyle(Qt::RoundJoin);
        p->setPen(pen);
        p->drawPath(outer);
    }
    p->restore();

    const QRectF area(QPointF(0, 0), box);
    QLinearGradient fill(area.topLeft(), area.bottomRight());
    fill.setColorAt(0, at(tint, 0.15));
    fill.setColorAt(0.5, QColor(0xFF080E20));
    fill.setColorAt(1, at(tint, 0.08));
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0xFF080E20)); // the shape is opaque: no shadow shows through the tint
    p->drawPath(outer);
    p->setBrush(fill);
    p->drawPath(outer);

    QLinearGradient rim(area.topLeft(), area.bottomRight());
    rim.setColorAt(0, QColor(0xFFE3F3FF));
    rim.setColorAt(1.0 / 3, QColor(0xFF48627C));
    rim.setColorAt(2.0 / 3, QColor(0xFFB8D7EF));
    rim.setColorAt(1, QColor(0xFF33465B));
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(QBrush(rim), 1.5));
    p->drawPath(outer);

    p->setPen(QPen(at(tint, 0.70), 0.8));
    p->drawPath(octagon(box, 5));
    p->restore();
}

void VelmoraHexagon::paint(QPainter *painter)
{
    paintFrame(painter, size(), m_color);
}

void VelmoraHexagon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    polish();
}

void VelmoraHexagon::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    // A child added later leaves the frame's geometry as it was, so it needs its own request to be
    // placed.
    if (change == ItemChildAddedChange)
        polish();
}

void VelmoraHexagon::updatePolish()
{
    const qreal edge = std::min(width(), height());
    const qreal inset = edge * 0.18;
    // For a 100 by 60 item the edge is 60 and the inset 10.8, so the children get a 38.4 square at
    // (30.8, 10.8).
    const QRectF inner((width() - edge) / 2 + inset, (height() - edge) / 2 + inset, edge - 2 * inset, edge - 2 * inset);
    // Every child gets the same rectangle, so several lie on top of each other and a size they set
    // themselves is overwritten.
    for (QQuickItem *child : childItems())
        child->setPosition(inner.topLeft()), child->setSize(inner.size());
}

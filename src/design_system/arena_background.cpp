#include "design_system/arena_background.h"

#include "design_system/arena_theme.h"
#include "design_system/arena_window_media.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// A filled disc of radius r blurred with a Gaussian of sigma s, as a radial gradient.
QRadialGradient blurredDisc(QPointF centre, qreal r, qreal s, const QColor &colour)
{
    const qreal reach = r + 3 * s;
    QRadialGradient gradient(centre, reach);
    const qreal k = 1.0 / (s * std::sqrt(2.0));
    constexpr int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const qreal d = reach * i / steps;
        const qreal coverage = 0.5 * (std::erf((r - d) * k) + std::erf((r + d) * k));
        gradient.setColorAt(qreal(i) / steps, withAlpha(colour, colour.alphaF() * std::clamp(coverage, 0.0, 1.0)));
    }
    return gradient;
}

void paintBundle(QPainter *p, const QColor &c)
{
    for (int k = 0; k < 5; ++k) {
        const qreal x = 12 + 12 * k;
        const qreal y = 38 + 16 * k;
        const QPointF points[] = {{x, -2}, {x, y}, {x + 15, y + 15}, {x + 15, y + 66}, {x - 12, y + 93}, {x - 12, y + 143}};
        QPen pen(withAlpha(c, k == 3 ? 0.40 : 0.17), 0.65);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawPolyline(points, 6);

        const QPointF end = points[5];
        p->setPen(Qt::NoPen);
        p->setBrush(blurredDisc(end, 4, 3, withAlpha(c, 0.12)));
        p->drawEllipse(end, 13, 13);
        p->setBrush(withAlpha(c, 0.65));
        p->drawEllipse(end, 1.25, 1.25);
    }
}

} // namespace

ArenaBackground::ArenaBackground(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setOpaquePainting(true);
    connect(ArenaWindowMedia::instance(), &ArenaWindowMedia::changed, this, &ArenaBackground::follow);
    m_highContrast = ArenaWindowMedia::instance()->highContrast();
}

void ArenaBackground::follow()
{
    const bool high = ArenaWindowMedia::instance()->highContrast();
    if (high == m_highContrast)
        return;
    m_highContrast = high;
    Q_EMIT highContrastChanged();
    update();
}

void ArenaBackground::paint(QPainter *painter)
{
    paintBackdrop(painter, size(), m_highContrast);
}

void ArenaBackground::paintBackdrop(QPainter *p, const QSizeF &size, bool highContrast)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF area(0, 0, w, h);
    p->save();
    p->setClipRect(area);
    p->setRenderHint(QPainter::Antialiasing);
    if (highContrast) {
        p->fillRect(area, ArenaTheme::flatBackdrop());
        p->restore();
        return;
    }

    QLinearGradient base(area.topLeft(), area.bottomRight());
    base.setColorAt(0, QColor(0xFF02091B));
    base.setColorAt(0.5, QColor(0xFF041126));
    base.setColorAt(1, QColor(0xFF05091A));
    p->fillRect(area, base);

    QRadialGradient glow(QPointF(w * 0.4, h * 0.575), 0.9 * std::min(w, h));
    glow.setColorAt(0, QColor::fromRgba(0x100079DE));
    glow.setColorAt(1, QColor::fromRgba(0x000079DE));
    p->fillRect(area, glow);

    p->setPen(QPen(QColor::fromRgba(0x050C75B7), 0.5));
    for (qreal x = 14; x < w; x += 24)
        p->drawLine(QPointF(x, 0), QPointF(x, h));
    for (qreal y = 8; y < h; y += 24)
        p->drawLine(QPointF(0, y), QPointF(w, y));

    p->setPen(Qt::NoPen);
    for (int i = 0; i < 44; ++i) {
        const QPointF centre(((137 * i + 19) % 997) / 997.0 * w, ((223 * i + 61) % 991) / 991.0 * h);
        const bool large = i % 7 == 0;
        p->setBrush(QColor::fromRgba(large ? 0x503A94EB : 0x223A94EB));
        const qreal r = large ? 1 : 0.55;
        p->drawEllipse(centre, r, r);
    }

    paintBundle(p, QColor(0xFF008FEA));
    p->translate(w, h);
    p->scale(-1, -1);
    paintBundle(p, QColor(0xFF7951D5));
    p->restore();
}

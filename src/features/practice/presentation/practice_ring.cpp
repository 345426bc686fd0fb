/*
 * Paints the countdown ring: a faint full track, then a blurred copy of the gradient arc as its
 * glow, then the sharp arc on top. The setters keep the values, skip unchanged ones and ask for a
 * repaint; paint works out all geometry afresh from the item's size, padding and progress. The
 * glow is drawn into an image of its own, because the blur works on raw pixels.
 */
#include "features/practice/presentation/practice_ring.h"

#include <QConicalGradient>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The arc's centre line lies 5 inside the box. In a box of side 100 its radius is 45, and the pen
// of width 4 covers radii 43 to 47, short of the box edge at 50.
constexpr qreal arcInset = 5;
constexpr qreal trackWidth = 2;
constexpr qreal arcWidth = 4;
constexpr qreal glowSigma = 5;

// The stops as a clockwise sweep from three o'clock; QConicalGradient runs the other way.
QConicalGradient sweep(QPointF centre, bool urgent)
{
    QConicalGradient gradient(centre, 0);
    // A clockwise stop at 0.25 is stored at 0.75, three quarters counter-clockwise from three
    // o'clock, which is six o'clock. The first and last colours are equal, so the sweep closes
    // without a seam.
    const auto stop = [&gradient](qreal clockwise, QRgb colour) { gradient.setColorAt(1 - clockwise, QColor::fromRgb(colour)); };
    if (urgent) {
        stop(0, 0xFFFF4F9A);
        stop(0.5, 0xFFFF8A3D);
        stop(1, 0xFFFF4F9A);
    } else {
        stop(0, 0xFF22E1FF);
        stop(0.25, 0xFF9B6BFF);
        stop(0.5, 0xFFFF4F9A);
        stop(0.75, 0xFFFFB547);
        stop(1, 0xFF22E1FF);
    }
    return gradient;
}

// A separable Gaussian blur of a premultiplied image, in place.
void blur(QImage &image, qreal sigma)
{
    // Three sigmas hold nearly all of the curve's weight: sigma 5 gives radius 15 and a kernel of
    // 31 entries. Sigma must be above zero, as it is a divisor below.
    const int radius = int(std::ceil(3 * sigma));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = std::exp(-float(i * i) / float(2 * sigma * sigma));
    // With weights that sum to 1, the blur spreads the glow without changing its overall strength
    // away from the edges.
    for (float &k : kernel)
        k /= sum;

    const int w = image.width();
    const int h = image.height();
    // Results are gathered here, four floats a pixel, before they are written back; otherwise
    // blurred pixels would feed into their neighbours. The longer side is used so that one buffer
    // serves both passes.
    std::vector<float> line(4 * std::max(w, h));
    const auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            const auto at = [&](int i) -> QRgb & {
                return reinterpret_cast<QRgb *>(image.scanLine(horizontal ? l : i))[horizontal ? i : l];
            };
            for (int i = 0; i < length; ++i) {
                float a = 0, r = 0, g = 0, b = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int j = i + k;
                    // Neighbours outside the image count as transparent, so the glow fades towards
                    // the image edge.
                    if (j < 0 || j >= length)
                        continue;
                    const QRgb p = at(j);
                    const float weight = kernel[k + radius];
                    a += weight * qAlpha(p);
                    r += weight * qRed(p);
                    g += weight * qGreen(p);
                    b += weight * qBlue(p);
                }
                line[4 * i] = a;
                line[4 * i + 1] = r;
                line[4 * i + 2] = g;
                line[4 * i + 3] = b;
            }
            for (int i = 0; i < length; ++i)
                at(i) = qRgba(int(line[4 * i + 1] + 0.5f), int(line[4 * i + 2] + 0.5f), int(line[4 * i + 3] + 0.5f),
                              int(line[4 * i] + 0.5f));
        }
    };
    // Rows and then columns give the same result as a square kernel, at 62 reads a pixel instead
    // of 961 for radius 15.
    pass(true);
    pass(false);
}

} // namespace

PracticeRing::PracticeRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PracticeRing::setProgress(qreal progress)
{
    // paint relies on this range: the arc's span stays within one full turn.
    progress = qBound(0.0, progress, 1.0);
    if (qFuzzyCompare(m_progress, progress))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
    update();
}

void PracticeRing::setUrgent(bool urgent)
{
    if (m_urgent == urgent)
        return;
    m_urgent = urgent;
    Q_EMIT urgentChanged();
    update();
}

void PracticeRing::setPadding(qreal padding)
{
    if (qFuzzyCompare(m_padding, padding))
        return;
    m_padding = padding;
    Q_EMIT paddingChanged();
    update();
}

void PracticeRing::paint(QPainter *painter)
{
    const QRectF full(0, 0, width(), height());
    const qreal side = std::min(full.width(), full.height()) - 2 * m_padding;
    // Without this check the arc's rectangle would have no size or a negative one, for example
    // with a padding of more than half the item.
    if (side <= 2 * arcInset)
        return;
    const QRectF box(full.center().x() - side / 2, full.center().y() - side / 2, side, side);
    const QRectF arc = box.adjusted(arcInset, arcInset, -arcInset, -arcInset);
    painter->setRenderHint(QPainter::Antialiasing);

    painter->setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.12), trackWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(box.center(), arc.width() / 2, arc.width() / 2);

    if (m_progress <= 0)
        return;
    // From twelve o'clock clockwise: Qt counts angles counter-clockwise in sixteenths of a degree.
    const int start = 90 * 16;
    // The minus sign makes the arc run clockwise: progress 0.25 gives -1440, a quarter turn ending
    // at three o'clock.
    const int span = -int(std::lround(m_progress * 360 * 16));
    const QPen arcPen(QBrush(sweep(box.center(), m_urgent)), arcWidth, Qt::SolidLine, Qt::RoundCap);

    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    // The image has physical pixels but is painted in item coordinates: an item of 100 by 100 at
    // ratio 2 gets 200 by 200 pixels. It covers the whole item, so the glow can reach into the
    // padding.
    QImage glow((full.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    glow.setDevicePixelRatio(dpr);
    glow.fill(Qt::transparent);
    {
        // The block ends this painter before blur changes the image's pixels directly.
        QPainter layer(&glow);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setPen(arcPen);
        layer.drawArc(arc, start, span);
    }
    // blur counts physical pixels, so sigma is scaled to keep the glow equally wide on every
    // display.
    blur(glow, glowSigma * dpr);
    painter->drawImage(full.topLeft(), glow);

    painter->setPen(arcPen);
    painter->drawArc(arc, start, span);
}

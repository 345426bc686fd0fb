/*
 * Paints the backdrop with QPainter into an image and shows it as one textured scene graph node.
 * updatePaintNode() asks backdrop() for a picture only when the node has no texture or when the
 * pixel size or contrast flag differs from what was last painted. backdrop() takes the picture
 * that preload() started on a pool thread if it fits, and otherwise paints one itself; a slot
 * guarded by a mutex passes it between the threads. The contrast flag follows ArenaWindowMedia.
 */
#include "design_system/arena_background.h"

#include "design_system/arena_theme.h"
#include "design_system/arena_window_media.h"

#include <QImage>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QThreadPool>
#include <QtMath>

#include <cmath>
#include <future>
#include <optional>

namespace {

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// A filled disc of radius r blurred with a Gaussian of sigma s, as a radial gradient.
QRadialGradient blurredDisc(QPointF centre, qreal r, qreal s, const QColor &colour)
{
    // Three sigmas beyond the rim the coverage is down to about 0.1 %, so the gradient can end
    // there without a visible edge.
    const qreal reach = r + 3 * s;
    QRadialGradient gradient(centre, reach);
    const qreal k = 1.0 / (s * std::sqrt(2.0));
    constexpr int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const qreal d = reach * i / steps;
        // The profile of a blurred strip from -r to r, applied along the radius. With r = 4 and s
        // = 3 the centre gets erf(0.943), about 0.82, so a small disc is dimmed even in its
        // middle.
        const qreal coverage = 0.5 * (std::erf((r - d) * k) + std::erf((r + d) * k));
        gradient.setColorAt(qreal(i) / steps, withAlpha(colour, colour.alphaF() * std::clamp(coverage, 0.0, 1.0)));
    }
    return gradient;
}

// Draws five traces from the top left corner in fixed units, so the bundle does not grow with the
// area.
void paintBundle(QPainter *p, const QColor &c)
{
    for (int k = 0; k < 5; ++k) {
        const qreal x = 12 + 12 * k;
        const qreal y = 38 + 16 * k;
        // Starts above the top edge, so the clip hides the line's end. For k = 0 the trace runs
        // from (12, -2) to (12, 38), (27, 53), (27, 104), (0, 131) and (0, 181).
        const QPointF points[] = {{x, -2}, {x, y}, {x + 15, y + 15}, {x + 15, y + 66}, {x - 12, y + 93}, {x - 12, y + 143}};
        QPen pen(withAlpha(c, k == 3 ? 0.40 : 0.17), 0.65);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawPolyline(points, 6);

        const QPointF end = points[5];
        p->setPen(Qt::NoPen);
        // The gradient reaches 4 + 3 * 3 = 13 units, which is the radius of the ellipse below; a
        // smaller ellipse would cut the halo off.
        p->setBrush(blurredDisc(end, 4, 3, withAlpha(c, 0.12)));
        p->drawEllipse(end, 13, 13);
        p->setBrush(withAlpha(c, 0.65));
        p->drawEllipse(end, 1.25, 1.25);
    }
}

} // namespace

ArenaBackground::ArenaBackground(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
    connect(ArenaWindowMedia::instance(), &ArenaWindowMedia::changed, this, &ArenaBackground::follow);
    m_highContrast = ArenaWindowMedia::instance()->highContrast();
}

void ArenaBackground::follow()
{
    const bool high = ArenaWindowMedia::instance()->highContrast();
    // A change signal that leaves the contrast as it was must not cause a repaint.
    if (high == m_highContrast)
        return;
    m_highContrast = high;
    Q_EMIT highContrastChanged();
    update();
}

namespace {

// Rounds up, so the image covers a fractional size completely: 100.5 units at a ratio of 1.5 are
// 150.75 and give 151 pixels.
QSize pixelSize(const QSizeF &size, qreal devicePixelRatio)
{
    return QSize(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio));
}

// A picture in the making and what it is painted for; the future becomes ready when the worker is
// done.
struct Preload {
    QSize pixels;
    qreal devicePixelRatio = 1;
    std::shared_future<QImage> image;
};

struct Preloads {
    QMutex mutex;
    std::optional<Preload> pending;
};

Preloads &preloads()
{
    static Preloads instance;
    return instance;
}

// Opaque pixels: the texture made of them needs no blending, and nothing converts them.
QImage paintedBackdrop(const QSizeF &size, qreal devicePixelRatio, bool highContrast)
{
    QImage image(pixelSize(size, devicePixelRatio), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    ArenaBackground::paintBackdrop(&painter, size, highContrast);
    return image;
}

} // namespace

void ArenaBackground::preload(const QSizeF &size, qreal devicePixelRatio)
{
    // Shared because the task is stored as a copyable function object, while a promise can only be
    // moved.
    auto promise = std::make_shared<std::promise<QImage>>();
    {
        Preloads &p = preloads();
        const QMutexLocker lock(&p.mutex);
        // The slot is filled before the worker starts, so backdrop() can find the picture and wait
        // for it. A second preload replaces a pending one, whose picture is then painted for
        // nothing.
        p.pending = Preload{pixelSize(size, devicePixelRatio), devicePixelRatio, promise->get_future().share()};
    }
    QThreadPool::globalInstance()->start(
        [promise, size, devicePixelRatio] { promise->set_value(paintedBackdrop(size, devicePixelRatio, false)); });
}

QImage ArenaBackground::backdrop(const QSizeF &size, qreal devicePixelRatio, bool highContrast)
{
    // Only the first backdrop may take the preloaded one; a picture of another size is dropped.
    std::optional<Preload> preloaded;
    {
        Preloads &p = preloads();
        const QMutexLocker lock(&p.mutex);
        // Swapping with an empty optional clears the slot. The wait for the picture comes later,
        // when the lock has been released.
        preloaded.swap(p.pending);
    }
    // The preloaded picture is always the normal variant. The ratio is compared as well as the
    // pixels: 800 units at ratio 1 and 400 units at ratio 2 are both 800 pixels, but the grid and
    // dots differ in scale.
    if (preloaded && !highContrast && preloaded->pixels == pixelSize(size, devicePixelRatio)
        && preloaded->devicePixelRatio == devicePixelRatio)
        return preloaded->image.get();
    return paintedBackdrop(size, devicePixelRatio, highContrast);
}

// With a threaded render loop this runs on the render thread while the GUI thread is blocked,
// which is why it may read and write the item's members.
QSGNode *ArenaBackground::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels = pixelSize(size(), ratio);
    // An area without pixels has no picture: the node goes, and null tells the scene graph that
    // nothing is left to draw.
    if (pixels.isEmpty()) {
        delete node;
        m_paintedPixels = {};
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node then deletes its textures; otherwise each change of size would leave the
        // previous one allocated.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    // The remembered values belong to the item and can outlast the node. A newly created node may
    // find them matching and still have no texture, hence the first test.
    if (!node->texture() || pixels != m_paintedPixels || m_highContrast != m_paintedHighContrast) {
        // Opaque: the renderer draws nothing beneath it.
        node->setTexture(window()->createTextureFromImage(backdrop(size(), ratio, m_highContrast)));
        m_paintedPixels = pixels;
        m_paintedHighContrast = m_highContrast;
    }
    // Set on every pass, because the size can change by a fraction of a pixel without needing a
    // new texture.
    node->setRect(boundingRect());
    return node;
}

void ArenaBackground::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ArenaBackground::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A new ratio changes the pixel size while the geometry stays the same, so geometryChange()
    // would not notice it.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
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
    // Both stops share one colour and differ only in alpha, 16 of 255 down to 0, so the glow fades
    // out without an edge.
    glow.setColorAt(0, QColor::fromRgba(0x100079DE));
    glow.setColorAt(1, QColor::fromRgba(0x000079DE));
    p->fillRect(area, glow);

    // Lines half a pixel wide, filled as thin rectangles: the same coverage as stroking them, at a
    // fraction of the cost.
    const QColor gridColour = QColor::fromRgba(0x050C75B7);
    for (qreal x = 14; x < w; x += 24)
        p->fillRect(QRectF(x - 0.25, 0, 0.5, h), gridColour);
    for (qreal y = 8; y < h; y += 24)
        p->fillRect(QRectF(0, y - 0.25, w, 0.5), gridColour);

    p->setPen(Qt::NoPen);
    for (int i = 0; i < 44; ++i) {
        // Multiples taken modulo a prime scatter the dots without a random generator, so a given
        // size always yields the same picture. For i = 1 the remainders are 156 and 284, which
        // puts the dot at 0.156 of the width and 0.287 of the height.
        const QPointF centre(((137 * i + 19) % 997) / 997.0 * w, ((223 * i + 61) % 991) / 991.0 * h);
        const bool large = i % 7 == 0;
        p->setBrush(QColor::fromRgba(large ? 0x503A94EB : 0x223A94EB));
        const qreal r = large ? 1 : 0.55;
        p->drawEllipse(centre, r, r);
    }

    paintBundle(p, QColor(0xFF008FEA));
    // Moves the origin to the bottom right corner and reverses both axes, so the point (12, 38) of
    // the bundle lands at (w - 12, h - 38). The translation has to come before the scale, which
    // would otherwise reverse it.
    p->translate(w, h);
    p->scale(-1, -1);
    paintBundle(p, QColor(0xFF7951D5));
    p->restore();
}

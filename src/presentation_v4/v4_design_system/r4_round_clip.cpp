/*
 * Redraws a source item's texture as a rounded shape made of image nodes. Setters and size changes
 * mark the shape dirty and request an update. updatePaintNode then compares the current state with
 * what the ClipRoot was built for, and either keeps that subtree or builds a new one. The straight
 * middle is a single node, while the rounded bands take their spans from rows().
 */
#include "presentation_v4/v4_design_system/r4_round_clip.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTextureProvider>

#include <cmath>

namespace {

// Keeps a layer's texture current: image nodes do not update a dynamic texture themselves.
class ClipRoot : public QSGNode {
public:
    // The renderer calls preprocess() only on nodes that carry this flag; without it a live layer
    // would stop refreshing.
    ClipRoot() { setFlag(UsePreprocess); }
    void preprocess() override
    {
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(texture.data()))
            dynamic->updateTexture();
    }
    // Becomes null when the texture is deleted, so preprocess() skips it and the comparison in
    // updatePaintNode does not match a stale address.
    QPointer<QSGTexture> texture;
    QSizeF size;
    qreal radius = -1;
};

} // namespace

R4RoundClip::R4RoundClip(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void R4RoundClip::setSource(QQuickItem *source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_shapeDirty = true;
    Q_EMIT sourceChanged();
    update();
}

void R4RoundClip::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    m_shapeDirty = true;
    Q_EMIT radiusChanged();
    update();
}

void R4RoundClip::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_shapeDirty = true;
        update();
    }
}

// Example for a 10 by 10 box with radius 4: rows 0 to 3 and 6 to 9 are returned. In row 0 the
// centre is 0.5, dy is 3.5 and dx about 1.94, so the edge lies at 2.06. That gives x0 = 3, x1 = 7
// and an edge coverage of about 0.94.
QList<R4RoundClip::Row> R4RoundClip::rows(qreal width, qreal height, qreal radius)
{
    QList<Row> out;
    const qreal r = std::clamp(radius, 0.0, std::min(width, height) / 2);
    const int band = int(std::ceil(r));
    const int h = int(std::ceil(height));
    for (int y = 0; y < h; ++y) {
        const bool top = y < band;
        const bool bottom = y >= h - band;
        if (!top && !bottom)
            continue;
        // The row's centre, measured from the corner circles' centre line.
        const qreal centre = y + 0.5;
        const qreal dy = top ? r - centre : centre - (height - r);
        // A fractional radius can put a row's centre past the circle's centre line, where the full
        // width applies. A fractional height can put the last row's centre outside the box: at
        // height 10.2, row 10 gives dy = r + 0.3, and the max keeps the root's argument from going
        // negative.
        const qreal dx = dy <= 0 ? r : std::sqrt(std::max(0.0, r * r - dy * dy));
        const qreal edge = r - dx; // the shape starts this far in
        Row row;
        row.y = y;
        row.x0 = std::ceil(edge);
        row.x1 = width - std::ceil(edge);
        row.edgeCoverage = row.x0 - edge;
        out.append(row);
    }
    return out;
}

QSGNode *R4RoundClip::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    // Queued, so that the flag and update() are handled in this item's thread even when the
    // provider signals from the render thread.
    if (provider && !m_textureConnection)
        m_textureConnection = connect(provider, &QSGTextureProvider::textureChanged, this,
                                      [this] { m_shapeDirty = true; update(); }, Qt::QueuedConnection);
    // Also guards the divisions by width and height below.
    if (!texture || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *kept = static_cast<ClipRoot *>(old);
    if (kept && !m_shapeDirty && kept->texture == texture && kept->size == size() && kept->radius == m_radius) {
        // The nodes are unchanged but the texture's content may not be, so the renderer has to be
        // told to draw them again.
        kept->markDirty(QSGNode::DirtyMaterial);
        return kept;
    }
    // A new shape is a new subtree: the software renderer takes a new node's place in the scene
    // from its parent only when that parent is a node it tracks.
    delete old;
    m_shapeDirty = false;
    auto *root = new ClipRoot;
    root->texture = texture;
    root->size = size();
    root->radius = m_radius;

    const QSizeF texSize = texture->textureSize();
    // Source rectangles are in texture pixels: a texture 200 pixels wide on an item 100 wide gives
    // a factor of 2.
    const qreal sx = texSize.width() / width();
    const qreal sy = texSize.height() / height();
    QQuickWindow *win = window();
    const auto addSpan = [&](QSGNode *parent, const QRectF &rect) {
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        QSGImageNode *node = win->createImageNode();
        node->setTexture(texture);
        // The texture belongs to the provider; deleting this subtree must leave it alive.
        node->setOwnsTexture(false);
        node->setFiltering(QSGTexture::Linear);
        node->setRect(rect);
        node->setSourceRect(QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy));
        parent->appendChildNode(node);
    };

    const qreal r = std::clamp(m_radius, 0.0, std::min(width(), height()) / 2);
    const int band = int(std::ceil(r));
    // For a full circle this height is zero or negative, and addSpan drops it.
    addSpan(root, QRectF(0, band, width(), std::ceil(height()) - 2 * band));
    for (const Row &row : rows(width(), height(), m_radius)) {
        addSpan(root, QRectF(row.x0, row.y, row.x1 - row.x0, 1));
        if (row.edgeCoverage > 0.02 && row.x0 >= 1) {
            // Image nodes have no opacity of their own, so the two mirrored edge pixels share this
            // parent.
            auto *opacity = new QSGOpacityNode;
            opacity->setOpacity(row.edgeCoverage);
            addSpan(opacity, QRectF(row.x0 - 1, row.y, 1, 1));
            addSpan(opacity, QRectF(row.x1, row.y, 1, 1));
            root->appendChildNode(opacity);
        }
    }
    return root;
}

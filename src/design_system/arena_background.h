#pragma once

#include <QQuickItem>
#include <qqmlregistration.h>

class QPainter;

// The backdrop behind every page: a dark gradient with a soft glow, a faint grid, a scatter of
// dots and two bundles of circuit traces in opposite corners; a flat colour in high contrast.
// Children are drawn over it. The picture depends only on the size and the high-contrast flag of
// the window data, so it is painted once per size into an opaque texture.
class ArenaBackground : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY highContrastChanged)
public:
    explicit ArenaBackground(QQuickItem *parent = nullptr);

    bool highContrast() const { return m_highContrast; }

    // The whole picture for an area of the given size.
    static void paintBackdrop(QPainter *painter, const QSizeF &size, bool highContrast);
    // The picture for an area of that many device-independent pixels, at that pixel ratio.
    static QImage backdrop(const QSizeF &size, qreal devicePixelRatio, bool highContrast);
    // Starts painting the picture for the first page on a worker thread; the first backdrop of that
    // size and ratio takes it (waiting for it if need be) instead of painting it then.
    static void preload(const QSizeF &size, qreal devicePixelRatio);

Q_SIGNALS:
    void highContrastChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void follow();
    bool m_highContrast = false;
    // What the texture of the node shows.
    QSize m_paintedPixels;
    bool m_paintedHighContrast = false;
};

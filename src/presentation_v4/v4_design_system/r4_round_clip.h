#pragma once

#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

// Shows a texture-providing item (a ShaderEffectSource or an item with a layer) clipped to a
// rounded rectangle; a radius of half the shorter side gives a circle. Drawn from plain image
// nodes, a row of pixels at a time in the rounded bands with the edge pixels at their covered
// share, so the clip is the same under the software renderer and the hardware one, where a
// mask would need a shader.
class R4RoundClip : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit R4RoundClip(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    // The spans of one pixel row of a w by h box with corners of radius r: fully covered from
    // x0 to x1, and the one pixel on either side of it covered by edgeCoverage.
    struct Row {
        int y = 0;
        qreal x0 = 0, x1 = 0;
        qreal edgeCoverage = 0;
    };
    static QList<Row> rows(qreal width, qreal height, qreal radius);

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<QQuickItem> m_source;
    QMetaObject::Connection m_textureConnection;
    qreal m_radius = 0;
    bool m_shapeDirty = true;
};

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// The badge frame: a regular octagon (one vertex at the top) with a shadow, a tinted fill, a
// metallic rim and an inner outline. Its children are placed in the centre, inset by 18 % of the
// size on every side.
class VelmoraHexagon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ frameSize WRITE setFrameSize NOTIFY frameSizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit VelmoraHexagon(QQuickItem *parent = nullptr);

    qreal frameSize() const { return m_size; }
    void setFrameSize(qreal size);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

    // The octagon in a box of the given size, its radius half the shorter side minus the inset.
    static QPainterPath octagon(const QSizeF &box, qreal inset);
    static void paintFrame(QPainter *painter, const QSizeF &box, const QColor &tint);

Q_SIGNALS:
    void frameSizeChanged();
    void colorChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;

private:
    qreal m_size = 0;
    QColor m_color = QColor(0xFF9BF5D0);
};

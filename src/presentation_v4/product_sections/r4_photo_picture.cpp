/*
 * Stores an in-memory picture and paints it clipped to the ellipse that fills the item.
 */
#include "presentation_v4/product_sections/r4_photo_picture.h"

#include <QPainter>
#include <QPainterPath>

R4PhotoPicture::R4PhotoPicture(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void R4PhotoPicture::setImage(const QImage &image)
{
    m_image = image;
    Q_EMIT imageChanged();
    update();
}

void R4PhotoPicture::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QRectF box(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(box);
    // The clip must be set before drawing; a width unlike the height stretches both the ellipse
    // and the image.
    painter->setClipPath(circle);
    painter->drawImage(box, m_image);
}

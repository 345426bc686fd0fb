#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// A picture held in memory (the photo picked but not yet uploaded), cut to a circle; painted, so
// it needs no shader effects.
class R4PhotoPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
public:
    explicit R4PhotoPicture(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};

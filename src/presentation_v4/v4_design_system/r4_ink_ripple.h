#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <qqmlregistration.h>

// The ink ripple of a pressed surface: a disc of the splash colour that spreads from the press
// point until it covers the surface, clipped to its rounded shape, and fades on release. Under
// reduced motion it stands still: the whole surface is tinted while pressed.
class R4InkRipple : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    // The disc's radius and strength as drawn now (0 strength: nothing shown).
    Q_PROPERTY(qreal spread READ spread NOTIFY shownChanged)
    Q_PROPERTY(qreal strength READ strength NOTIFY shownChanged)
public:
    explicit R4InkRipple(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    qreal spread() const { return m_spread; }
    qreal strength() const { return m_strength; }
    // The radius that covers the whole surface from this point.
    qreal fullSpread(QPointF from) const;

    Q_INVOKABLE void press(QPointF at);
    Q_INVOKABLE void release();

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();
    void cornerRadiusChanged();
    void reducedMotionChanged();
    void shownChanged();

private:
    void show(qreal spread, qreal strength);

    QColor m_color;
    qreal m_cornerRadius = 0;
    bool m_reducedMotion = false;
    QPointF m_centre;
    qreal m_spread = 0;
    qreal m_strength = 0;
    bool m_pressed = false;
    QVariantAnimation m_grow;
    QVariantAnimation m_fade;
};

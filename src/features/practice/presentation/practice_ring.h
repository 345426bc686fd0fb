#pragma once

#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// The practice countdown ring: a faint track and a gradient arc from twelve o'clock clockwise over
// progress of the circle, with a soft glow under it; pink and orange when urgent. The square box is
// the item inset by padding, which leaves the glow room to spread past the box.
class PracticeRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool urgent READ urgent WRITE setUrgent NOTIFY urgentChanged)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY paddingChanged)
public:
    explicit PracticeRing(QQuickItem *parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    bool urgent() const { return m_urgent; }
    void setUrgent(bool urgent);
    qreal padding() const { return m_padding; }
    void setPadding(qreal padding);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void progressChanged();
    void urgentChanged();
    void paddingChanged();

private:
    qreal m_progress = 1;
    bool m_urgent = false;
    qreal m_padding = 0;
};

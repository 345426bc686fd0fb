#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

#include <array>
#include <memory>

class SceneTimeline;

// The brand mascot: a body and two wings from one three-cell sheet, the wings beating around a
// shared pivot. Painted in its own layer so that the beat repaints nothing else.
class AuthFlitbird : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ birdSize WRITE setBirdSize NOTIFY sizeChanged)
    Q_PROPERTY(bool flying READ isFlying WRITE setFlying NOTIFY flyingChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY readyChanged)
    Q_PROPERTY(bool failed READ hasFailed NOTIFY readyChanged)
    Q_PROPERTY(bool beating READ isBeating NOTIFY beatingChanged)
    Q_PROPERTY(qreal phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel CONSTANT)
public:
    static constexpr qint64 kBeatMs = 240;

    explicit AuthFlitbird(QQuickItem *parent = nullptr);
    ~AuthFlitbird() override;

    qreal birdSize() const { return m_size; }
    void setBirdSize(qreal size);
    bool isFlying() const { return m_flying; }
    void setFlying(bool flying);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);

    bool isLoaded() const { return !m_sheet.isNull(); }
    bool hasFailed() const { return m_failed; }
    bool isBeating() const;
    // The phase the wings are drawn at: 0 under reduced motion, else the beat's value.
    qreal phase() const;
    static QString accessibleLabel();

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sizeChanged();
    void flyingChanged();
    void reducedMotionChanged();
    void readyChanged();
    void beatingChanged();
    void phaseChanged();
    // Once, when the sheet has been decoded or has failed to load.
    void ready();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void load();
    void sheetDecoded(QImage sheet, QImage logo);
    void watchWindow(QQuickWindow *window);
    bool tickerMode() const;
    void reevaluate();
    void rebuildCells();

    qreal m_size = 0;
    bool m_flying = false;
    bool m_reducedMotion = false;
    bool m_failed = false;
    bool m_active = true;
    bool m_loadStarted = false;
    QImage m_sheet;
    QImage m_logo;
    std::array<QImage, 3> m_cells; // the sheet's cells, scaled to the drawn square
    std::unique_ptr<SceneTimeline> m_beat;
    QMetaObject::Connection m_windowVisibility;
};

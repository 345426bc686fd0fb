#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <qqmlregistration.h>

#include <memory>

class SceneTimeline;

// The entrance of a card's fields: a 1100 ms fade and rise, run once when first shown and not
// restarted when the content changes. Under reduced motion the content is shown unchanged.
class AuthRevealTimeline : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(qreal value READ value NOTIFY frameChanged)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY frameChanged)
    Q_PROPERTY(qreal offsetY READ offsetY NOTIFY frameChanged)
public:
    static constexpr qint64 kDurationMs = 1100;

    explicit AuthRevealTimeline(QObject *parent = nullptr);
    ~AuthRevealTimeline() override;

    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    qreal value() const;
    qreal opacity() const;
    qreal offsetY() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void reducedMotionChanged();
    void frameChanged();

private:
    bool m_reducedMotion = false;
    std::unique_ptr<SceneTimeline> m_timeline;
};

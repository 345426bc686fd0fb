#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <qqmlregistration.h>

#include <memory>

class SceneTimeline;

// The intro's fly-through: a 3600 ms timeline started when the bird is ready, and the bird's
// and wordmark's placement along it. Under reduced motion nothing moves and the intro is done
// after the frame that shows it.
class AuthIntroTimeline : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The intro page: done is only reported while it is still shown.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY frameChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(qreal value READ value NOTIFY frameChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY stateChanged)
    Q_PROPERTY(bool completed READ isCompleted NOTIFY stateChanged)
    Q_PROPERTY(qreal birdX READ birdX NOTIFY frameChanged)
    Q_PROPERTY(qreal birdY READ birdY NOTIFY frameChanged)
    Q_PROPERTY(qreal birdRotation READ birdRotation NOTIFY frameChanged) // degrees, clockwise
    Q_PROPERTY(qreal wordmarkOpacity READ wordmarkOpacity NOTIFY frameChanged)
public:
    static constexpr qint64 kDurationMs = 3600;

    explicit AuthIntroTimeline(QObject *parent = nullptr);
    ~AuthIntroTimeline() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);

    qreal value() const;
    bool isRunning() const;
    bool isCompleted() const;
    qreal birdX() const;
    qreal birdY() const;
    qreal birdRotation() const;
    qreal wordmarkOpacity() const;

    // The bird has its picture (or has given up on it): the fly-through may start.
    Q_INVOKABLE void birdReady();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void viewChanged();
    void reducedMotionChanged();
    void frameChanged();
    void stateChanged();
    void done();

private:
    bool isShown() const;
    void scheduleDoneAfterFrame();
    void armFrameWatch();
    void frameShown();

    QPointer<QQuickItem> m_view;
    qreal m_width = 0;
    bool m_reducedMotion = false;
    bool m_complete = false;
    bool m_donePending = false;
    std::unique_ptr<SceneTimeline> m_timeline;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_windowConnection;
};

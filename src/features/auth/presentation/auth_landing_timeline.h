/*
 * Offers QML a bird pose to bind to and one call, birdReady(), that sets it moving. The inputs are
 * the view, the window width and the reduced motion flag; value, pose, started and completed are
 * read-only results. frameChanged covers whatever moves with the animation or the width, and
 * stateChanged covers the started and completed flags.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <qqmlregistration.h>

#include <memory>

class SceneTimeline;

// The bird's landing into the brand mark: 1100 ms once the bird is ready, started at most once.
// Under reduced motion it stands at its end.
class AuthLandingTimeline : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY frameChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(qreal value READ value NOTIFY frameChanged)
    Q_PROPERTY(bool started READ isStarted NOTIFY stateChanged)
    Q_PROPERTY(bool completed READ isCompleted NOTIFY stateChanged)
    Q_PROPERTY(qreal birdX READ birdX NOTIFY frameChanged)
    Q_PROPERTY(qreal birdY READ birdY NOTIFY frameChanged)
    Q_PROPERTY(qreal birdRotation READ birdRotation NOTIFY frameChanged) // degrees, clockwise
    Q_PROPERTY(qreal birdScale READ birdScale NOTIFY frameChanged)
public:
    static constexpr qint64 kDurationMs = 1100;

    explicit AuthLandingTimeline(QObject *parent = nullptr);
    // Defined in the .cpp, where SceneTimeline is a complete type, as destroying the unique_ptr
    // requires.
    ~AuthLandingTimeline() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    qreal windowWidth() const { return m_windowWidth; }
    void setWindowWidth(qreal width);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);

    qreal value() const;
    bool isStarted() const { return m_started; }
    bool isCompleted() const;
    qreal birdX() const;
    qreal birdY() const;
    qreal birdRotation() const;
    qreal birdScale() const;

    Q_INVOKABLE void birdReady();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void viewChanged();
    void reducedMotionChanged();
    void frameChanged();
    void stateChanged();

private:
    SceneTimeline &timeline();

    // Becomes null by itself when the item is destroyed, which birdReady() then treats as no view.
    QPointer<QQuickItem> m_view;
    qreal m_windowWidth = 0;
    bool m_reducedMotion = false;
    // Set by birdReady() and not cleared again; it stays false when reduced motion completes the
    // landing without a run.
    bool m_started = false;
    // Null until timeline() is first called; until then value() reads 0 and isCompleted() false.
    std::unique_ptr<SceneTimeline> m_timeline;
};

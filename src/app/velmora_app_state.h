#pragma once

#include "app/root_delegate.h"
#include "app/root_session.h"
#include "design_system/arena_preferences.h"

#include <QObject>
#include <QQuickItem>
#include <qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AppDependencies;
class ClockTimer;

// The root's state for the whole run: the display preferences, the session controller and the
// root page delegate. It answers every status change of the session: restores the player's
// display settings on sign-in, resets them otherwise, and after a sign-out returns the page stack
// to its first page once the next frame is drawn.
class VelmoraAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ArenaPreferences *preferences READ preferences CONSTANT)
    Q_PROPERTY(RootSession *controller READ controller CONSTANT)
    Q_PROPERTY(RootDelegate *delegate READ delegate CONSTANT)
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)
public:
    using SessionFactory = std::function<RootSession *(const AppDependencies *, QObject *parent)>;

    explicit VelmoraAppState(QObject *parent = nullptr);
    ~VelmoraAppState() override;

    ArenaPreferences *preferences() const { return m_preferences; }
    RootSession *controller() const { return m_controller; }
    // Made at the first build; it starts the version check.
    RootDelegate *delegate();
    int generation() const { return m_generation; }
    // Set when the root's window has drawn its first frame (or the check started without one),
    // just before the version check starts: what can wait for the launch screen waits for this.
    bool firstFrameShown() const { return m_firstFrameShown; }
    // Starts the version check once the root's window has drawn its first frame (the launch
    // screen), so that the request's set-up does not delay it; at once when there is no window.
    // The window is looked up later in this turn of the loop: the host places the root in its
    // window after creating it.
    Q_INVOKABLE void startAfterFirstFrame(QQuickItem *root);

    // How the root makes its session controller (the sign-in session plugs in here).
    static void setSessionFactory(SessionFactory factory);

Q_SIGNALS:
    void generationChanged();
    void firstFrameShownChanged();

private:
    void authChanged();
    QCoro::Task<void> restorePreferences();
    void popToFirstAfterNextFrame();
    void startCheck();

    ArenaPreferences *m_preferences = nullptr;
    RootSession *m_controller = nullptr;
    RootDelegate *m_delegate = nullptr;
    std::optional<AuthStatus> m_lastStatus;
    int m_generation = 0;
    bool m_firstFrameShown = false;
    std::unique_ptr<ClockTimer> m_startFallback;
};

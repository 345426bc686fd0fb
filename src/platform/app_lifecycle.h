#pragma once

#include <QObject>

// The application's life-cycle state as screens see it. Unknown until the platform has reported
// a state: Qt starts every application as inactive, which says nothing about the user.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    enum class State { Unknown, Resumed, Inactive, Paused };
    Q_ENUM(State)

    static AppLifecycle *instance();

    State state() const { return m_state; }
    // Resumed, or nothing reported yet.
    bool mayAnimate() const { return m_state == State::Unknown || m_state == State::Resumed; }

Q_SIGNALS:
    void stateChanged(AppLifecycle::State state);

private:
    AppLifecycle();
    void apply(Qt::ApplicationState state);

    State m_state = State::Unknown;
};

#pragma once

#include <QObject>
#include <qqmlregistration.h>

#include <memory>

class ClockTimer;

// The views' timer: Timer's interval, repeat and running, on the app clock, so that a test with
// the manual clock drives it. Views use it in place of Timer.
class AppTimer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool repeat READ repeat WRITE setRepeat NOTIFY repeatChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
public:
    explicit AppTimer(QObject *parent = nullptr);
    ~AppTimer() override;

    int interval() const { return m_interval; }
    void setInterval(int interval);
    bool repeat() const { return m_repeat; }
    void setRepeat(bool repeat);
    bool isRunning() const { return m_running; }
    void setRunning(bool running);

    Q_INVOKABLE void start() { setRunning(true); }
    Q_INVOKABLE void stop() { setRunning(false); }
    // Starts the interval anew, running or not.
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void triggered();
    void intervalChanged();
    void repeatChanged();
    void runningChanged();

private:
    void retire();
    void schedule();
    void fire();

    int m_interval = 1000;
    bool m_repeat = false;
    bool m_running = false;
    std::unique_ptr<ClockTimer> m_timer;
    std::unique_ptr<ClockTimer> m_retired;
};

#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ClockTimer;

// The lobby's countdown ring: the time left until the start on the local clock, written as
// hours (not wrapped at 24), minutes and seconds, redrawn every second, and the participant count.
class LobbyCountdownState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant startAt READ startAt WRITE setStartAt NOTIFY changed)
    Q_PROPERTY(int registered READ registered WRITE setRegistered NOTIFY changed)
    Q_PROPERTY(QVariant capacity READ capacity WRITE setCapacity NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY ticked)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY ticked)

public:
    struct Parts {
        qint64 hours = 0;
        int minutes = 0;
        int seconds = 0;
    };
    // The time left from nowMs until the start given as ISO text; zero when the start is missing,
    // unreadable or past.
    static Parts remaining(const QVariant &startAt, qint64 nowMs);
    static QString timeText(const Parts &parts);
    static QString accessibleLabel(const Parts &parts);
    static QString countText(int registered, const QVariant &capacity);

    explicit LobbyCountdownState(QObject *parent = nullptr);
    ~LobbyCountdownState() override;

    void classBegin() override {}
    void componentComplete() override;

    QVariant startAt() const { return m_startAt; }
    void setStartAt(const QVariant &startAt);
    int registered() const { return m_registered; }
    void setRegistered(int registered);
    QVariant capacity() const { return m_capacity; }
    void setCapacity(const QVariant &capacity);

    QString timeText() const;
    QString countText() const { return countText(m_registered, m_capacity); }
    QString accessibleLabel() const;

Q_SIGNALS:
    void changed();
    void ticked();

private:
    Parts now() const;

    QVariant m_startAt;
    int m_registered = 0;
    QVariant m_capacity;
    std::unique_ptr<ClockTimer> m_timer;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <qqmlregistration.h>

#include <functional>

class QAccessibleEvent;

// A live region: tells screen readers about a text as soon as its item is on screen, and again
// whenever the text changes. Qt has no live-region role here: the item carries the text as its
// accessible name, and an alert and a name change are raised on it.
class Announcer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit Announcer(QObject *parent = nullptr);

    // Raises the announcement on the item's accessible object at once.
    static void announce(QObject *item, const QString &text);

    // Tests: receive the events instead of the platform (offscreen has no accessibility bridge).
    using Delivery = std::function<void(QAccessibleEvent *event, const QString &text)>;
    static void setDeliveryForTesting(Delivery delivery);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    QString text() const { return m_text; }
    void setText(const QString &text);

Q_SIGNALS:
    void targetChanged();
    void textChanged();

private:
    void reconsider();

    QPointer<QQuickItem> m_target;
    QString m_text;
    QString m_announced;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_visibleConnection;
};

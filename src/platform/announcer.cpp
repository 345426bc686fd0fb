/*
 * Raises accessibility events for a text while its target item is visible in a window. Changes of
 * target, text, window or visibility all lead to reconsider(), which compares the text with the
 * one last announced and so avoids repeats.
 */
#include "platform/announcer.h"

#include <QAccessible>
#include <QQuickWindow>

namespace {
Announcer::Delivery g_delivery;
} // namespace

Announcer::Announcer(QObject *parent) : QObject(parent) {}

void Announcer::setDeliveryForTesting(Delivery delivery) { g_delivery = std::move(delivery); }

void Announcer::announce(QObject *item, const QString &text)
{
    if (!item || text.isEmpty())
        return;
    QAccessibleEvent nameChanged(item, QAccessible::NameChanged);
    QAccessibleEvent alert(item, QAccessible::Alert);
    // Without a test delivery, both events go to Qt's accessibility layer.
    for (QAccessibleEvent *event : {&nameChanged, &alert}) {
        if (g_delivery)
            g_delivery(event, text);
        else
            QAccessible::updateAccessibility(event);
    }
}

void Announcer::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    // Otherwise the previous item would go on triggering reconsider().
    disconnect(m_windowConnection);
    disconnect(m_visibleConnection);
    m_target = target;
    // Forgotten so that the new target announces the same text again.
    m_announced.clear();
    if (target) {
        m_windowConnection = connect(target, &QQuickItem::windowChanged, this, &Announcer::reconsider);
        m_visibleConnection = connect(target, &QQuickItem::visibleChanged, this, &Announcer::reconsider);
    }
    Q_EMIT targetChanged();
    reconsider();
}

void Announcer::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    reconsider();
}

void Announcer::reconsider()
{
    if (!m_target || !m_target->window() || !m_target->isVisible()) {
        m_announced.clear(); // shown again later: announce again
        return;
    }
    if (m_text.isEmpty() || m_text == m_announced)
        return;
    // Recorded before announcing, so a nested reconsider() finds nothing new.
    m_announced = m_text;
    announce(m_target, m_text);
}

/*
 * Opens a popup that works on a state object and suspends the caller until that state reports a
 * result or the popup is destroyed. Ownership moves in one step: createPopup() hangs the popup
 * under the context and the state under the popup, but only once creation has succeeded. Until
 * then showPopup() holds the state and deletes it on each early return.
 */
#include "design_system/popup_host.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <QCoro/QCoroSignal>

namespace {

// Receives the popup's outcome on the event loop, whichever way the popup went.
class PopupOutcome : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void settled(const QVariant &result);
};

QObject *createPopup(QQuickItem *context, const QUrl &url, const QString &stateProperty, QObject *state)
{
    QQmlEngine *engine = qmlEngine(context);
    QQmlComponent component(engine, url);
    // Creating from a component that failed to load crashes in Qt 6.4.
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    QVariantMap properties;
    // Passed as an initial property, so the popup's bindings already find the state when they are
    // first evaluated.
    properties.insert(stateProperty, QVariant::fromValue(state));
    properties.insert(QStringLiteral("parent"), QVariant::fromValue(context->window()->contentItem()));
    QQmlContext *creationContext = qmlContext(context) ? qmlContext(context) : engine->rootContext();
    QObject *popup = component.createWithInitialProperties(properties, creationContext);
    if (!popup) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    popup->setParent(context);
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    state->setParent(popup);
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    return popup;
}

} // namespace

QCoro::Task<QVariant> showPopup(QQuickItem *context, QUrl url, QString stateProperty, QObject *state)
{
    if (!context || !context->window() || !qmlEngine(context)) {
        delete state;
        co_return QVariant();
    }
    QPointer<QObject> popup = createPopup(context, url, stateProperty, state);
    if (!popup) {
        // A null popup means the state was not reparented, so nothing else would delete it here.
        delete state;
        co_return QVariant();
    }
    PopupOutcome outcome;
    QObject::connect(state, SIGNAL(finished(QVariant)), &outcome, SIGNAL(settled(QVariant)), Qt::QueuedConnection);
    // Destruction without a result settles with an invalid variant; otherwise the coroutine would
    // never resume.
    QObject::connect(popup, &QObject::destroyed, &outcome, [&outcome] { Q_EMIT outcome.settled(QVariant()); },
                     Qt::QueuedConnection);
    QMetaObject::invokeMethod(popup, "open");
    const QVariant result = co_await qCoro(&outcome, &PopupOutcome::settled);
    // The QPointer is null if the popup was destroyed during the wait.
    if (popup)
        popup->deleteLater();
    co_return result;
}

#include "popup_host.moc"

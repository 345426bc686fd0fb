/*
 * Creates a popup from a QML url, opens it and suspends the calling coroutine until the popup
 * closes or is destroyed. An answer is stored as soon as it is signalled, while the end arrives
 * through queued connections, so the coroutine resumes from the event loop and not inside the
 * popup's own signal.
 */
#include "design_system/popup_answer.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <QCoro/QCoroSignal>

#include <optional>

namespace {

// Collects the popup's outcome on the event loop, whichever way it went.
class PopupOutcome : public QObject {
    Q_OBJECT
public:
    std::optional<QVariant> answer;
public Q_SLOTS:
    void answered(const QVariant &value)
    {
        // The first answer wins; one sent again while the popup is closing is ignored.
        if (!answer)
            answer = value;
    }
    void closed() { Q_EMIT settled(); }
Q_SIGNALS:
    void settled();
};

} // namespace

QCoro::Task<QVariant> showPopupForAnswer(QQuickItem *context, QUrl url, QVariantMap properties)
{
    if (!context || !context->window() || !qmlEngine(context))
        co_return QVariant();
    QQmlEngine *engine = qmlEngine(context);
    QQmlComponent component(engine, url);
    // Creating from a component that failed to load crashes in Qt 6.4.
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        co_return QVariant();
    }
    properties.insert(QStringLiteral("parent"), QVariant::fromValue(context->window()->contentItem()));
    QQmlContext *creationContext = qmlContext(context) ? qmlContext(context) : engine->rootContext();
    QPointer<QObject> popup = component.createWithInitialProperties(properties, creationContext);
    if (!popup) {
        qWarning().noquote() << component.errorString();
        co_return QVariant();
    }
    // The popup goes away with the page that opened it.
    popup->setParent(context);
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);

    PopupOutcome outcome;
    QObject::connect(popup, SIGNAL(answered(QVariant)), &outcome, SLOT(answered(QVariant)));
    // Connected after the slot that stores the value, so the answer is kept before close() starts.
    QObject::connect(popup, SIGNAL(answered(QVariant)), popup, SLOT(close()));
    // Queued, so even a popup that closes during open() is reported after the co_await below is
    // listening.
    QObject::connect(popup, SIGNAL(closed()), &outcome, SLOT(closed()), Qt::QueuedConnection);
    // Ends the wait when the context is deleted with the popup still open.
    QObject::connect(popup, &QObject::destroyed, &outcome, &PopupOutcome::closed, Qt::QueuedConnection);
    QMetaObject::invokeMethod(popup, "open");
    co_await qCoro(&outcome, &PopupOutcome::settled);
    if (popup)
        popup->deleteLater();
    co_return outcome.answer.value_or(QVariant());
}

#include "popup_answer.moc"

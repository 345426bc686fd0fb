/*
 * Loads the inbox into the list model and runs the two actions on it, opening a notification and
 * marking all read. Both actions take m_busy before their coroutine starts and release it at the
 * end, whether it succeeded or failed. After a successful mark the list is loaded again rather
 * than edited in place, so the rows and the unread count come from the server's answer.
 */
#include "features/notifications/presentation/notification_inbox_state.h"

#include "core/async/late_answer_guard.h"
#include "features/auth/application/auth_controller.h"

#include <QJsonValue>
#include <stdexcept>

namespace {

QString unavailable(std::exception_ptr) { return QStringLiteral("Уведомления временно недоступны"); }

} // namespace

NotificationInboxState::NotificationInboxState(QObject *parent)
    : QObject(parent), m_load(new LoadState([this] { return loadInbox(); }, unavailable, this))
{
    m_load->setShowLoadingOnEveryLoad(true);
    connect(m_load, &LoadState::loaded, this, [this] { m_model.setAnswer(m_load->value().toJsonObject()); });
    // The heading and the empty flag are computed from the model, so its signal is passed on as
    // theirs.
    connect(&m_model, &NotificationListModel::changed, this, &NotificationInboxState::changed);
}

void NotificationInboxState::setClients(ProductClients *clients)
{
    if (clients == m_clients)
        return;
    m_clients = clients;
    Q_EMIT clientsChanged();
    // Before completion the clients are only stored and componentComplete() makes the first load;
    // later a new set of clients reloads at once.
    if (m_complete)
        m_load->reload();
}

void NotificationInboxState::setRouter(ProductV4AppState *router)
{
    if (router == m_router)
        return;
    m_router = router;
    Q_EMIT routerChanged();
}

void NotificationInboxState::componentComplete()
{
    m_complete = true;
    if (m_clients)
        m_load->reload();
}

// Three unread give "Непрочитанных: 3"; zero gives the sentence instead of a count.
QString NotificationInboxState::headingFor(int unread)
{
    return unread == 0 ? QStringLiteral("Вы в курсе всех событий") : QStringLiteral("Непрочитанных: %1").arg(unread);
}

QString NotificationInboxState::failureText()
{
    return QStringLiteral("Не удалось выполнить действие. Попробуйте ещё раз.");
}

QCoro::Task<QVariant> NotificationInboxState::loadInbox()
{
    const SignedInClients session = co_await ProductClients::signedIn(m_clients);
    co_return QVariant(co_await session.set->notifications().inbox(session.token));
}

void NotificationInboxState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void NotificationInboxState::open(int row)
{
    if (m_busy || row < 0 || row >= m_model.rowCount())
        return;
    setBusy(true);
    // The item is passed by value: the reload inside run() may reset the model while the coroutine
    // still needs it.
    run(m_model.item(row));
}

QCoro::Task<void> NotificationInboxState::run(QJsonObject item)
{
    const LateAnswerGuard guard(this);
    try {
        // Marking comes first, so if it fails the notification is not opened and the error is
        // shown. An id that is not text, such as the number 17, fails the same way before any
        // request.
        if (NotificationListModel::isUnread(item)) {
            const QJsonValue id = item.value(QStringLiteral("id"));
            if (!id.isString())
                throw std::runtime_error("unreadable notification");
            const SignedInClients session = co_await ProductClients::signedIn(m_clients);
            co_await session.set->notifications().read(session.token, id.toString());
            // The reload is not awaited, so the destination opens without waiting for the fresh
            // list.
            if (guard)
                m_load->reload();
        }
        if (guard) {
            const QVariantMap shown = item.toVariantMap();
            // A set opener takes precedence over the router; with neither, the notification is at
            // most marked read.
            if (m_opener)
                co_await m_opener(shown);
            else if (m_router)
                co_await m_router->openNotificationDestination(shown);
        }
    } catch (const std::exception &) {
        if (guard)
            Q_EMIT showError(failureText());
    }
    // Placed after the catch so that both outcomes free the actions; a destroyed page is left
    // untouched.
    if (guard)
        setBusy(false);
}

void NotificationInboxState::readAll()
{
    if (m_busy)
        return;
    setBusy(true);
    runReadAll();
}

QCoro::Task<void> NotificationInboxState::runReadAll()
{
    const LateAnswerGuard guard(this);
    try {
        const SignedInClients session = co_await ProductClients::signedIn(m_clients);
        co_await session.set->notifications().readAll(session.token);
        if (guard)
            m_load->reload();
    } catch (const std::exception &) {
        if (guard)
            Q_EMIT showError(failureText());
    }
    if (guard)
        setBusy(false);
}

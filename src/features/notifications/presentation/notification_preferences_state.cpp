/*
 * Loads the notification preferences into the list model and writes single switches back to the
 * server. Loading starts once both the QML component is complete and the clients are set,
 * whichever comes last. A toggle marks the state busy, sends the write and, on success, starts a
 * reload that refills the model.
 */
#include "features/notifications/presentation/notification_preferences_state.h"

#include "core/async/late_answer_guard.h"
#include "features/auth/application/auth_controller.h"

#include <stdexcept>

namespace {

QString unavailable(std::exception_ptr) { return QStringLiteral("Настройки недоступны"); }

} // namespace

NotificationPreferencesState::NotificationPreferencesState(QObject *parent)
    : QObject(parent), m_load(new LoadState([this] { return loadPreferences(); }, unavailable, this))
{
    // The model is refilled only here, so the first load and the reload after a write take the
    // same path.
    connect(m_load, &LoadState::loaded, this, [this] { m_model.setPreferences(m_load->value().toJsonArray()); });
}

void NotificationPreferencesState::setClients(ProductClients *clients)
{
    if (clients == m_clients)
        return;
    m_clients = clients;
    Q_EMIT clientsChanged();
    // Before completion the load is left to componentComplete, so clients bound during creation do
    // not start it twice.
    if (m_complete)
        m_load->reload();
}

void NotificationPreferencesState::componentComplete()
{
    m_complete = true;
    if (m_clients)
        m_load->reload();
}

QString NotificationPreferencesState::writeFailedText()
{
    return QStringLiteral("Изменение не сохранено. Попробуйте ещё раз.");
}

QCoro::Task<QVariant> NotificationPreferencesState::loadPreferences()
{
    const SignedInClients session = co_await ProductClients::signedIn(m_clients);
    co_return QVariant(co_await session.set->notifications().preferences(session.token));
}

void NotificationPreferencesState::toggle(int row, bool value)
{
    const QJsonObject preference = m_model.preference(row);
    // A row outside the list comes back as an empty object and is dropped here too.
    if (m_busy || preference.isEmpty() || NotificationPreferenceModel::flag(preference, QStringLiteral("mandatory")))
        return;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    write(preference, value);
}

// The preference is taken by value: the coroutine keeps its own copy across the awaits, while the
// caller's object is gone and the model may be refilled.
QCoro::Task<void> NotificationPreferencesState::write(QJsonObject preference, bool value)
{
    const LateAnswerGuard guard(this);
    try {
        const QJsonValue category = preference.value(QStringLiteral("category"));
        const QJsonValue channel = preference.value(QStringLiteral("channel"));
        // Throwing inside the try sends an unreadable pair down the same path as a failed write,
        // so the error text appears and busy is cleared.
        if (!category.isString() || !channel.isString())
            throw std::runtime_error("unreadable preference");
        const SignedInClients session = co_await ProductClients::signedIn(m_clients);
        co_await session.set->notifications().setPreference(session.token, category.toString(), channel.toString(),
                                                            value);
        // The reload is started, not awaited, so busy covers the write alone.
        if (guard)
            m_load->reload();
    } catch (const std::exception &) {
        if (guard)
            m_error = writeFailedText();
    }
    if (guard) {
        m_busy = false;
        Q_EMIT changed();
    }
}

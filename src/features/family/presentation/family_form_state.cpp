/*
 * Carries a dialog through its request: begin sets busy, then fail clears it and keeps the dialog
 * open for another try, or succeed sends the result out and marks the dialog answered. Request ids
 * follow the inputs, not the attempts.
 */
#include "features/family/presentation/family_form_state.h"

#include "core/network/request_ids.h"

FamilyFormState::FamilyFormState(ProductClients *clients, QObject *parent) : QObject(parent), m_clients(clients) {}

void FamilyFormState::setClients(ProductClients *clients)
{
    if (clients == m_clients)
        return;
    m_clients = clients;
    Q_EMIT clientsChanged();
}

void FamilyFormState::dismissed()
{
    // An invalid QVariant tells the opener that the dialog closed without a result.
    if (!m_answered)
        Q_EMIT finished(QVariant());
}

void FamilyFormState::refuse(const QString &sentence)
{
    m_error = sentence;
    Q_EMIT changed();
}

void FamilyFormState::begin()
{
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
}

void FamilyFormState::succeed(const QVariant &result)
{
    m_answered = true;
    Q_EMIT finished(result);
}

void FamilyFormState::fail(const QString &sentence)
{
    m_busy = false;
    m_error = sentence;
    Q_EMIT changed();
}

QString FamilyFormState::requestIdFor(const QStringList &inputs)
{
    // Without the separator the inputs "ab", "c" and "a", "bc" would both read "abc" and share one
    // id.
    const QString signature = inputs.join(QChar(u'\0'));
    if (signature != m_signature || m_requestId.isEmpty()) {
        m_signature = signature;
        m_requestId = newRequestId();
    }
    return m_requestId;
}

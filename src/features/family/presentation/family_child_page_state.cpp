/*
 * Starts one load for a child's page as soon as both the clients and the child's id are there, in
 * whichever order they arrive. The load opens a session and hands it to the fetch function given
 * by the subclass.
 */
#include "features/family/presentation/family_child_page_state.h"

// The lambda reads the clients and the id at each run, so a reload uses their current values.
FamilyChildPageState::FamilyChildPageState(Fetch fetch, LoadState::ErrorText errorText, QObject *parent)
    : ProductPageState(parent),
      m_load(new LoadState([this, fetch] { return loadChild(clients(), m_childId, fetch); }, std::move(errorText), this))
{
    connect(this, &ProductPageState::clientsChanged, this, &FamilyChildPageState::startOnce);
    connect(this, &FamilyChildPageState::childIdChanged, this, &FamilyChildPageState::startOnce);
}

void FamilyChildPageState::setChildId(const QString &childId)
{
    if (childId == m_childId)
        return;
    m_childId = childId;
    Q_EMIT childIdChanged();
}

void FamilyChildPageState::startOnce()
{
    // Only an idle load is started. Once it has run, a later change of id or clients does not
    // start another; that takes an explicit reload().
    if (clients() && !m_childId.isEmpty() && m_load->status() == LoadState::Status::Idle)
        m_load->reload();
}

// Static, with its arguments by value, so the coroutine does not depend on the page state
// surviving its waits.
QCoro::Task<QVariant> FamilyChildPageState::loadChild(QPointer<ProductClients> clients, QString childId, Fetch fetch)
{
    const FamilySession session = co_await familySession(clients);
    co_return co_await fetch(session, childId);
}

/*
 * Stores the journey and the shown flag, and emits inputsChanged only when a value really differs.
 */
#include "features/guest/presentation/guest_page_state.h"

void GuestPageState::setJourney(GuestJourneyState *journey)
{
    if (m_journey == journey)
        return;
    m_journey = journey;
    Q_EMIT inputsChanged();
}

void GuestPageState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT inputsChanged();
}

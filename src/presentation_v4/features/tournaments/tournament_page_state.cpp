/*
 * Stores a tournament page's three inputs and emits their shared signal only when one really
 * changes; the controller and the client are held through QPointer, so they are not owned and read
 * as null once destroyed.
 */
#include "presentation_v4/features/tournaments/tournament_page_state.h"

#include "features/auth/application/auth_controller.h"
#include "features/tournaments/data/tournament_api.h"

void TournamentPageState::setController(AuthController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT inputsChanged();
}

void TournamentPageState::setTournamentApi(TournamentApi *api)
{
    if (m_api == api)
        return;
    m_api = api;
    Q_EMIT inputsChanged();
}

void TournamentPageState::setTournamentId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT inputsChanged();
}

/*
 * Loads the favourite ids, then the catalogue, and fills the list model with the entries found in
 * both. A load begins on completion, on a later change of clients or on an explicit reload, and
 * needs both clients and a controller. Results are applied only in the last step, so a list
 * already shown stays until a newer answer replaces it.
 */
#include "presentation_v4/features/tournaments/favorite_tournaments_screen_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "features/auth/application/auth_controller.h"
#include "presentation_v4/features/tournaments/r4_favorite_store.h"
#include "presentation_v4/product_sections/product_clients.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QLoggingCategory>

FavoriteTournamentsScreenState::FavoriteTournamentsScreenState(QObject *parent) : QObject(parent) {}

void FavoriteTournamentsScreenState::setClients(ProductClients *clients)
{
    if (clients == m_clients)
        return;
    m_clients = clients;
    Q_EMIT clientsChanged();
    // Before completion only the pointer is stored; componentComplete then does the first load, so
    // the initial property assignment doesn't cause a second one.
    if (m_complete)
        reload();
}

void FavoriteTournamentsScreenState::componentComplete()
{
    m_complete = true;
    reload();
}

void FavoriteTournamentsScreenState::reload()
{
    if (!m_clients || !m_clients->controller())
        return;
    // Raised before the new load takes its guard, so that an older load still waiting can be told
    // apart from this one.
    ++m_generation;
    // The lambda captures nothing because it is destroyed while its coroutine may still be
    // suspended; parameters are copied into the coroutine frame and live on. The shared_ptr among
    // them keeps the client set alive until the catalogue answers.
    [](FavoriteTournamentsScreenState *owner, QPointer<AuthController> controller,
       std::shared_ptr<ProductClientSet> set) -> QCoro::Task<void> {
        const LateAnswerGuard guard(owner, owner->m_generation);
        try {
            const QStringList favorites = co_await R4FavoriteStore::shared().load();
            if (!guard || !controller)
                co_return;
            const QString token = co_await controller->validAccessToken();
            const QJsonObject page = co_await set->tournaments.catalog(token);
            if (!guard)
                co_return;
            QList<QJsonObject> shown;
            for (const QJsonObject &t : ProductFormat::maps(page.value(QStringLiteral("tournaments")))) {
                if (favorites.contains(ProductFormat::text(t.value(QStringLiteral("tournamentId")))))
                    shown.append(t);
            }
            owner->m_model.setTournaments(shown, {});
            owner->m_loaded = true;
            Q_EMIT owner->changed();
        } catch (const std::exception &) {
            // The loading panel stays; there is no error panel on this page.
        }
    }(this, m_clients->controller(), m_clients->set());
}

void FavoriteTournamentsScreenState::openTournament(const QString &tournamentId)
{
    if (m_clients)
        Navigator::instance()->push(QVariant::fromValue(Navigator::Page::TournamentDetail), m_clients->tournamentPage(tournamentId));
}

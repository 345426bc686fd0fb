#include "presentation_v4/features/tournaments/favorite_tournaments_screen_state.h"

#include "app/navigator.h"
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
    const quint64 generation = ++m_generation;
    [](QPointer<FavoriteTournamentsScreenState> self, quint64 generation, QPointer<AuthController> controller,
       std::shared_ptr<ProductClientSet> set) -> QCoro::Task<void> {
        try {
            const QStringList favorites = co_await R4FavoriteStore::shared().load();
            if (!self || !controller)
                co_return;
            const QString token = co_await controller->validAccessToken();
            const QJsonObject page = co_await set->tournaments.catalog(token);
            if (!self || self->m_generation != generation)
                co_return;
            QList<QJsonObject> shown;
            for (const QJsonObject &t : ProductFormat::maps(page.value(QStringLiteral("tournaments")))) {
                if (favorites.contains(ProductFormat::text(t.value(QStringLiteral("tournamentId")))))
                    shown.append(t);
            }
            self->m_model.setTournaments(shown, {});
            self->m_loaded = true;
            Q_EMIT self->changed();
        } catch (const std::exception &) {
            // The loading panel stays; there is no error panel on this page.
        }
    }(this, generation, m_clients->controller(), m_clients->set());
}

void FavoriteTournamentsScreenState::openTournament(const QString &tournamentId)
{
    if (m_clients)
        Navigator::instance()->push(QVariant::fromValue(Navigator::Page::TournamentDetail), m_clients->tournamentPage(tournamentId));
}

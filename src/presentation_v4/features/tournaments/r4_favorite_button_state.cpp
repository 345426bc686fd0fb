#include "presentation_v4/features/tournaments/r4_favorite_button_state.h"

#include "platform/key_value_store.h"
#include "presentation_v4/features/tournaments/r4_favorite_store.h"

#include <QPointer>

R4FavoriteButtonState::R4FavoriteButtonState(QObject *parent) : QObject(parent) {}

void R4FavoriteButtonState::setTournamentId(const QString &id)
{
    if (id == m_tournamentId)
        return;
    m_tournamentId = id;
    Q_EMIT tournamentIdChanged();
    if (m_complete)
        read();
}

QString R4FavoriteButtonState::tooltip() const
{
    return m_favorite ? QStringLiteral("Убрать из избранного") : QStringLiteral("Добавить в избранное");
}

void R4FavoriteButtonState::componentComplete()
{
    m_complete = true;
    read();
}

void R4FavoriteButtonState::setFavorite(bool favorite)
{
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    Q_EMIT favoriteChanged();
}

void R4FavoriteButtonState::read()
{
    const quint64 generation = ++m_generation;
    [](QPointer<R4FavoriteButtonState> self, quint64 generation, QString id) -> QCoro::Task<void> {
        try {
            const QStringList ids = co_await R4FavoriteStore::shared().load();
            if (self && self->m_generation == generation)
                self->setFavorite(ids.contains(id));
        } catch (const KeychainError &) {
        }
    }(this, generation, m_tournamentId);
}

void R4FavoriteButtonState::toggle()
{
    // A toggle outranks a read still running for the same heart.
    const quint64 generation = ++m_generation;
    [](QPointer<R4FavoriteButtonState> self, quint64 generation, QString id) -> QCoro::Task<void> {
        try {
            const bool now = co_await R4FavoriteStore::shared().toggle(id);
            if (!self)
                co_return;
            if (self->m_generation == generation)
                self->setFavorite(now);
            Q_EMIT self->toggled(now);
        } catch (const KeychainError &) {
        }
    }(this, generation, m_tournamentId);
}

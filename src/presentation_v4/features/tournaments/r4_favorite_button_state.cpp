/*
 * Keeps one heart in step with the stored favourites: a new id or the end of QML setup starts a
 * read, a press starts a toggle, and both answer later through coroutines. m_generation, raised by
 * each of them, decides whose answer may still set the heart.
 */
#include "presentation_v4/features/tournaments/r4_favorite_button_state.h"

#include "core/async/late_answer_guard.h"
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
    // Before completion the id is only stored; componentComplete then does the first read, so
    // setting the id from QML does not cause a second one.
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
    ++m_generation;
    // The lambda captures nothing: parameters are copied into the coroutine frame, while captures
    // would die with the temporary lambda at the first wait.
    [](R4FavoriteButtonState *owner, QString id) -> QCoro::Task<void> {
        const LateAnswerGuard guard(owner, owner->m_generation);
        try {
            const QStringList ids = co_await R4FavoriteStore::shared().load();
            if (guard)
                owner->setFavorite(ids.contains(id));
        } catch (const KeychainError &) {
        }
    }(this, m_tournamentId);
}

void R4FavoriteButtonState::toggle()
{
    // A toggle outranks a read still running for the same heart.
    ++m_generation;
    [](R4FavoriteButtonState *owner, QString id) -> QCoro::Task<void> {
        const LateAnswerGuard alive(owner);
        const LateAnswerGuard latest(owner, owner->m_generation);
        try {
            const bool now = co_await R4FavoriteStore::shared().toggle(id);
            if (!alive)
                co_return;
            if (latest)
                owner->setFavorite(now);
            // Sent even when a newer read or toggle has outdated this answer, because the stored
            // record did change.
            Q_EMIT owner->toggled(now);
        } catch (const KeychainError &) {
        }
    }(this, m_tournamentId);
}

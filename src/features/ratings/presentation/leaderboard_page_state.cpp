/*
 * Shows a table of players for one rating scope, with chips to switch between the scopes the
 * player has. Two loads follow each other: start() fetches the scopes, showScopes() settles which
 * one is current, and select() redraws the chips and starts the board load that ends in
 * showBoard(). The scope in m_type and m_key links the two, so it is set before the board is asked
 * for.
 */
#include "features/ratings/presentation/leaderboard_page_state.h"

#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "features/ratings/presentation/rating_text.h"

LeaderboardPageState::LeaderboardPageState(QObject *parent)
    : RatingPageState(parent), m_scopes(new LoadState(this)), m_board(new LoadState(this)),
      m_chips(new RatingCardsModel({"type", "key", "label", "selected"}, this)), m_rows(new RatingRowsModel(this))
{
    m_scopes->setLoader([this] { return fetchScopes(); });
    m_scopes->setErrorText([](std::exception_ptr) { return QStringLiteral("Рейтинг временно недоступен"); });
    // select() empties the table before it asks again, so each board load shows as loading.
    m_board->setShowLoadingOnEveryLoad(true);
    m_board->setLoader([this] { return fetchBoard(); });
    m_board->setErrorText([](std::exception_ptr) { return QStringLiteral("Не удалось загрузить таблицу"); });
    connect(m_scopes, &LoadState::loaded, this, &LeaderboardPageState::showScopes);
    connect(m_board, &LoadState::loaded, this, &LeaderboardPageState::showBoard);
}

// The second object is ignored; it is there to fit the row maker that reset() takes.
RatingRowsModel::Row LeaderboardPageState::hubRow(const QJsonObject &row, const QJsonObject &)
{
    RatingRowsModel::Row out;
    out.place = RatingText::place(row.value(QLatin1String("place")));
    out.name = JsonRead::string(row, QStringLiteral("displayName"));
    if (out.name.isEmpty())
        out.name = QStringLiteral("Участник");
    const QJsonValue played = row.value(QLatin1String("tournamentsPlayed"));
    // Only an absent or null count leaves the detail out; a count of 0 still gets its line.
    if (!played.isUndefined() && !played.isNull())
        out.detail = RatingText::value(played, {}) + QStringLiteral(" турниров");
    out.total = RatingText::value(row.value(QLatin1String("total")), {});
    return out;
}

void LeaderboardPageState::start()
{
    // Later calls do nothing, even when the first load failed.
    if (m_started)
        return;
    m_started = true;
    m_scopes->reload();
}

QCoro::Task<QVariant> LeaderboardPageState::fetchScopes()
{
    const auto api = this->api();
    const QString token = co_await this->token();
    co_return co_await api->summary(token);
}

void LeaderboardPageState::showScopes()
{
    // Kept because select() rebuilds the chips from it at each later choice without asking the
    // server again.
    m_summary = m_scopes->value().toJsonArray();
    const QList<QJsonObject> entries = JsonRead::objects(m_summary);
    bool found = false;
    for (const QJsonObject &entry : entries)
        found = found || (JsonRead::string(entry, QStringLiteral("scopeType")) == m_type
                          && JsonRead::string(entry, QStringLiteral("scopeKey")) == m_key);
    // A current scope missing from the answer gives way to the first entry. With an empty answer
    // it stays as it is, and its board is still loaded.
    if (!entries.isEmpty() && !found) {
        m_type = JsonRead::string(entries.first(), QStringLiteral("scopeType"));
        m_key = JsonRead::string(entries.first(), QStringLiteral("scopeKey"));
    }
    // The members are passed as references to themselves, so each is assigned its own value in
    // select().
    select(m_type, m_key);
}

void LeaderboardPageState::select(const QString &scopeType, const QString &scopeKey)
{
    m_type = scopeType;
    m_key = scopeKey;
    QList<QVariantMap> chips;
    for (const QJsonObject &entry : JsonRead::objects(m_summary)) {
        const QString type = JsonRead::string(entry, QStringLiteral("scopeType"));
        const QString key = JsonRead::string(entry, QStringLiteral("scopeKey"));
        chips.append({{"type", type},
                      {"key", key},
                      {"label", RatingText::scopeLabel(type) + QStringLiteral(" · ") + key},
                      {"selected", type == m_type && key == m_key}});
    }
    m_chips->setCards(std::move(chips));
    // The old rows and the player's own line go before the new load starts, so they never stand
    // under the newly chosen chip.
    m_rows->clear();
    m_me.reset();
    m_board->reload();
    Q_EMIT changed();
}

QCoro::Task<QVariant> LeaderboardPageState::fetchBoard()
{
    const auto api = this->api();
    // Both halves of the scope are copied before the wait for the token, so a select() in between
    // cannot mix one chip's type with another's key.
    const QString type = m_type;
    const QString key = m_key;
    const QString token = co_await this->token();
    // The key goes before the type; both are texts, so the compiler would not notice a swap.
    co_return co_await api->leaderboard(token, 0, key, type);
}

void LeaderboardPageState::showBoard()
{
    const QJsonObject answer = m_board->value().toJsonObject();
    const QJsonValue me = answer.value(QLatin1String("me"));
    // Anything but an object, null included, means the player has no line of their own, and
    // meShown() turns false.
    m_me = me.isObject() ? std::optional<QJsonObject>(me.toObject()) : std::nullopt;
    m_rows->reset(JsonRead::objects(answer, QStringLiteral("items")), {}, &hubRow);
    Q_EMIT changed();
}

QString LeaderboardPageState::mePlace() const
{
    return u'#' + RatingText::place(m_me.value_or(QJsonObject()).value(QLatin1String("place")));
}

QString LeaderboardPageState::meTotal() const
{
    return RatingText::value(m_me.value_or(QJsonObject()).value(QLatin1String("total")), {}) + QStringLiteral(" очков");
}

/*
 * Loads the season list once and one season's table per choice, each through its own LoadState
 * whose loader is a coroutine here. A loaded list is split into two card models by showList, which
 * may then choose the destination season; select reloads the table, and showTable turns its answer
 * into rows. The controller and the rating client must be set before start, since the loaders
 * throw without them.
 */
#include "features/ratings/presentation/r4_season_catalog_state.h"

#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "features/ratings/presentation/rating_text.h"
#include "presentation_v4/product_sections/product_format.h"

R4SeasonCatalogState::R4SeasonCatalogState(QObject *parent)
    : RatingPageState(parent), m_load(new LoadState(this)), m_table(new LoadState(this)),
      m_active(new RatingCardsModel({"id", "title", "period", "stateText"}, this)),
      m_other(new RatingCardsModel({"id", "title", "period", "stateText"}, this)),
      m_rows(new RatingCardsModel({"place", "name", "total"}, this))
{
    m_load->setLoader([this] { return fetchList(); });
    m_load->setErrorText([](std::exception_ptr) { return QStringLiteral("Не удалось загрузить сезоны"); });
    m_table->setLoader([this] { return fetchTable(); });
    m_table->setErrorText([](std::exception_ptr) { return QStringLiteral("Не удалось загрузить таблицу сезона"); });
    connect(m_load, &LoadState::loaded, this, &R4SeasonCatalogState::showList);
    connect(m_load, &LoadState::changed, this, &R4SeasonCatalogState::changed);
    connect(m_table, &LoadState::loaded, this, &R4SeasonCatalogState::showTable);
}

QString R4SeasonCatalogState::stateText(const QString &state)
{
    if (state == QLatin1String("ACTIVE"))
        return QStringLiteral("Идёт сезон");
    if (state == QLatin1String("CLOSED"))
        return QStringLiteral("Сезон завершён");
    if (state == QLatin1String("ARCHIVED"))
        return QStringLiteral("Архив сезона");
    // Any other state, an empty one included, reads as a season in preparation.
    return QStringLiteral("Подготовка сезона");
}

QString R4SeasonCatalogState::dateText(const QJsonValue &value)
{
    return ProductFormat::date(value);
}

void R4SeasonCatalogState::setDestinationSeason(const QString &id)
{
    if (m_destination == id)
        return;
    // Only the id is kept here: showList compares it with the listed seasons, so it must be set
    // before the list arrives to be chosen.
    m_destination = id;
    Q_EMIT changed();
}

void R4SeasonCatalogState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_load->reload();
}

QCoro::Task<QVariant> R4SeasonCatalogState::fetchList()
{
    // The client and the token are held in locals, so nothing of this object is read after the
    // token arrives.
    const auto api = this->api();
    const QString token = co_await this->token();
    co_return co_await api->seasons(token);
}

void R4SeasonCatalogState::showList()
{
    QList<QVariantMap> active;
    QList<QVariantMap> other;
    bool destinationListed = false;
    for (const QJsonObject &season : JsonRead::objects(m_load->value().toJsonArray())) {
        const QString id = RatingText::value(season.value(QLatin1String("id")), {});
        QString title = JsonRead::string(season, QStringLiteral("name"));
        if (title.isEmpty())
            title = JsonRead::string(season, QStringLiteral("title"));
        if (title.isEmpty())
            title = QStringLiteral("Сезон");
        const QString state = JsonRead::string(season, QStringLiteral("state"));
        QVariantMap card{{"id", id},
                         {"title", title},
                         {"period", dateText(season.value(QLatin1String("startsAt"))) + QStringLiteral(" — ")
                                        + dateText(season.value(QLatin1String("endsAt")))},
                         {"stateText", stateText(state)}};
        (state == QLatin1String("ACTIVE") ? active : other).append(card);
        // Without the empty check, a season with no readable id would match an unset destination.
        destinationListed = destinationListed || (!m_destination.isEmpty() && id == m_destination);
    }
    m_active->setCards(std::move(active));
    m_other->setCards(std::move(other));
    // Done only after both lists are filled, and at most once per answer however many cards carry
    // the id.
    if (destinationListed)
        select(m_destination);
    Q_EMIT changed();
}

// hasValue keeps the notice hidden until a list has come, while the active model is empty just
// because nothing was loaded.
bool R4SeasonCatalogState::noActiveShown() const { return m_load->hasValue() && m_active->count() == 0; }

void R4SeasonCatalogState::select(const QString &id)
{
    // Set before the reload because fetchTable reads m_selected when it starts.
    m_selected = id;
    m_table->reload();
    Q_EMIT changed();
}

QCoro::Task<QVariant> R4SeasonCatalogState::fetchTable()
{
    const auto api = this->api();
    // Copied before the first suspension, so a choice made while the token is awaited does not
    // change which season this request asks for.
    const QString id = m_selected;
    const QString token = co_await this->token();
    co_return co_await api->leaderboard(token, 0, id, QStringLiteral("SEASON_GLOBAL"));
}

void R4SeasonCatalogState::showTable()
{
    QList<QVariantMap> rows;
    for (const QJsonObject &row : JsonRead::objects(m_table->value().toJsonObject(), QStringLiteral("items"))) {
        QString name = JsonRead::string(row, QStringLiteral("displayName"));
        if (name.isEmpty())
            name = QStringLiteral("Игрок");
        rows.append({{"place", RatingText::place(row.value(QLatin1String("place")))},
                     {"name", name},
                     {"total", RatingText::total(row.value(QLatin1String("total")))}});
    }
    m_rows->setCards(std::move(rows));
    Q_EMIT changed();
}

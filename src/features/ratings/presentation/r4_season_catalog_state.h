#pragma once

#include "features/ratings/presentation/rating_cards_model.h"
#include "features/ratings/presentation/rating_client.h"

class LoadState;

// The season catalogue: active and other seasons, and the table of the chosen one. Opened with a
// destination season, it chooses that season as soon as the list holds it.
class R4SeasonCatalogState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString destinationSeason READ destinationSeason WRITE setDestinationSeason NOTIFY changed)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(LoadState *table READ table CONSTANT)
    Q_PROPERTY(QString selectedSeason READ selectedSeason NOTIFY changed)
    Q_PROPERTY(bool noActiveShown READ noActiveShown NOTIFY changed)
    // id, title, period, stateText
    Q_PROPERTY(RatingCardsModel *activeSeasons READ activeSeasons CONSTANT)
    Q_PROPERTY(RatingCardsModel *otherSeasons READ otherSeasons CONSTANT)
    // place, name, total
    Q_PROPERTY(RatingCardsModel *tableRows READ tableRows CONSTANT)
public:
    explicit R4SeasonCatalogState(QObject *parent = nullptr);

    static QString stateText(const QString &state);
    // A server date as the season card shows it, "Дата уточняется" when it does not read.
    static QString dateText(const QJsonValue &value);

    QString destinationSeason() const { return m_destination; }
    void setDestinationSeason(const QString &id);
    LoadState *load() const { return m_load; }
    LoadState *table() const { return m_table; }
    QString selectedSeason() const { return m_selected; }
    bool noActiveShown() const;
    RatingCardsModel *activeSeasons() const { return m_active; }
    RatingCardsModel *otherSeasons() const { return m_other; }
    RatingCardsModel *tableRows() const { return m_rows; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void select(const QString &id);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<QVariant> fetchList();
    QCoro::Task<QVariant> fetchTable();
    void showList();
    void showTable();

    QString m_destination;
    LoadState *m_load;
    LoadState *m_table;
    QString m_selected;
    RatingCardsModel *m_active;
    RatingCardsModel *m_other;
    RatingCardsModel *m_rows;
    bool m_started = false;
};

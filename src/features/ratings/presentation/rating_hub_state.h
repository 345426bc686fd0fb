#pragma once

#include "features/ratings/presentation/rating_cards_model.h"
#include "features/ratings/presentation/rating_client.h"

#include <QJsonArray>
#include <QVariantList>

#include <optional>

class LoadState;

// "Мои результаты": the player's results with filters, the overview (tournaments, wins and the
// exact sum of points, rounded once at display) and one chip per rating the player holds.
class RatingHubState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(QString filterLabel READ filterLabel NOTIFY changed)
    Q_PROPERTY(bool filtered READ filtered NOTIFY changed)
    Q_PROPERTY(int year READ year NOTIFY changed) // 0: all years
    Q_PROPERTY(QString seasonFilter READ seasonFilter NOTIFY changed)
    Q_PROPERTY(QString gameModeFilter READ gameModeFilter NOTIFY changed)
    Q_PROPERTY(QString leagueFilter READ leagueFilter NOTIFY changed)
    // {"value", "text"}: "Все годы" (0), then this year down to 2020
    Q_PROPERTY(QVariantList yearChoices READ yearChoices CONSTANT)
    Q_PROPERTY(bool emptyShown READ emptyShown NOTIFY changed)
    Q_PROPERTY(bool noMatchShown READ noMatchShown NOTIFY changed)
    Q_PROPERTY(QString tournamentsText READ tournamentsText NOTIFY changed)
    Q_PROPERTY(QString winsText READ winsText NOTIFY changed)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
    // label
    Q_PROPERTY(RatingCardsModel *ratings READ ratings CONSTANT)
    // title, placeText, scoreLine, ratingLine, ratingApplied, first, resultRevisionId
    Q_PROPERTY(RatingCardsModel *entries READ entries CONSTANT)
public:
    explicit RatingHubState(QObject *parent = nullptr);

    LoadState *load() const { return m_load; }
    QString filterLabel() const;
    bool filtered() const;
    int year() const { return m_year.value_or(0); }
    QString seasonFilter() const { return m_season; }
    QString gameModeFilter() const { return m_gameMode; }
    QString leagueFilter() const { return m_league; }
    QVariantList yearChoices() const;
    bool emptyShown() const;
    bool noMatchShown() const;
    QString tournamentsText() const { return QString::number(m_entries->count()); }
    QString winsText() const { return QString::number(m_wins); }
    QString pointsText() const { return m_points; }
    RatingCardsModel *ratings() const { return m_ratings; }
    RatingCardsModel *entries() const { return m_entries; }

    Q_INVOKABLE void start();
    // The filter dialog answered "Применить"; year 0 is all years.
    Q_INVOKABLE void applyFilters(int year, const QString &season, const QString &gameMode, const QString &league);
    Q_INVOKABLE void resetFilters();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<QVariant> fetch();
    void show();

    LoadState *m_load;
    RatingCardsModel *m_ratings;
    RatingCardsModel *m_entries;
    std::optional<int> m_year;
    QString m_season;
    QString m_gameMode;
    QString m_league;
    int m_wins = 0;
    QString m_points = QStringLiteral("0");
    bool m_started = false;
};

/*
 * Gives QML one league's table as a load state, a row model and texts about the player's own
 * result. A page sets leagueCode first and then calls start(); reload() repeats the request. The
 * two object properties keep their pointers for the page's whole life, while the others are read
 * again on changed().
 */
#pragma once

#include "features/ratings/presentation/rating_client.h"
#include "features/ratings/presentation/rating_rows_model.h"

class LoadState;

// The table of one league: its rows and the player's own result.
class LeagueLeaderboardPageState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString leagueCode READ leagueCode WRITE setLeagueCode NOTIFY changed)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(RatingRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool meShown READ meShown NOTIFY changed)
    Q_PROPERTY(QString mePlace READ mePlace NOTIFY changed)
    Q_PROPERTY(QString meText READ meText NOTIFY changed)
public:
    explicit LeagueLeaderboardPageState(QObject *parent = nullptr);

    static RatingRowsModel::Row leagueRow(const QJsonObject &row, const QJsonObject &me);

    QString leagueCode() const { return m_code; }
    void setLeagueCode(const QString &code);
    LoadState *load() const { return m_load; }
    RatingRowsModel *rows() const { return m_rows; }
    bool meShown() const { return !m_me.isEmpty(); }
    QString mePlace() const;
    QString meText() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<QVariant> fetch();
    void show();

    QString m_code;
    LoadState *m_load;
    RatingRowsModel *m_rows;
    // Empty until an answer brings the player's own entry; meShown() is false for as long.
    QJsonObject m_me;
    // Set by start() and reload() alike, so a start() after either one does not load again.
    bool m_started = false;
};

#pragma once

#include "features/ratings/presentation/rating_cards_model.h"
#include "features/ratings/presentation/rating_client.h"
#include "features/ratings/presentation/rating_rows_model.h"

class LoadState;

// The rating hub's table: the first page of one of the ratings the player holds, chosen by chips.
// Each chip starts a new board load; the answer of an overtaken one is dropped by the load's
// generation, so it shows neither a table nor a failure.
class LeaderboardPageState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState *scopes READ scopes CONSTANT)
    Q_PROPERTY(LoadState *board READ board CONSTANT)
    // type, key, label, selected
    Q_PROPERTY(RatingCardsModel *chips READ chips CONSTANT)
    Q_PROPERTY(RatingRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString scopeType READ scopeType NOTIFY changed)
    Q_PROPERTY(QString scopeKey READ scopeKey NOTIFY changed)
    Q_PROPERTY(bool meShown READ meShown NOTIFY changed)
    Q_PROPERTY(QString mePlace READ mePlace NOTIFY changed)
    Q_PROPERTY(QString meTotal READ meTotal NOTIFY changed)
public:
    explicit LeaderboardPageState(QObject *parent = nullptr);

    static RatingRowsModel::Row hubRow(const QJsonObject &row, const QJsonObject &me);

    LoadState *scopes() const { return m_scopes; }
    LoadState *board() const { return m_board; }
    RatingCardsModel *chips() const { return m_chips; }
    RatingRowsModel *rows() const { return m_rows; }
    QString scopeType() const { return m_type; }
    QString scopeKey() const { return m_key; }
    bool meShown() const { return m_me.has_value(); }
    QString mePlace() const;
    QString meTotal() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void select(const QString &scopeType, const QString &scopeKey);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<QVariant> fetchScopes();
    QCoro::Task<QVariant> fetchBoard();
    void showScopes();
    void showBoard();

    LoadState *m_scopes;
    LoadState *m_board;
    RatingCardsModel *m_chips;
    RatingRowsModel *m_rows;
    QJsonArray m_summary;
    QString m_type = QStringLiteral("GLOBAL");
    QString m_key = QStringLiteral("global");
    std::optional<QJsonObject> m_me;
    bool m_started = false;
};

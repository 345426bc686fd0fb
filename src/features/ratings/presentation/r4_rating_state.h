#pragma once

#include "features/ratings/presentation/rating_client.h"
#include "features/ratings/presentation/rating_rows_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantList>

#include <optional>

class LoadState;

// The Rating section: one leaderboard at a time by scope (global, league, authors), the own
// position, the league chips and "Показать ещё". A counter raised by each scope or league choice
// keeps an answer to an earlier choice from becoming the base of the next page.
class R4RatingState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Scope scope READ scope NOTIFY changed)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(RatingRowsModel *rows READ rows CONSTANT)
    // {"code", "label", "selected"} per league; shown only in the league scope.
    Q_PROPERTY(QVariantList leagueChips READ leagueChips NOTIFY changed)
    Q_PROPERTY(bool chipsShown READ chipsShown NOTIFY changed)
    Q_PROPERTY(bool meShown READ meShown NOTIFY changed)
    Q_PROPERTY(QString mePlace READ mePlace NOTIFY changed)
    Q_PROPERTY(QString meTotal READ meTotal NOTIFY changed)
    Q_PROPERTY(bool emptyShown READ emptyShown NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(bool moreShown READ moreShown NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)
    Q_PROPERTY(QString loadMoreError READ loadMoreError NOTIFY changed)
public:
    enum class Scope { Global, League, Season, Authors };
    Q_ENUM(Scope)

    explicit R4RatingState(QObject *parent = nullptr);
    ~R4RatingState() override;

    static QString scopeType(Scope scope);
    static RatingRowsModel::Row playerRow(const QJsonObject &row, const QJsonObject &me);
    static RatingRowsModel::Row authorRow(const QJsonObject &row, const QJsonObject &me);

    Scope scope() const { return m_scope; }
    LoadState *load() const { return m_load; }
    RatingRowsModel *rows() const { return m_rows; }
    QVariantList leagueChips() const;
    bool chipsShown() const { return m_scope == Scope::League && !m_leagues.isEmpty(); }
    bool meShown() const;
    QString mePlace() const;
    QString meTotal() const;
    bool emptyShown() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString heading() const;
    QString caption() const;
    bool moreShown() const;
    bool loadingMore() const { return m_loadingMore; }
    QString moreText() const { return m_loadingMore ? QStringLiteral("Загружаем…") : QStringLiteral("Показать ещё"); }
    QString loadMoreError() const { return m_loadMoreError; }
    QString selectedLeague() const { return m_selectedLeague.value_or(QString()); }

    // The first load; later calls do nothing.
    Q_INVOKABLE void start();
    // A scope tab; Season opens the season catalogue (seasonsRequested) and changes nothing here.
    Q_INVOKABLE void selectScope(Scope scope);
    Q_INVOKABLE void selectLeague(const QString &code);
    Q_INVOKABLE void loadMore();

Q_SIGNALS:
    void changed();
    void seasonsRequested();

private:
    QCoro::Task<QVariant> loadPage();
    QCoro::Task<void> fetchMore();
    // The answer now drawn: the page, else the load's value.
    QJsonObject shownPage() const;
    void showAnswer();
    void restart();

    LoadState *m_load = nullptr;
    RatingRowsModel *m_rows = nullptr;
    Scope m_scope = Scope::Global;
    std::optional<QString> m_selectedLeague;
    QList<QJsonObject> m_leagues;
    std::optional<QString> m_ownLeague;
    std::optional<QJsonObject> m_page;
    QString m_pageKey; // the scope key the page's first rows were asked with
    bool m_loadingMore = false;
    QString m_loadMoreError;
    int m_counter = 0;
    bool m_started = false;
};

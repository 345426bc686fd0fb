#pragma once

#include "core/async/load_state.h"
#include "platform/app_lifecycle.h"
#include "presentation_v4/features/tournaments/r4_tournament_filters.h"
#include "presentation_v4/features/tournaments/tournament_list_model.h"
#include "presentation_v4/product_sections/product_clients.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <qqmlregistration.h>

#include <memory>
#include <optional>

class ClockTimer;

// The Tournaments section: three tabs, the search text and the filters applied on the device,
// the last answer of each tab, and the 10 s refresh while the section is visible. Every text and
// panel it shows is decided here; the view lays them out.
class TournamentsSectionState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ProductClients *clients READ clients WRITE setClients NOTIFY clientsChanged)
    Q_PROPERTY(bool sectionVisible READ sectionVisible WRITE setSectionVisible NOTIFY sectionVisibleChanged)
    // The page pushed for a tournament, with the properties clients and tournamentId.
    Q_PROPERTY(QQmlComponent *detailPage MEMBER m_detailPage NOTIFY detailPageChanged)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY changed)
    Q_PROPERTY(bool offersReset READ offersReset NOTIFY changed)
    Q_PROPERTY(Panel panel READ panel NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(LoadState *data READ data CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    enum class Panel { Loading, Failed, Empty, List };
    Q_ENUM(Panel)
    static constexpr int tabCount = 3;
    static constexpr qint64 pollMs = 10'000;

    explicit TournamentsSectionState(QObject *parent = nullptr);
    ~TournamentsSectionState() override;

    ProductClients *clients() const { return m_clients; }
    void setClients(ProductClients *clients);
    bool sectionVisible() const { return m_visible; }
    void setSectionVisible(bool visible);
    int selected() const { return m_selected; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    const R4TournamentFilters &filters() const { return m_filters; }
    void setFilters(const R4TournamentFilters &filters);
    bool filtersActive() const { return m_filters.active(); }
    bool offersReset() const { return filtersActive() || !m_query.isEmpty(); }
    Panel panel() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    LoadState *data() const { return m_data; }
    bool busy() const { return m_busy; }
    const QHash<QString, QString> &leagueNames() const { return m_leagueNames; }

    // The cards of a tab (each tab keeps its own list, so its scroll position stays).
    Q_INVOKABLE TournamentListModel *model(int tab) const;
    // The shown, filtered tournaments of the selected tab.
    QList<QJsonObject> listed() const;

    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void resetSearchAndFilters();
    // Opens the filter sheet over the context's window.
    Q_INVOKABLE void openFilters(QQuickItem *context);
    // Opens a tournament's page; the list is refreshed when it closes.
    Q_INVOKABLE void open(const QString &tournamentId);

    QCoro::Task<void> refreshTask();
    QCoro::Task<void> openFiltersTask(QQuickItem *context);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void clientsChanged();
    void sectionVisibleChanged();
    void detailPageChanged();
    void changed();
    void message(const QString &text);

private:
    QCoro::Task<QJsonObject> loadSelected();
    QCoro::Task<QJsonObject> load(int tab);
    QCoro::Task<QVariant> loadData();
    void start();
    void updateList();
    std::optional<QJsonObject> shownValue() const;
    void lifecycleChanged(AppLifecycle::State state);

    QPointer<ProductClients> m_clients;
    QPointer<QQmlComponent> m_detailPage;
    bool m_visible = false;
    bool m_complete = false;
    bool m_started = false;
    int m_selected = 0;
    int m_dataTab = 0;
    QString m_query;
    R4TournamentFilters m_filters;
    QHash<int, QJsonObject> m_cache;
    LoadState *m_data = nullptr;
    std::unique_ptr<ClockTimer> m_poll;
    bool m_busy = false;
    int m_sequence = 0;
    QHash<QString, QString> m_leagueNames;
    TournamentListModel *m_models[tabCount];
};

#pragma once

#include "presentation_v4/features/tournaments/tournament_list_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <qqmlregistration.h>

#include "presentation_v4/product_sections/product_clients.h"

// "Избранные турниры": the favourites of this device that stand on the catalogue's first page,
// in the catalogue's order. Loaded when the page is made and after any of its hearts changes; a
// failed load keeps the loading panel (opening the page again loads again).
class FavoriteTournamentsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ProductClients *clients READ clients WRITE setClients NOTIFY clientsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(TournamentListModel *model READ model CONSTANT)
public:
    explicit FavoriteTournamentsScreenState(QObject *parent = nullptr);

    ProductClients *clients() const { return m_clients; }
    void setClients(ProductClients *clients);
    bool loaded() const { return m_loaded; }
    TournamentListModel *model() { return &m_model; }

    Q_INVOKABLE void reload();
    // The tournament page over this one.
    Q_INVOKABLE void openTournament(const QString &tournamentId);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void clientsChanged();
    void changed();

private:
    QPointer<ProductClients> m_clients;
    TournamentListModel m_model;
    bool m_loaded = false;
    bool m_complete = false;
    quint64 m_generation = 0;
};

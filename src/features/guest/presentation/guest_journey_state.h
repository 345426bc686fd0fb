#pragma once

#include "core/async/load_state.h"
#include "core/config/app_config.h"
#include "core/di/app_dependencies.h"
#include "features/auth/application/auth_controller.h"
#include "features/guest/application/guest_session_controller.h"
#include "features/guest/presentation/guest_catalog_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <qqmlregistration.h>

#include <memory>
#include <optional>

class GuestApi;
class TournamentApi;

// The guest page "Игра без профиля": the public catalogue, and the clients and the guest session
// that the enrolment form, the guest lobby and the live game use while they lie over this page.
// The configuration is taken from the sign-in flow's session controller; everything is made on
// first use and lives as long as the page. The catalogue is loaded once the component is complete.
class GuestJourneyState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Only its API's configuration is read.
    Q_PROPERTY(AuthController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // The pages this journey opens: the form (tournament, journey) and the lobby (tournamentId, journey).
    Q_PROPERTY(QQmlComponent *enrollmentPage MEMBER m_enrollmentPage NOTIFY pagesChanged)
    Q_PROPERTY(QQmlComponent *lobbyPage MEMBER m_lobbyPage NOTIFY pagesChanged)
    Q_PROPERTY(LoadState *catalog READ catalog CONSTANT)
    Q_PROPERTY(GuestCatalogModel *tournaments READ tournaments CONSTANT)
    // The catalogue answered and lists no tournament.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(GuestSessionController *session READ session NOTIFY controllerChanged)
    // The configuration, for the practice card, which makes its own clients.
    Q_PROPERTY(AppDependencies *config READ config NOTIFY controllerChanged)

public:
    explicit GuestJourneyState(QObject *parent = nullptr);
    ~GuestJourneyState() override;

    void classBegin() override {}
    void componentComplete() override;

    AuthController *controller() const { return m_controller; }
    void setController(AuthController *controller);
    LoadState *catalog() const { return m_catalog; }
    GuestCatalogModel *tournaments() const { return m_tournaments; }
    bool empty() const { return m_catalog->hasValue() && m_tournaments->rowCount() == 0; }

    // Null until the configuration is known.
    GuestSessionController *session() const { return m_session; }
    AppDependencies *config() const { return m_dependencies; }
    std::shared_ptr<GuestApi> guestApi() const { return m_guestApi; }
    QQmlComponent *lobbyPage() const { return m_lobbyPage; }

    // Pushes the enrolment form for a row of the catalogue.
    Q_INVOKABLE void open(int row);

Q_SIGNALS:
    void controllerChanged();
    void pagesChanged();
    void changed();

private:
    void makeClients();
    void start();

    QPointer<AuthController> m_controller;
    std::optional<AppConfig> m_config;
    std::shared_ptr<TournamentApi> m_tournamentApi;
    std::shared_ptr<GuestApi> m_guestApi;
    GuestSessionController *m_session = nullptr;
    AppDependencies *m_dependencies = nullptr;
    LoadState *m_catalog;
    GuestCatalogModel *m_tournaments;
    QPointer<QQmlComponent> m_enrollmentPage;
    QPointer<QQmlComponent> m_lobbyPage;
    bool m_complete = false;
    bool m_started = false;
};

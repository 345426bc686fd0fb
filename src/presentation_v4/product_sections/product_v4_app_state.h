#pragma once

#include "core/async/load_state.h"
#include "presentation_v4/product_sections/product_clients.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>

class AuthController;

// The signed-in shell: its four sections, the documents gate and the unfinished-game gate in
// front of them, and the router of notification destinations. The legal catalogue load and the
// active-game check start together when the shell is first built.
class ProductV4AppState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AuthController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(ProductClients *clients READ clients NOTIFY controllerChanged)
    // The tournament page the shell pushes (clients, tournamentId).
    Q_PROPERTY(QQmlComponent *tournamentPage MEMBER m_tournamentPage NOTIFY pagesChanged)
    // The notification inbox (clients, router).
    Q_PROPERTY(QQmlComponent *notificationsPage MEMBER m_notificationsPage NOTIFY pagesChanged)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    Q_PROPERTY(bool accepted READ accepted NOTIFY changed)
    Q_PROPERTY(bool gateOpen READ gateOpen NOTIFY changed)
    Q_PROPERTY(bool legalFailed READ legalFailed NOTIFY changed)
    Q_PROPERTY(Application application READ application NOTIFY changed)
    Q_PROPERTY(bool canResume READ canResume NOTIFY changed)
    Q_PROPERTY(QVariantMap activeGame READ activeGame NOTIFY changed)
    Q_PROPERTY(LoadState *legalCatalog READ legalCatalog CONSTANT)
    Q_PROPERTY(LoadState *activeGameLoad READ activeGameLoad CONSTANT)

public:
    // What the shell's application layer shows.
    enum class Application { Waiting, Failed, LiveGame, Sections };
    Q_ENUM(Application)

    // Where a tapped notification leads.
    enum class Destination { TournamentDetail, TournamentResult, SeasonCatalog, RatingHub, Achievement, SecuritySettings, None };
    struct Route {
        Destination destination = Destination::None;
        QString id;
        bool idIsUuid = false;
    };
    static Route routeFor(const QVariantMap &item);
    static bool isUuid(const QVariant &value);

    explicit ProductV4AppState(QObject *parent = nullptr);
    ~ProductV4AppState() override;

    AuthController *controller() const { return m_controller; }
    void setController(AuthController *controller);
    ProductClients *clients() const { return m_clients; }
    int selected() const { return m_selected; }
    bool resume() const { return m_resume; }
    bool accepted() const;
    bool gateOpen() const;
    bool legalFailed() const;
    Application application() const;
    bool canResume() const;
    QVariantMap activeGame() const;
    LoadState *legalCatalog() const { return m_legal; }
    LoadState *activeGameLoad() const { return m_active; }

    Q_INVOKABLE void select(int index);
    // Home's "Вернуться в игру".
    Q_INVOKABLE void resumeGame();
    Q_INVOKABLE void retryLegalCatalog();
    Q_INVOKABLE void retryActiveGame();
    // The live game's callbacks.
    Q_INVOKABLE void gameFinished();
    Q_INVOKABLE void gameLeft();
    // The documents gate's callbacks; signOut is also the profile's way out.
    Q_INVOKABLE void legalAccepted();
    Q_INVOKABLE void signOut();

    // Opens the notification inbox; resolves when it closes.
    QCoro::Task<void> openNotifications();
    Q_INVOKABLE void showNotifications() { openNotifications(); }
    // Routes one tapped notification; resolves when the page it opened closes, at once when it
    // opened none. A failed token or history read fails the call.
    QCoro::Task<void> openNotificationDestination(QVariantMap item);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void controllerChanged();
    void pagesChanged();
    void changed();
    void snackMessage(const QString &text);

private:
    void start();
    using Request = std::function<QCoro::Task<QJsonObject>(ProductClientSet &, QString)>;
    // Awaits a fresh token, then one request on the shell's clients.
    QCoro::Task<QVariant> withToken(Request request);
    QCoro::Task<QVariant> loadLegalCatalog();
    QCoro::Task<QVariant> loadActiveGame();
    QCoro::Task<QVariant> push(QQmlComponent *page, QVariantMap properties);
    // What a rating page is opened with: the session controller and the rating client.
    QVariantMap ratingPage() const;

    QPointer<AuthController> m_controller;
    ProductClients *m_clients = nullptr;
    QPointer<QQmlComponent> m_tournamentPage;
    QPointer<QQmlComponent> m_notificationsPage;
    LoadState *m_legal = nullptr;
    LoadState *m_active = nullptr;
    int m_selected = 0;
    bool m_resume = false;
    bool m_legalAccepted = false;
    bool m_complete = false;
    bool m_started = false;
};

#pragma once

#include "core/async/load_state.h"
#include "features/notifications/presentation/notification_list_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>

#include "presentation_v4/product_sections/product_clients.h"
#include "presentation_v4/product_sections/product_v4_app_state.h"

// The notification inbox: the list (its loading panel on every load), opening one notification
// (marked read first while unread, then handed to the destination router) and marking all read.
// Opening and marking all are exclusive: while one runs, the other calls do nothing.
class NotificationInboxState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ProductClients *clients READ clients WRITE setClients NOTIFY clientsChanged)
    // The shell whose destination router opens a tapped notification.
    Q_PROPERTY(ProductV4AppState *router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(NotificationListModel *model READ model CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
public:
    using Opener = std::function<QCoro::Task<void>(QVariantMap)>;

    explicit NotificationInboxState(QObject *parent = nullptr);

    ProductClients *clients() const { return m_clients; }
    void setClients(ProductClients *clients);
    ProductV4AppState *router() const { return m_router; }
    void setRouter(ProductV4AppState *router);
    // What opens a tapped notification in place of the shell's router.
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    LoadState *load() const { return m_load; }
    NotificationListModel *model() { return &m_model; }
    bool busy() const { return m_busy; }
    bool empty() const { return m_model.rowCount() == 0; }
    QString heading() const { return headingFor(m_model.unreadCount()); }

    static QString headingFor(int unread);
    static QString failureText();

    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void readAll();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void clientsChanged();
    void routerChanged();
    void changed();
    // The 4-second snack bar.
    void showError(const QString &text);

private:
    QCoro::Task<QVariant> loadInbox();
    QCoro::Task<void> run(QJsonObject item);
    QCoro::Task<void> runReadAll();
    void setBusy(bool busy);

    QPointer<ProductClients> m_clients;
    QPointer<ProductV4AppState> m_router;
    Opener m_opener;
    LoadState *m_load = nullptr;
    NotificationListModel m_model;
    bool m_busy = false;
    bool m_complete = false;
};

#pragma once

#include "core/async/load_state.h"
#include "features/notifications/presentation/notification_preference_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "presentation_v4/product_sections/product_clients.h"

// The notification switches: each change is written at once and the list reloaded, so a switch
// shows the server's state, never a guess. One write at a time.
class NotificationPreferencesState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ProductClients *clients READ clients WRITE setClients NOTIFY clientsChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(NotificationPreferenceModel *model READ model CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
public:
    explicit NotificationPreferencesState(QObject *parent = nullptr);

    ProductClients *clients() const { return m_clients; }
    void setClients(ProductClients *clients);
    LoadState *load() const { return m_load; }
    NotificationPreferenceModel *model() { return &m_model; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_error; }

    static QString writeFailedText();

    // Writes the switch of one row; nothing while a write runs or for a mandatory pair.
    Q_INVOKABLE void toggle(int row, bool value);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void clientsChanged();
    void changed();

private:
    QCoro::Task<QVariant> loadPreferences();
    QCoro::Task<void> write(QJsonObject preference, bool value);

    QPointer<ProductClients> m_clients;
    LoadState *m_load = nullptr;
    NotificationPreferenceModel m_model;
    bool m_busy = false;
    bool m_complete = false;
    QString m_error;
};

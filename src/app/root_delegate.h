#pragma once

#include "app/compatibility_api.h"
#include "app/root_session.h"
#include "core/async/load_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <memory>

// Decides the one root page: the launch screen while the version check runs, the retry page when
// it fails, the update page when the server wants a newer client, otherwise the sign-in flow.
// Used by the root only.
class RootDelegate : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Page page READ page NOTIFY changed)
    // The file the root shows for the page.
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // The version check; its "Повторить" is the load's reload, which shows the launch screen again.
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(RootSession *controller READ controller CONSTANT)
public:
    enum class Page { Launch, Retry, Update, SignIn };
    Q_ENUM(Page)

    RootDelegate(RootSession *controller, std::unique_ptr<CompatibilityApi> compatibility, QObject *parent = nullptr);
    ~RootDelegate() override;

    Page page() const;
    QUrl pageUrl() const;
    QString icon() const;
    QString title() const;
    QString message() const;
    LoadState *load() const { return m_load; }
    RootSession *controller() const { return m_controller; }

    // Starts the check once; later calls do nothing.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void changed();

private:
    QPointer<RootSession> m_controller;
    std::shared_ptr<CompatibilityApi> m_compatibility;
    LoadState *m_load = nullptr;
};

#pragma once

#include "app/compatibility_api.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <memory>

#include "app/root_session.h"

// Decides the one root page: the launch screen while the version check runs, the retry page when
// it fails, the update page when the server wants a newer client, otherwise the sign-in flow.
// Used by the root only.
class RootDelegate : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Page page READ page NOTIFY changed)
    Q_PROPERTY(QString pageName READ pageName NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool hasAction READ hasAction NOTIFY changed)
    Q_PROPERTY(RootSession *controller READ controller CONSTANT)
public:
    enum class Page { launch, retry, update, signIn };
    Q_ENUM(Page)

    RootDelegate(RootSession *controller, std::unique_ptr<CompatibilityApi> compatibility, QObject *parent = nullptr);
    ~RootDelegate() override;

    Page page() const { return m_page; }
    QString pageName() const;
    QString icon() const;
    QString title() const;
    QString message() const;
    bool hasAction() const { return m_page == Page::retry; }
    RootSession *controller() const { return m_controller; }

    // Starts the check once; later calls do nothing.
    Q_INVOKABLE void start();
    // "Повторить": a new check replaces the one on screen; the earlier one's result is dropped.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> runCheck(int generation);
    void show(Page page);

    QPointer<RootSession> m_controller;
    std::unique_ptr<CompatibilityApi> m_compatibility;
    bool m_started = false;
    int m_generation = 0;
    Page m_page = Page::launch;
    QString m_minimumVersion;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

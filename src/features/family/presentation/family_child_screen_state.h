#pragma once

#include "features/family/presentation/family_child_page_state.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

class QQuickItem;

// "Профиль ребёнка": one linked child as the parent sees it, with what the child still needs
// before tournaments, and the parent's actions: the profile edit, the e-mail confirmation, the
// documents gate for the child, the child's subscription (production builds), the history and
// unlinking. The page reloads after each action's dialog or page closes (the history excepted).
class FamilyChildScreenState : public FamilyChildPageState {
    Q_OBJECT
    QML_ELEMENT
    // Set while the e-mail confirmation or unlinking runs.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The restricted panel's sentence after a failed load.
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)

    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QStringList profileLines READ profileLines NOTIFY changed)
    // The requirement rows: {title, text, met}.
    Q_PROPERTY(QVariantMap profileCheck READ profileCheck NOTIFY changed)
    Q_PROPERTY(QVariantMap contactCheck READ contactCheck NOTIFY changed)
    Q_PROPERTY(QVariantMap permissionCheck READ permissionCheck NOTIFY changed)
    Q_PROPERTY(QVariantMap statusCheck READ statusCheck NOTIFY changed)
    Q_PROPERTY(bool contactVerified READ contactVerified NOTIFY changed)
    Q_PROPERTY(QString contactActionText READ contactActionText NOTIFY changed)

    // The subscription card, in production builds only.
    Q_PROPERTY(bool subscriptionShown READ subscriptionShown NOTIFY clientsChanged)
    Q_PROPERTY(bool billingVisible READ billingVisible NOTIFY changed)
    Q_PROPERTY(QString subscriptionLine READ subscriptionLine NOTIFY changed)
    Q_PROPERTY(QString recipientLine READ recipientLine NOTIFY changed)
    Q_PROPERTY(QString accessLine READ accessLine NOTIFY changed)
public:
    explicit FamilyChildScreenState(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString failureText() const;

    QString displayName() const;
    QStringList profileLines() const;
    QVariantMap profileCheck() const;
    QVariantMap contactCheck() const;
    QVariantMap permissionCheck() const;
    QVariantMap statusCheck() const;
    bool contactVerified() const;
    QString contactActionText() const;
    bool subscriptionShown() const;
    bool billingVisible() const;
    QString subscriptionLine() const;
    QString recipientLine() const;
    QString accessLine() const;

    // "Активен · до 5.3.2027": the state's word and, when validUntil reads as a date-time, the
    // day as written there.
    static QString subscriptionText(const QJsonObject &subscription);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void edit();
    Q_INVOKABLE void confirmContact();
    Q_INVOKABLE void openDocuments();
    Q_INVOKABLE void openSubscription();
    Q_INVOKABLE void unlink();

    QCoro::Task<void> editProfile();
    QCoro::Task<void> contact();
    QCoro::Task<void> documents();
    QCoro::Task<void> subscription();
    QCoro::Task<void> unlinkChild();

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void closeDocuments();

private:
    QJsonObject overview() const;
    QQuickItem *page() const;
    void showFailure(std::exception_ptr failure);
    void setBusy(bool busy);
    bool isTopPage(QQuickItem *item) const;

    bool m_busy = false;
    QPointer<QQuickItem> m_documents;
};

#pragma once

#include "features/billing/presentation/billing_client.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace LiveSubscriptionCards {
Q_NAMESPACE
QML_ELEMENT
// The page's main card: the confirmed membership, the heading over several tariffs, the offer of
// one tariff, or none.
enum class MainCard { None, Details, TariffHeading, Offer };
Q_ENUM_NS(MainCard)
// What stands below it: the attempt's status, the checkout form, the line that explains why no
// checkout is offered, or nothing.
enum class Lower { Nothing, AttemptStatus, CheckoutForm, Explanation };
Q_ENUM_NS(Lower)
} // namespace LiveSubscriptionCards
using LiveSubscriptionCards::Lower;
using LiveSubscriptionCards::MainCard;

// The state badge of a confirmed membership.
struct LiveSubscriptionBadge {
    QString label;
    QString icon;
    QColor tint;
};

// The live subscription page of the own account or of one child: reads how the membership
// purchase stands, shows the confirmed membership or the offer, creates the checkout attempt and
// opens its payment page in the browser, reads the attempt again when the program returns to the
// foreground, and turns renewal off. One step at a time; a step asked for while one runs is
// dropped. Outside production builds it sends nothing. Made by LiveSubscriptionScreen.qml, which
// sets controller, repository (taken over when it has no parent) and the child; the first read
// starts once the component is complete.
class LiveSubscriptionState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The AuthController, or any QObject that is an AccessTokenProvider.
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY sourcesChanged)
    Q_PROPERTY(BillingClient *repository READ repository WRITE setRepository NOTIFY sourcesChanged)
    Q_PROPERTY(QString childId READ childId WRITE setChildId NOTIFY sourcesChanged)
    Q_PROPERTY(QString childName READ childName WRITE setChildName NOTIFY sourcesChanged)

    Q_PROPERTY(bool pilotEnabled READ pilotEnabled NOTIFY sourcesChanged)
    Q_PROPERTY(QString title READ title NOTIFY sourcesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString failureSentence READ failureText CONSTANT)
    Q_PROPERTY(MainCard mainCard READ mainCard NOTIFY changed)
    Q_PROPERTY(Lower lower READ lower NOTIFY changed)

    // The confirmed membership.
    Q_PROPERTY(bool autoRenew READ autoRenew NOTIFY changed)
    Q_PROPERTY(QString detailsChildName READ detailsChildName NOTIFY changed)
    Q_PROPERTY(QString paidUntil READ paidUntil NOTIFY changed)
    Q_PROPERTY(QString tariffTitle READ tariffTitle NOTIFY changed)
    Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY changed)
    Q_PROPERTY(QString badgeIcon READ badgeIcon NOTIFY changed)
    Q_PROPERTY(QColor badgeTint READ badgeTint NOTIFY changed)
    Q_PROPERTY(bool canCancelRenewal READ canCancelRenewal NOTIFY changed)

    // The heading card over several tariffs, and the offer card of one.
    Q_PROPERTY(QString headingLine READ headingLine NOTIFY changed)
    Q_PROPERTY(int priceRub READ priceRub NOTIFY changed)
    Q_PROPERTY(QString offerTitle READ offerTitle NOTIFY changed)
    Q_PROPERTY(QString offerHeadline READ offerHeadline NOTIFY changed)
    Q_PROPERTY(QString offerRecipient READ offerRecipient NOTIFY changed)
    Q_PROPERTY(QString offerNote READ offerNote NOTIFY changed)
    Q_PROPERTY(bool forChild READ forChild NOTIFY sourcesChanged)

    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(bool showsReturnToPayment READ showsReturnToPayment NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool showsRefresh READ showsRefresh NOTIFY changed)

    // The checkout form: the tariff rows (maps with "code", "title", "price", "subtitle" and
    // "selected"), the e-mail, the renewal tick box and the pay button.
    Q_PROPERTY(QVariantList tariffRows READ tariffRows NOTIFY tariffsChanged)
    Q_PROPERTY(bool inputsEnabled READ inputsEnabled NOTIFY changed)
    Q_PROPERTY(QString receiptEmail READ receiptEmail WRITE setReceiptEmail NOTIFY emailChanged)
    Q_PROPERTY(bool showsRenewalChoice READ showsRenewalChoice NOTIFY changed)
    Q_PROPERTY(bool renewalChoice READ renewalChoice WRITE setRenewalChoice NOTIFY changed)
    Q_PROPERTY(QString renewalLabel READ renewalLabel NOTIFY changed)
    Q_PROPERTY(QString payLabel READ payLabel NOTIFY changed)
    Q_PROPERTY(bool payEnabled READ payEnabled NOTIFY emailChanged)

public:
    explicit LiveSubscriptionState(QObject *parent = nullptr);
    ~LiveSubscriptionState() override;

    static QString failureText();
    static QString attemptStatusLine(const QString &status);
    static LiveSubscriptionBadge badgeFor(const QString &state);
    // "1 месяц", "3 месяца", "5 месяцев" followed by " в подарок · Разовая оплата без продления".
    static QString giftLine(qint64 months);
    // Only an https URL without user information on one of the hosts, compared in lower case.
    static bool checkoutUrlAllowed(const QString &url, const QStringList &allowedHosts);

    QObject *controller() const { return m_controller; }
    void setController(QObject *controller);
    BillingClient *repository() const { return m_client; }
    void setRepository(BillingClient *client);
    QString childId() const { return m_childId; }
    void setChildId(const QString &id);
    QString childName() const { return m_childName; }
    void setChildName(const QString &name);

    bool pilotEnabled() const;
    QString title() const;
    bool busy() const { return m_busy; }
    bool failed() const { return m_failed; }
    MainCard mainCard() const;
    Lower lower() const;

    bool autoRenew() const { return m_autoRenew; }
    QString detailsChildName() const;
    QString paidUntil() const;
    QString tariffTitle() const;
    QString badgeLabel() const { return badgeFor(subscriptionState()).label; }
    QString badgeIcon() const { return badgeFor(subscriptionState()).icon; }
    QColor badgeTint() const { return badgeFor(subscriptionState()).tint; }
    bool canCancelRenewal() const { return m_autoRenew && !m_busy; }

    QString headingLine() const;
    int priceRub() const;
    QString offerTitle() const;
    QString offerHeadline() const;
    QString offerRecipient() const;
    QString offerNote() const;
    bool forChild() const { return !m_childId.isEmpty(); }

    QString statusLine() const;
    bool showsReturnToPayment() const;
    QString explanation() const;
    bool showsRefresh() const;

    QVariantList tariffRows() const;
    bool inputsEnabled() const { return !m_busy && !m_requestId; }
    QString receiptEmail() const { return m_email; }
    void setReceiptEmail(const QString &email);
    bool emailValid() const;
    bool showsRenewalChoice() const { return canChooseRenewal(); }
    bool renewalChoice() const { return m_renewalChoice; }
    void setRenewalChoice(bool choice);
    QString renewalLabel() const;
    QString payLabel() const;
    bool payEnabled() const { return !m_busy && emailValid(); }

    const std::optional<QString> &requestId() const { return m_requestId; }
    const std::optional<QString> &consentVersion() const { return m_consentVersion; }

    // "Обновить статус" and the return to the foreground.
    Q_INVOKABLE void refresh();
    // The pay button.
    Q_INVOKABLE void purchase();
    // "Отключить автопродление".
    Q_INVOKABLE void cancelRenewal();
    // "Вернуться к оплате": the stored payment page once more.
    Q_INVOKABLE void returnToPayment();
    // A tariff row; only while the inputs are enabled.
    Q_INVOKABLE void selectTariff(const QString &code);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void sourcesChanged();
    void changed();
    // Typing changes only the e-mail and the pay button; every other change also emits it.
    void emailChanged();
    // The tariff list or the selected code changed: the rows are made anew only then.
    void tariffsChanged();

private:
    using Step = QCoro::Task<void> (LiveSubscriptionState::*)(QString token);

    QCoro::Task<void> run(Step step);
    QCoro::Task<void> refreshStep(QString token);
    QCoro::Task<void> purchaseStep(QString token);
    QCoro::Task<void> cancelStep(QString token);
    QCoro::Task<void> returnStep(QString token);
    QCoro::Task<void> open(QString url);
    QCoro::Task<bool> checkStorefront();

    std::shared_ptr<BillingRepository> billing() const;
    QJsonObject selected() const;
    bool recurring() const;
    bool canChooseRenewal() const;
    bool willRenew() const;
    bool checkoutFormShown() const;
    QString subscriptionState() const;
    QString recipientName() const;

    QPointer<QObject> m_controller;
    QPointer<BillingClient> m_client;
    QString m_childId;
    QString m_childName;
    bool m_complete = false;

    QString m_email;
    std::optional<QString> m_beneficiaryId;
    std::optional<QString> m_attemptId;
    std::optional<QString> m_confirmationUrl;
    std::optional<QString> m_consentVersion;
    std::optional<QString> m_status;
    std::optional<QString> m_requestId;
    std::optional<QJsonObject> m_subscription;
    bool m_busy = false;
    bool m_autoRenew = false;
    bool m_failed = false;
    std::optional<bool> m_storefrontAllowed;
    QList<QJsonObject> m_tariffs;
    QString m_selectedCode = QStringLiteral("MONTHLY");
    bool m_renewalChoice = true;
};

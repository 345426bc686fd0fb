#pragma once

#include "design_system/approved_auth_surfaces.h"
#include "features/auth/application/auth_controller.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <qqmlregistration.h>

#include <optional>

// The sign-in flow's state: which page and card show, the four inputs, the texts, busy wordings
// and error sentences of the cards, and the requests they send. The view only binds to it.
class AuthFlowState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AuthController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY pageChanged)
    // intro, loading, card, signedIn, expired, suspended, offline
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)

    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY inputsChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY inputsChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY inputsChanged)

    Q_PROPERTY(Card card READ card NOTIFY cardChanged)
    Q_PROPERTY(ApprovedAuthVariant::Variant variant READ variant NOTIFY cardChanged)
    Q_PROPERTY(QString title READ title NOTIFY cardChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY cardChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY cardChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY cardChanged)
    Q_PROPERTY(bool hasBack READ hasBack NOTIFY cardChanged)
    // Empty when the card has no password field.
    Q_PROPERTY(QString passwordLabel READ passwordLabel NOTIFY cardChanged)
    Q_PROPERTY(bool passwordIsNew READ passwordIsNew NOTIFY cardChanged)
    Q_PROPERTY(QString codeLabel READ codeLabel NOTIFY cardChanged)
    Q_PROPERTY(bool showsEmail READ showsEmail NOTIFY cardChanged)
    Q_PROPERTY(bool showsCode READ showsCode NOTIFY cardChanged)
    // The password box of the card on screen: the password or the recovery's new password.
    Q_PROPERTY(QString passwordText READ passwordText WRITE setPasswordText NOTIFY inputsChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY cardChanged)
    Q_PROPERTY(QString buttonIcon READ buttonIcon NOTIFY cardChanged)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY cardChanged)
    Q_PROPERTY(QString firstLink READ firstLink NOTIFY cardChanged)
    Q_PROPERTY(QString secondLink READ secondLink NOTIFY cardChanged)
    Q_PROPERTY(bool showGuest READ showGuest NOTIFY cardChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY cardChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY cardChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY cardChanged)

    Q_PROPERTY(QString stateTitle READ stateTitle NOTIFY pageChanged)
    Q_PROPERTY(QString stateMessage READ stateMessage NOTIFY pageChanged)
    Q_PROPERTY(QString stateIcon READ stateIcon NOTIFY pageChanged)
    Q_PROPERTY(bool stateHasAction READ stateHasAction NOTIFY pageChanged)

public:
    enum class RecoveryStage { request, codeAndPassword, invalidCode, success };
    // The signed-out cards and the e-mail confirmation card.
    enum class Card { SignIn, Registration, RecoveryRequest, RecoveryCode, RecoverySuccess, Verification };
    Q_ENUM(Card)
    // The inputs whose keyboard action (Return) the state decides.
    enum class Field { Email, Code, Password };
    Q_ENUM(Field)

    explicit AuthFlowState(QObject *parent = nullptr);
    ~AuthFlowState() override;

    // The sentence for a refused sign-in, registration or recovery request.
    static QString failureSentence(const QString &code, bool production);

    AuthController *controller() const { return m_controller; }
    void setController(AuthController *controller);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reducedMotion);
    QString page() const;

    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    QString code() const { return m_code; }
    void setCode(const QString &value);
    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &value);

    Card card() const;
    ApprovedAuthVariant::Variant variant() const;
    QString title() const;
    QString subtitle() const;
    QString icon() const;
    QColor accent() const;
    bool hasBack() const;
    QString passwordLabel() const;
    bool passwordIsNew() const { return card() == Card::Registration || card() == Card::RecoveryCode; }
    QString codeLabel() const;
    bool showsEmail() const;
    bool showsCode() const;
    QString passwordText() const;
    void setPasswordText(const QString &value);
    QString buttonLabel() const;
    QString buttonIcon() const;
    bool buttonEnabled() const;
    QString firstLink() const;
    QString secondLink() const;
    bool showGuest() const { return card() == Card::SignIn; }
    QString errorText() const { return m_error; }
    bool submitting() const { return m_submitting; }
    bool saving() const { return m_saving; }
    RecoveryStage recoveryStage() const { return m_stage; }
    std::optional<QString> recoveryChallengeId() const { return m_challengeId; }

    QString stateTitle() const;
    QString stateMessage() const;
    QString stateIcon() const;
    bool stateHasAction() const;

    // The card's main button (and the keyboard submit of its fields).
    Q_INVOKABLE void submit();
    Q_INVOKABLE void toggleRegistration();
    Q_INVOKABLE void toggleRecovery();
    Q_INVOKABLE void back();
    Q_INVOKABLE void requestNewCode();
    // The first text link: a new code on the recovery code card, otherwise registration on or off.
    Q_INVOKABLE void followFirstLink();
    // Return in a field: submits the card, or answers true when the focus should move on to the
    // next field instead (the e-mail before the password, the code before the new password).
    Q_INVOKABLE bool accept(Field field);
    Q_INVOKABLE void markIntroDone();
    // The status page's button.
    Q_INVOKABLE void stateAction();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void controllerChanged();
    void pageChanged();
    void cardChanged();
    void inputsChanged();
    // The view takes the keyboard focus away from the fields.
    void releaseFocus();

private:
    QCoro::Task<void> sendEmailCard();
    QCoro::Task<void> sendNewPassword();
    QCoro::Task<void> sendCode();
    void start();
    void controllerNotified();
    void foregrounded();
    void skipIntroUnderReducedMotion();
    void setError(const QString &error);
    void leaveRecovery(bool clearInputs);
    AuthStatus status() const;
    bool production() const;

    QPointer<AuthController> m_controller;
    bool m_complete = false;
    bool m_started = false;
    bool m_reducedMotion = false;
    QString m_email, m_password, m_code, m_newPassword;
    bool m_registering = false;
    bool m_recovering = false;
    RecoveryStage m_stage = RecoveryStage::request;
    std::optional<QString> m_challengeId;
    QString m_error;
    bool m_submitting = false;
    bool m_saving = false;
    bool m_introDone = false;
    std::optional<AuthStatus> m_previousStatus;
    QString m_page;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class AuthController;
class QQuickItem;

// Opens the modal dialog that changes how a signed-in player signs in: a new sign-in e-mail
// (emailChange) or a first password. Step 1 asks the server to mail a code, step 2 sends it back.
// Resolves to true after a confirmed change, to false on "Отмена", and to nothing when the dialog
// goes away otherwise (escape, or closed or destroyed from outside, e.g. with its context page).
// The dialog belongs to the context item and shows over the context's window.
QCoro::Task<std::optional<bool>> showAccountAccessDialog(QQuickItem *context, AuthController *controller,
                                                         bool emailChange, bool askCurrentPassword);

// The dialog's state: its five inputs, the step, the texts and the two requests.
class AccountAccessDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("showAccountAccessDialog makes the dialog's state.")
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputsChanged)
    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY inputsChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY inputsChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY inputsChanged)
    Q_PROPERTY(QString repeatPassword READ repeatPassword WRITE setRepeatPassword NOTIFY inputsChanged)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool showsEmail READ showsEmail NOTIFY changed)
    Q_PROPERTY(bool showsCurrentPassword READ showsCurrentPassword NOTIFY changed)
    Q_PROPERTY(bool showsCode READ showsCode NOTIFY changed)
    Q_PROPERTY(bool showsNewPassword READ showsNewPassword NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString mainText READ mainText NOTIFY changed)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

public:
    static constexpr int codeDigits = 6;

    AccountAccessDialogState(AuthController *controller, bool emailChange, bool askCurrentPassword,
                             QObject *parent = nullptr);

    // The rules checked before step 2 is sent.
    static bool codeIsValid(const QString &code);
    static bool passwordFollowsRule(const QString &password, const QString &repetition);
    // The sentence shown for a failure's code (nothing: a failure without one).
    static QString sentenceFor(const std::optional<QString> &code);

    bool emailChange() const { return m_emailChange; }
    bool askCurrentPassword() const { return m_askCurrentPassword; }

    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString currentPassword() const { return m_currentPassword; }
    void setCurrentPassword(const QString &value);
    QString code() const { return m_code; }
    // Takes at most six characters.
    void setCode(const QString &value);
    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &value);
    QString repeatPassword() const { return m_repeatPassword; }
    void setRepeatPassword(const QString &value);
    int codeLength() const { return codeDigits; }

    QString title() const;
    int step() const { return m_actionToken ? 2 : 1; }
    QString message() const;
    bool showsEmail() const { return step() == 1 && m_emailChange; }
    bool showsCurrentPassword() const { return step() == 1 && m_askCurrentPassword; }
    bool showsCode() const { return step() == 2; }
    bool showsNewPassword() const { return step() == 2 && !m_emailChange; }
    QString errorText() const { return m_errorText.value_or(QString()); }
    bool busy() const { return m_busy; }
    QString mainText() const;
    QString cancelText() const;
    const std::optional<QString> &destinationHint() const { return m_destinationHint; }
    bool shown() const { return m_shown; }

    // The main button. Never fails; the outcome is the state (or the dialog closing with true).
    QCoro::Task<void> press();
    Q_INVOKABLE void submit();
    // "Отмена": closes with false (not while a request runs).
    Q_INVOKABLE void cancel();
    // The dialog went away by any other way: closes with nothing and releases the inputs.
    Q_INVOKABLE void dismissed();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // Emitted once: true, false, or an invalid variant for nothing.
    void finished(const QVariant &result);

private:
    QCoro::Task<void> sendStep1();
    QCoro::Task<void> sendStep2();
    // The session's token, or none when the dialog was closed meanwhile.
    QCoro::Task<std::optional<QString>> accessTokenWhileShown();
    void finish(const QVariant &result);
    void fail(const std::optional<QString> &code);
    void setInput(QString &field, const QString &value);

    QPointer<AuthController> m_controller;
    const bool m_emailChange;
    const bool m_askCurrentPassword;
    QString m_email;
    QString m_currentPassword;
    QString m_code;
    QString m_newPassword;
    QString m_repeatPassword;
    std::optional<QString> m_actionToken;
    std::optional<QString> m_destinationHint;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    bool m_shown = true;
};

#pragma once

#include "presentation_v4/product_sections/product_page_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantList>

#include <QCoro/QCoroTask>

class LoadState;
class QQuickItem;

// "Безопасность": how the player signs in, the active sessions with the ways to end them, and the
// password change (or the way to set a first password). One load of the security map: the
// session list with "profile" and "access" added.
class SecurityScreenState : public ProductPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    // Rows read from the last answer, each a map of texts the view only lays out.
    Q_PROPERTY(QVariantList emails READ emails NOTIFY changed)             // address, status
    Q_PROPERTY(QVariantList identifiers READ identifiers NOTIFY changed)   // hint, status, phone, verified
    Q_PROPERTY(QVariantList sessions READ sessions NOTIFY changed)         // sessionId, current, title, subtitle
    Q_PROPERTY(QString providersLine READ providersLine NOTIFY changed)
    Q_PROPERTY(QString emailButtonText READ emailButtonText NOTIFY changed)
    Q_PROPERTY(bool hasPassword READ hasPassword NOTIFY changed)
    Q_PROPERTY(bool managingSessions READ managingSessions NOTIFY changed)

    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY inputsChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY inputsChanged)
    Q_PROPERTY(bool changingPassword READ changingPassword NOTIFY changed)
    Q_PROPERTY(QString passwordText READ passwordText NOTIFY changed)
public:
    enum class Outcome { SessionsFailed, PasswordChanged, PasswordFailed, EmailConfirmed, PasswordSet };
    Q_ENUM(Outcome)

    explicit SecurityScreenState(QObject *parent = nullptr);

    static QString sentence(Outcome outcome);
    // The name of a session's device: its own label unless that only repeats the platform, else
    // the platform's device name.
    static QString deviceLabel(const QJsonObject &session);
    static QString platformLabel(const QJsonObject &session);
    // "Подключено: Apple, Google", or empty without providers.
    static QString providersText(const QJsonValue &providers);

    LoadState *load() const { return m_load; }
    QVariantList emails() const { return m_emails; }
    QVariantList identifiers() const { return m_identifiers; }
    QVariantList sessions() const { return m_sessions; }
    QString providersLine() const { return m_providersLine; }
    QString emailButtonText() const;
    bool hasPassword() const { return m_hasPassword; }
    bool managingSessions() const { return m_managingSessions; }

    QString currentPassword() const { return m_currentPassword; }
    void setCurrentPassword(const QString &value) { setInput(m_currentPassword, value); }
    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &value) { setInput(m_newPassword, value); }
    bool changingPassword() const { return m_changingPassword; }
    QString passwordText() const;

    // Never fail; the outcome is the snack bar and a reload.
    QCoro::Task<void> revoke(QString sessionId);
    QCoro::Task<void> logoutOthers();
    QCoro::Task<void> changePassword();
    QCoro::Task<void> accessChange(QQuickItem *context, bool emailChange, bool askCurrentPassword);
    Q_INVOKABLE void startRevoke(const QString &sessionId) { revoke(sessionId); }
    Q_INVOKABLE void startLogoutOthers() { logoutOthers(); }
    Q_INVOKABLE void startChangePassword() { changePassword(); }
    // The account-access dialog over the context's window: the e-mail change or a first password.
    Q_INVOKABLE void openAccessChange(QQuickItem *context, bool emailChange)
    {
        accessChange(context, emailChange, emailChange && m_hasPassword);
    }

Q_SIGNALS:
    void changed();
    void inputsChanged();

private:
    enum class Operation { Revoke, LogoutOthers };
    QCoro::Task<QVariant> loadSecurity();
    QCoro::Task<void> manageSessions(Operation operation, QString sessionId);
    void takeAnswer();
    void setInput(QString &field, const QString &value);

    LoadState *m_load;
    QVariantList m_emails;
    QVariantList m_identifiers;
    QVariantList m_sessions;
    QString m_providersLine;
    bool m_hasPassword = false;
    bool m_managingSessions = false;
    QString m_currentPassword;
    QString m_newPassword;
    bool m_changingPassword = false;
};

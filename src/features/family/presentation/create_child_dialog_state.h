#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "presentation_v4/product_sections/product_clients.h"

class QQuickItem;

// The form of a new child account. A retry with unchanged inputs repeats the request id; any
// change of an input makes a new one. The inputs and the id live as long as the dialog.
class CreateChildDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProductClients *clients MEMBER m_clients NOTIFY clientsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY inputsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY inputsChanged)
    // Filled only by the date picker.
    Q_PROPERTY(QString birthDate READ birthDate NOTIFY inputsChanged)
    Q_PROPERTY(QDate pickerStart READ pickerStart CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString createText READ createText NOTIFY changed)
public:
    explicit CreateChildDialogState(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &text) { setInput(m_name, text); }
    QString city() const { return m_city; }
    void setCity(const QString &text) { setInput(m_city, text); }
    QString email() const { return m_email; }
    void setEmail(const QString &text) { setInput(m_email, text); }
    QString password() const { return m_password; }
    void setPassword(const QString &text) { setInput(m_password, text); }
    QString birthDate() const { return m_birthDate; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_error; }
    QString createText() const { return m_busy ? QStringLiteral("Создаём…") : QStringLiteral("Создать"); }
    QDate pickerStart() const;
    QString requestId() const { return m_requestId; }

    // The first rule the inputs break, or nothing.
    static QString validationError(const QString &name, const QString &city, const QString &email,
                                   const QString &password, const QString &birthDate);
    static QString birthDateText(const QDate &date);

    Q_INVOKABLE void pickBirthDate(const QDate &date);
    // The date picker over the context's window; cancelling it leaves the date as it was.
    Q_INVOKABLE void openBirthDatePicker(QQuickItem *context);
    Q_INVOKABLE void submit();
    // The dialog closed without a new child ("Отмена", or gone with its page).
    Q_INVOKABLE void dismissed();

Q_SIGNALS:
    void clientsChanged();
    void inputsChanged();
    void changed();
    // The dialog closes with the new child's id.
    void created(const QString &childId);
    // What the dialog answers its opener: the new child's id, or nothing.
    void finished(const QVariant &result);

private:
    void setInput(QString &field, const QString &text);
    QCoro::Task<void> create();
    QCoro::Task<void> pickWithPicker(QQuickItem *context);

    QPointer<ProductClients> m_clients;
    QString m_name, m_city, m_email, m_password, m_birthDate;
    bool m_busy = false;
    QString m_error;
    QString m_signature;
    QString m_requestId;
};

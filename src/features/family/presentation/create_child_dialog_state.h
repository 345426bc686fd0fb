#pragma once

#include <QDate>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "features/family/presentation/family_form_state.h"

class QQuickItem;

// The form of a new child account. A retry with unchanged inputs repeats the request id; any
// change of an input makes a new one. The inputs and the id live as long as the dialog.
class CreateChildDialogState : public FamilyFormState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY inputsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY inputsChanged)
    // Filled only by the date picker.
    Q_PROPERTY(QString birthDate READ birthDate NOTIFY inputsChanged)
    Q_PROPERTY(QDate pickerStart READ pickerStart CONSTANT)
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
    QString createText() const { return busy() ? QStringLiteral("Создаём…") : QStringLiteral("Создать"); }
    QDate pickerStart() const;
    using FamilyFormState::requestId;

    // The first rule the inputs break, or nothing.
    static QString validationError(const QString &name, const QString &city, const QString &email,
                                   const QString &password, const QString &birthDate);
    static QString birthDateText(const QDate &date);

    Q_INVOKABLE void pickBirthDate(const QDate &date);
    // The date picker over the context's window; cancelling it leaves the date as it was.
    Q_INVOKABLE void openBirthDatePicker(QQuickItem *context);
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void inputsChanged();
    // The dialog closes with the new child's id.
    void created(const QString &childId);

private:
    void setInput(QString &field, const QString &text);
    QCoro::Task<void> create();
    QCoro::Task<void> pickWithPicker(QQuickItem *context);

    QString m_name, m_city, m_email, m_password, m_birthDate;
};

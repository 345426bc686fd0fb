#pragma once

#include <QJsonObject>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "features/family/presentation/family_form_state.h"

// "Анкета ребёнка": the child's name, surname, nickname and city. A retry with unchanged inputs
// repeats the request id; the profile's revision goes back as received, so a profile changed
// elsewhere is refused. The inputs and the id live as long as the dialog.
class EditChildDialogState : public FamilyFormState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The child's page makes the dialog's state.")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString surname READ surname WRITE setSurname NOTIFY inputsChanged)
    Q_PROPERTY(QString nickname READ nickname WRITE setNickname NOTIFY inputsChanged)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY inputsChanged)
    Q_PROPERTY(QString saveText READ saveText NOTIFY changed)
public:
    static constexpr int nameLength = 39;
    static constexpr int surnameLength = 40;
    static constexpr int nicknameLength = 80;
    static constexpr int cityLength = 120;

    EditChildDialogState(ProductClients *clients, QString childId, const QJsonObject &profile, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &text) { setInput(m_name, text, nameLength); }
    QString surname() const { return m_surname; }
    void setSurname(const QString &text) { setInput(m_surname, text, surnameLength); }
    QString nickname() const { return m_nickname; }
    void setNickname(const QString &text) { setInput(m_nickname, text, nicknameLength); }
    QString city() const { return m_city; }
    void setCity(const QString &text) { setInput(m_city, text, cityLength); }
    QString saveText() const { return busy() ? QStringLiteral("Сохраняем…") : QStringLiteral("Сохранить"); }

    // Answers true once saved.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void inputsChanged();

private:
    void setInput(QString &field, const QString &text, int maxLength);
    QCoro::Task<void> send();

    QString m_childId;
    QJsonValue m_revision;
    QString m_name, m_surname, m_nickname, m_city;
};

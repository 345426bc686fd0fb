#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "presentation_v4/product_sections/product_clients.h"

// "Анкета ребёнка": the child's name, surname, nickname and city. A retry with unchanged inputs
// repeats the request id; the profile's revision goes back as received, so a profile changed
// elsewhere is refused. The inputs and the id live as long as the dialog.
class EditChildDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The child's page makes the dialog's state.")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString surname READ surname WRITE setSurname NOTIFY inputsChanged)
    Q_PROPERTY(QString nickname READ nickname WRITE setNickname NOTIFY inputsChanged)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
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
    bool busy() const { return m_busy; }
    QString errorText() const { return m_error; }
    QString saveText() const { return m_busy ? QStringLiteral("Сохраняем…") : QStringLiteral("Сохранить"); }
    QString requestId() const { return m_requestId; }

    Q_INVOKABLE void save();
    Q_INVOKABLE void dismissed();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // The dialog's outcome for its opener: true once saved, nothing otherwise.
    void finished(const QVariant &result);

private:
    void setInput(QString &field, const QString &text, int maxLength);
    QCoro::Task<void> send();

    QPointer<ProductClients> m_clients;
    QString m_childId;
    QJsonValue m_revision;
    QString m_name, m_surname, m_nickname, m_city;
    QString m_requestId;
    QString m_signature;
    bool m_busy = false;
    bool m_saved = false;
    QString m_error;
};

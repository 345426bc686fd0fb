#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "presentation_v4/product_sections/product_clients.h"

// "Подтвердите почту ребёнка": the six-digit code from the letter for one challenge.
class ChildContactDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The child's page makes the dialog's state.")
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY changed)
public:
    static constexpr int codeLength = 6;

    ChildContactDialogState(ProductClients *clients, QString childId, QString challengeId, QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool busy() const { return m_busy; }
    QString errorText() const { return m_error; }
    QString confirmText() const { return m_busy ? QStringLiteral("Проверяем…") : QStringLiteral("Подтвердить"); }

    // Six ASCII digits once trimmed.
    static bool codeIsValid(const QString &code);

    Q_INVOKABLE void confirm();
    Q_INVOKABLE void dismissed();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // The dialog's outcome for its opener: true once confirmed, nothing otherwise.
    void finished(const QVariant &result);

private:
    QCoro::Task<void> send(QString code);

    QPointer<ProductClients> m_clients;
    QString m_childId;
    QString m_challengeId;
    QString m_code;
    bool m_busy = false;
    bool m_confirmed = false;
    QString m_error;
};

/*
 * Holds what a parent needs to confirm one child's e-mail: the ids of the child and the challenge,
 * set at construction, and the code typed so far. Edits arrive through setCode(), and confirm()
 * starts the request. The button's text follows busy(), so it is refreshed by changed rather than
 * by inputsChanged.
 */
#pragma once

#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "features/family/presentation/family_form_state.h"

// "Подтвердите почту ребёнка": the six-digit code from the letter for one challenge.
class ChildContactDialogState : public FamilyFormState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The child's page makes the dialog's state.")
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY inputsChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY changed)
public:
    static constexpr int codeLength = 6;

    ChildContactDialogState(ProductClients *clients, QString childId, QString challengeId, QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);
    QString confirmText() const { return busy() ? QStringLiteral("Проверяем…") : QStringLiteral("Подтвердить"); }

    // Six ASCII digits once trimmed.
    static bool codeIsValid(const QString &code);

    // Answers true once confirmed.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void inputsChanged();

private:
    // Takes the code by value: the coroutine keeps its own copy while it waits, whatever is typed
    // into m_code meanwhile.
    QCoro::Task<void> send(QString code);

    QString m_childId;
    QString m_challengeId;
    QString m_code;
};

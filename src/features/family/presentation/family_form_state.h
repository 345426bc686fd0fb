#pragma once

#include "presentation_v4/product_sections/product_clients.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <qqmlregistration.h>

// What the family dialogs share: the shell's clients, the busy flag and the error text, and the
// answer for the page that opened the dialog (showPopup's finished). A dialog answers once: after
// it succeeded, its closing answers nothing more.
class FamilyFormState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the family dialogs' states.")
    Q_PROPERTY(ProductClients *clients READ clients WRITE setClients NOTIFY clientsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
public:
    ProductClients *clients() const { return m_clients; }
    void setClients(ProductClients *clients);
    bool busy() const { return m_busy; }
    QString errorText() const { return m_error; }

    // The dialog closed ("Отмена", escape, or gone with its page).
    Q_INVOKABLE void dismissed();

Q_SIGNALS:
    void clientsChanged();
    void changed();
    void finished(const QVariant &result);

protected:
    explicit FamilyFormState(ProductClients *clients = nullptr, QObject *parent = nullptr);

    // A refusal before any request: the sentence, busy unchanged.
    void refuse(const QString &sentence);
    // A request starts: busy, the error text cleared.
    void begin();
    // Busy stays set: the dialog is going away.
    void succeed(const QVariant &result);
    void fail(const QString &sentence);

    // The request id for these inputs: the last one while they stay the same (a retry repeats
    // it), a new one when any input changed. The inputs are joined by U+0000 as one signature.
    QString requestIdFor(const QStringList &inputs);
    QString requestId() const { return m_requestId; }
    void forgetSignature() { m_signature.clear(); }

private:
    QPointer<ProductClients> m_clients;
    bool m_busy = false;
    bool m_answered = false;
    QString m_error;
    QString m_signature;
    QString m_requestId;
};

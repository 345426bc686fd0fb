#pragma once

#include "presentation_v4/product_sections/product_clients.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

// What the profile's account pages share: the shell's clients and the one snack bar of the page.
// The state lives inside its page, so an answer that finds the state gone finds the page gone.
class ProductPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of a page's state.")
    Q_PROPERTY(ProductClients *clients READ clients WRITE setClients NOTIFY clientsChanged)
public:
    explicit ProductPageState(QObject *parent = nullptr) : QObject(parent) {}

    ProductClients *clients() const { return m_clients; }
    void setClients(ProductClients *clients);

Q_SIGNALS:
    void clientsChanged();
    // The page shows this sentence in its snack bar for 4 s.
    void snack(const QString &text);

protected:
    // The controller and the client set of the clients, or throws when there are none (the
    // coroutines catch it as any other failure).
    QPointer<AuthController> controller() const;
    std::shared_ptr<ProductClientSet> clientSet() const;

private:
    QPointer<ProductClients> m_clients;
};

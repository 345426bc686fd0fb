/*
 * Keeps a page's clients and hands derived states the controller and client set, throwing when
 * there are none to hand out.
 */
#include "presentation_v4/product_sections/product_page_state.h"

#include <stdexcept>

void ProductPageState::setClients(ProductClients *clients)
{
    // Setting the same object again emits nothing, so bindings are not re-evaluated.
    if (clients == m_clients)
        return;
    m_clients = clients;
    Q_EMIT clientsChanged();
}

QPointer<AuthController> ProductPageState::controller() const
{
    if (!m_clients || !m_clients->controller())
        throw std::logic_error("the page has no session controller");
    return m_clients->controller();
}

std::shared_ptr<ProductClientSet> ProductPageState::clientSet() const
{
    if (!m_clients)
        throw std::logic_error("the page has no clients");
    return m_clients->set();
}

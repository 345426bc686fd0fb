/*
 * Holds the two sources a rating page needs and turns a missing one into a std::logic_error at the
 * moment of use, so a page can be built before either is set.
 */
#include "features/ratings/presentation/rating_client.h"

#include "features/auth/application/access_token_provider.h"

#include <stdexcept>

void RatingPageState::setController(QObject *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT sourcesChanged();
}

void RatingPageState::setRatingClient(RatingClient *client)
{
    if (m_client == client)
        return;
    m_client = client;
    Q_EMIT sourcesChanged();
}

QCoro::Task<QString> RatingPageState::token()
{
    // m_controller is a QPointer, so a destroyed controller reads as null and fails here just like
    // one that was never set or is not a token provider.
    auto *provider = dynamic_cast<AccessTokenProvider *>(m_controller.data());
    if (!provider)
        throw std::logic_error("rating page without a token provider");
    co_return co_await provider->validAccessToken();
}

std::shared_ptr<RatingApi> RatingPageState::api() const
{
    if (!m_client || !m_client->api())
        throw std::logic_error("rating page without a rating client");
    return m_client->api();
}

#include "features/auth/application/access_token_provider.h"

#include <QPointer>

#include <stdexcept>

namespace {

// Copied into the coroutine frame, so that the token outlives the caller's function object.
QCoro::Task<QString> tokenFrom(QPointer<QObject> owner, AccessTokenProvider *provider)
{
    if (!owner || !provider)
        throw std::runtime_error("no token provider");
    co_return co_await provider->validAccessToken();
}

} // namespace

AccessTokenFunction guardedTokenFunction(QObject *owner, AccessTokenProvider *provider)
{
    return [owner = QPointer<QObject>(owner), provider] { return tokenFrom(owner, provider); };
}

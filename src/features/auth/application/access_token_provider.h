#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// Whoever can hand out a currently valid access token for a request: the signed-in session or a
// guest's session.
class AccessTokenProvider {
public:
    virtual ~AccessTokenProvider() = default;
    virtual QCoro::Task<QString> validAccessToken() = 0;
};

using AccessTokenFunction = std::function<QCoro::Task<QString>()>;

// A token function over a provider that a QObject owns (usually the provider itself): a call fails
// with std::runtime_error once that object is gone, or when there is none.
AccessTokenFunction guardedTokenFunction(QObject *owner, AccessTokenProvider *provider);

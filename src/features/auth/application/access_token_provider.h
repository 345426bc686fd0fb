#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Whoever can hand out a currently valid access token for a request: the signed-in session or a
// guest's session.
class AccessTokenProvider {
public:
    virtual ~AccessTokenProvider() = default;
    virtual QCoro::Task<QString> validAccessToken() = 0;
};

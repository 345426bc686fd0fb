#pragma once

#include "features/auth/data/auth_tokens.h"

#include <QObject>

#include <exception>
#include <optional>

// One running token refresh that any number of callers await together.
class RefreshFlight : public QObject {
    Q_OBJECT
public:
    bool finished = false;
    std::optional<AuthTokens> tokens;
    std::exception_ptr error;

    void settle()
    {
        finished = true;
        Q_EMIT settled();
    }

Q_SIGNALS:
    void settled();
};

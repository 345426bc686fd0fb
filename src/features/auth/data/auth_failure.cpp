/*
 * Decides whether a refusal ends the session: a 401 does whatever the code, otherwise the code
 * must exactly match one in the list.
 */
#include "features/auth/data/auth_failure.h"

bool AuthFailure::invalidatesSession() const
{
    if (m_status == 401)
        return true;
    static const QString ending[] = {
        QStringLiteral("INVALID_SESSION"), QStringLiteral("SESSION_EXPIRED"), QStringLiteral("REFRESH_REUSE_DETECTED"),
        QStringLiteral("ACCOUNT_DISABLED"), QStringLiteral("ACCOUNT_SUSPENDED"),
    };
    for (const QString &code : ending) {
        if (m_code == code)
            return true;
    }
    return false;
}

/*
 * Answers the compatibility query with a fixed COMPATIBLE, whatever the request holds, token or
 * not.
 */
#include "sandbox.h"

SANDBOX_ROUTES(compatibility, installCompatibilityRoutes)
{
    sandbox.on("GET", QStringLiteral("/compatibility"), [](const SandboxRequest &) {
        return SandboxResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("COMPATIBLE")}});
    });
}

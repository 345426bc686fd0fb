#pragma once

#include "presentation_v4/product_sections/product_clients.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

// What one family request needs: the shell's clients, held while the request runs, and a fresh
// access token of the session.
struct FamilySession {
    std::shared_ptr<ProductClientSet> clients;
    QString token;

    FamilyApi &family() const { return clients->family(); }
};

// Awaits a fresh token; throws when there are no clients or no session controller (the callers
// catch it as any other failure).
QCoro::Task<FamilySession> familySession(QPointer<ProductClients> clients);

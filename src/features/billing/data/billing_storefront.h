#pragma once

#include <QCoro/QCoroTask>

// Whether the live checkout may be offered at all. Asked anew before every checkout.
class BillingStorefront {
public:
    static QCoro::Task<bool> allowsCheckout();
};

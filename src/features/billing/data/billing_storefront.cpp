/*
 * Answers yes at once, whoever asks; callers still await it.
 */
#include "features/billing/data/billing_storefront.h"

QCoro::Task<bool> BillingStorefront::allowsCheckout() { co_return true; }

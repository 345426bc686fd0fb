#pragma once

#include <exception>

// Any error status of the billing area; the body is not read.
class BillingFailure : public std::exception {
public:
    const char *what() const noexcept override { return "BillingFailure"; }
};

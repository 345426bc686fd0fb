#pragma once

#include <exception>

// Any error status of the guest endpoints; the body is not read.
class GuestFailure : public std::exception {
public:
    const char *what() const noexcept override { return "GuestFailure"; }
};

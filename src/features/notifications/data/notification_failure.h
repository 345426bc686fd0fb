#pragma once

#include <exception>

// Any error status of the notification area; the body is not read.
class NotificationFailure : public std::exception {
public:
    const char *what() const noexcept override { return "NotificationFailure"; }
};

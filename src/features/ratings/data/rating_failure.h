#pragma once

#include <stdexcept>

// Any refusal of the rating area; the body is not read.
class RatingFailure : public std::exception {
public:
    const char *what() const noexcept override { return "RatingFailure"; }
};

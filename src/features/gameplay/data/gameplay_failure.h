#pragma once

#include <stdexcept>

// Any refusal of the game runtime; the screens show one sentence for all of them.
class GameplayFailure : public std::exception {
public:
    const char *what() const noexcept override { return "GameplayFailure"; }
};

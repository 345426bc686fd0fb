#pragma once

#include <exception>

// An error status of the practice service; the screen tells an expired session (401) apart.
class PracticeFailure : public std::exception {
public:
    explicit PracticeFailure(int statusCode) : m_statusCode(statusCode) {}
    int statusCode() const { return m_statusCode; }
    const char *what() const noexcept override { return "PracticeFailure"; }

private:
    int m_statusCode;
};

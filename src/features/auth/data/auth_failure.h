#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// A refusal of the sign-in area: the server's code (or a client code) and the HTTP status.
class AuthFailure : public std::runtime_error {
public:
    explicit AuthFailure(QString code, std::optional<int> status = std::nullopt)
        : std::runtime_error(code.toStdString()), m_code(std::move(code)), m_status(status) {}

    const QString &code() const { return m_code; }
    std::optional<int> status() const { return m_status; }
    // Whether the session this answer belongs to is over: 401 or one of the codes that end it.
    bool invalidatesSession() const;

private:
    QString m_code;
    std::optional<int> m_status;
};

// An operation called in a state that does not allow it (a code without a pending challenge).
class AuthStateError : public std::logic_error {
public:
    explicit AuthStateError(const char *what) : std::logic_error(what) {}
};

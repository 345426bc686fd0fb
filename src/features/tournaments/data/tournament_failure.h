#pragma once

#include "core/network/http_types.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A refusal of the tournament area: the status and what the error body and headers tell.
class TournamentFailure : public std::exception {
public:
    TournamentFailure(int statusCode, std::optional<QString> code, std::optional<QString> correlationId,
                      QStringList reasonCodes);

    // code: "code", else "message", else "title" (the first present, only a non-empty text);
    // correlationId: "x-correlation-id", else "x-request-id".
    static TournamentFailure fromResponse(const HttpResponse &response);

    int statusCode() const { return m_statusCode; }
    const std::optional<QString> &code() const { return m_code; }
    const std::optional<QString> &correlationId() const { return m_correlationId; }
    const QStringList &reasonCodes() const { return m_reasonCodes; }

    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_statusCode;
    std::optional<QString> m_code;
    std::optional<QString> m_correlationId;
    QStringList m_reasonCodes;
    QByteArray m_what;
};

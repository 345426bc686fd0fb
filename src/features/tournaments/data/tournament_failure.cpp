/*
 * Turns an HTTP refusal into an exception that carries the status, an error code, a correlation id
 * and reason codes. fromResponse() reads the body and headers leniently: what is missing or of the
 * wrong type stays empty, and the status is kept regardless. The constructor renders the message
 * once, for what() to return.
 */
#include "features/tournaments/data/tournament_failure.h"

#include "core/network/json_body.h"

namespace {

std::optional<QString> headerValue(const HttpResponse &response, const QByteArray &name)
{
    for (const auto &[key, value] : response.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value);
    }
    return std::nullopt;
}

QString orNull(const std::optional<QString> &text) { return text ? *text : QStringLiteral("null"); }

} // namespace

// m_what is built from toString(), which reads the other members, so it must stay declared after
// them in the class.
TournamentFailure::TournamentFailure(int statusCode, std::optional<QString> code, std::optional<QString> correlationId,
                                     QStringList reasonCodes)
    : m_statusCode(statusCode), m_code(std::move(code)), m_correlationId(std::move(correlationId)),
      m_reasonCodes(std::move(reasonCodes)), m_what(toString().toUtf8())
{
}

TournamentFailure TournamentFailure::fromResponse(const HttpResponse &response)
{
    std::optional<QString> code;
    QStringList reasonCodes;
    const std::optional<QJsonValue> body = JsonBody::parse(response);
    if (body && body->isObject()) {
        const QJsonObject object = body->toObject();
        // The first field present decides: {"code": 7, "message": "Full"} gives no code, as there
        // is no second try with "message".
        const QJsonValue candidate =
            JsonBody::firstPresent(object, {QLatin1String("code"), QLatin1String("message"), QLatin1String("title")});
        if (candidate.isString() && !candidate.toString().isEmpty())
            code = candidate.toString();
        const QJsonValue reasons = object.value(QLatin1String("reasonCodes"));
        if (reasons.isArray()) {
            for (const QJsonValue &reason : reasons.toArray()) {
                // Entries that are not texts are skipped: ["a", 3, "b"] gives a and b.
                if (reason.isString())
                    reasonCodes.append(reason.toString());
            }
        }
    }
    std::optional<QString> correlationId = headerValue(response, "x-correlation-id");
    if (!correlationId)
        correlationId = headerValue(response, "x-request-id");
    return TournamentFailure(response.status, std::move(code), std::move(correlationId), std::move(reasonCodes));
}

QString TournamentFailure::toString() const
{
    // The two texts go into one arg() call, so a "%3" inside the code is not taken for a
    // placeholder.
    return QStringLiteral("TournamentFailure(statusCode: %1, code: %2, correlationId: %3)")
        .arg(m_statusCode)
        .arg(orNull(m_code), orNull(m_correlationId));
}

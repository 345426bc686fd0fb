/*
 * Converts a token pair between JSON and AuthTokens, both for server answers and for the stored
 * session record. fromJson() checks each field before it returns anything, and toRecord() writes
 * the same four keys, so a stored record passes the same checks when it is read back.
 */
#include "features/auth/data/auth_tokens.h"

#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"
#include "core/network/http_types.h"

namespace {

QString requiredText(const QJsonObject &object, const QString &key)
{
    // The type is tested first because toString() on a number or a missing value would quietly
    // give an empty string. A text that is empty does pass.
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw DecodingError(QStringLiteral("token record lacks the text \"%1\"").arg(key));
    return value.toString();
}

// A token travels in a header value: one with CR, LF or another control character would
// write header lines of its own.
QString requiredToken(const QJsonObject &object, const QString &key)
{
    QString token = requiredText(object, key);
    if (!HttpHeaderValue::isSafe(QStringView(token)))
        throw DecodingError(QStringLiteral("token record has a \"%1\" with a control character").arg(key));
    return token;
}

} // namespace

AuthTokens AuthTokens::fromJson(const QJsonObject &object)
{
    AuthTokens tokens;
    tokens.accessToken = requiredToken(object, QStringLiteral("accessToken"));
    tokens.refreshToken = requiredToken(object, QStringLiteral("refreshToken"));
    // Two different failures end here: a value that is not a text throws inside requiredText(), a
    // text that is not a date-time gives no value and throws below.
    const std::optional<QDateTime> expiry = IsoDateTime::parse(requiredText(object, QStringLiteral("accessExpiresAt")));
    if (!expiry)
        throw DecodingError(QStringLiteral("token record has an unreadable \"accessExpiresAt\""));
    tokens.accessExpiresAt = *expiry;
    // Null has to be accepted because toRecord() writes it when there is no session id. A number
    // such as 5 is refused.
    const QJsonValue session = object.value(QStringLiteral("sessionId"));
    if (session.isString())
        tokens.sessionId = session.toString();
    else if (!session.isNull() && !session.isUndefined())
        throw DecodingError(QStringLiteral("token record has a \"sessionId\" that is not a text"));
    return tokens;
}

OrderedJsonObject AuthTokens::toRecord() const
{
    OrderedJsonObject record;
    record.insert(QStringLiteral("accessToken"), accessToken);
    record.insert(QStringLiteral("refreshToken"), refreshToken);
    record.insert(QStringLiteral("accessExpiresAt"), IsoDateTime::format(accessExpiresAt));
    record.insert(QStringLiteral("sessionId"), sessionId ? QJsonValue(*sessionId) : QJsonValue(QJsonValue::Null));
    return record;
}

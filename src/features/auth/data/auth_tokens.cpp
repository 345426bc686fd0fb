#include "features/auth/data/auth_tokens.h"

#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"

namespace {

QString requiredText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw DecodingError(QStringLiteral("token record lacks the text \"%1\"").arg(key));
    return value.toString();
}

} // namespace

AuthTokens AuthTokens::fromJson(const QJsonObject &object)
{
    AuthTokens tokens;
    tokens.accessToken = requiredText(object, QStringLiteral("accessToken"));
    tokens.refreshToken = requiredText(object, QStringLiteral("refreshToken"));
    const std::optional<QDateTime> expiry = IsoDateTime::parse(requiredText(object, QStringLiteral("accessExpiresAt")));
    if (!expiry)
        throw DecodingError(QStringLiteral("token record has an unreadable \"accessExpiresAt\""));
    tokens.accessExpiresAt = *expiry;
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

/*
 * Turns a response body into a JSON value, object or list, and picks single values out of it.
 * parse() reports a body that is not JSON by returning none; object() and array() build on it and
 * throw, with separate messages for broken JSON and for the wrong kind.
 */
#include "core/network/json_body.h"

#include <QJsonDocument>
#include <QJsonParseError>

std::optional<QJsonValue> JsonBody::parse(const HttpResponse &response)
{
    QJsonParseError error{};
    // Wrapped so that scalars ("1", "\"x\"", "null") parse too and count as the wrong kind.
    const QByteArray wrapped = "[" + response.text().toUtf8() + "]";
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    // The size test undoes what the wrapping lets through: an empty body becomes "[]" with no
    // element and "1,2" becomes "[1,2]" with two, and neither is one JSON value.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

QJsonObject JsonBody::object(const HttpResponse &response)
{
    const std::optional<QJsonValue> value = parse(response);
    if (!value)
        throw JsonBodyError(QStringLiteral("Response body is not JSON"));
    if (!value->isObject())
        throw JsonBodyError(QStringLiteral("Response body is not a JSON object"));
    return value->toObject();
}

QJsonArray JsonBody::array(const HttpResponse &response)
{
    const std::optional<QJsonValue> value = parse(response);
    if (!value)
        throw JsonBodyError(QStringLiteral("Response body is not JSON"));
    if (!value->isArray())
        throw JsonBodyError(QStringLiteral("Response body is not a JSON list"));
    return value->toArray();
}

QJsonValue JsonBody::firstPresent(const QJsonObject &object, std::initializer_list<QLatin1String> keys)
{
    // The order of the keys is their priority: for {"a":null,"b":0} and the keys a, b the result
    // is 0.
    for (const QLatin1String key : keys) {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isNull())
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

std::optional<QString> JsonBody::matchingCode(const QJsonValue &value, const QRegularExpression &fullPattern)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // hasMatch() also accepts a match inside the text, so the pattern has to anchor both ends
    // itself.
    if (!fullPattern.match(text).hasMatch())
        return std::nullopt;
    return text;
}

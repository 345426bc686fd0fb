/*
 * Reads single fields out of parsed JSON by checking the stored type first, so a text "5" is not
 * taken for the number 5. A mismatch gives the caller's fallback, an empty optional or an empty
 * container, depending on the reader. Only parseObject reports a failure, as a DecodingError. The
 * functions keep no state and need no order of calls.
 */
#include "core/format/json_read.h"

#include <QJsonDocument>

#include <cmath>

namespace JsonRead {

QJsonObject parseObject(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Checked before the shape, because a failed parse leaves a document that is not an object
    // either, and the parser's own message would be lost.
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(QStringLiteral("body is not JSON: ") + error.errorString());
    if (!document.isObject())
        throw DecodingError(QStringLiteral("body is not a JSON object"));
    return document.object();
}

QString string(const QJsonObject &object, const QString &key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

std::optional<QString> optionalString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // Past 2^53 a double cannot tell neighbouring whole numbers apart, so larger magnitudes such
    // as 1e300 are refused although they are finite and whole.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9007199254740992.0)
        return std::nullopt;
    return value.toInteger();
}

qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback)
{
    return optionalInteger(object, key).value_or(fallback);
}

double number(const QJsonObject &object, const QString &key, double fallback)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : fallback;
}

bool boolean(const QJsonObject &object, const QString &key, bool fallback)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

// The comparison includes the type, so 1, "true" and a missing key all give false.
bool isTrue(const QJsonObject &object, const QString &key) { return object.value(key) == QJsonValue(true); }

QJsonObject object(const QJsonObject &object, const QString &key) { return object.value(key).toObject(); }

QJsonArray array(const QJsonObject &object, const QString &key) { return object.value(key).toArray(); }

QList<QJsonObject> objects(const QJsonArray &array)
{
    QList<QJsonObject> out;
    out.reserve(array.size());
    for (const QJsonValue &item : array)
        if (item.isObject())
            out << item.toObject();
    return out;
}

QList<QJsonObject> objects(const QJsonObject &object, const QString &key) { return objects(array(object, key)); }

QStringList strings(const QJsonObject &object, const QString &key)
{
    QStringList out;
    for (const QJsonValue &item : array(object, key))
        if (item.isString())
            out << item.toString();
    return out;
}

} // namespace JsonRead

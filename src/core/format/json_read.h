#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// A body that is not the JSON the caller needs.
class DecodingError : public std::runtime_error {
public:
    explicit DecodingError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// Tolerant readers of decoded server records: a missing key or a wrong type reads as the
// fallback, never as an error.
namespace JsonRead {

// Parses a stored record as a JSON object; throws DecodingError otherwise. (Server answers are
// read with JsonBody, which decodes them by their charset.)
QJsonObject parseObject(const QByteArray &body);

QString string(const QJsonObject &object, const QString &key, const QString &fallback = {});
std::optional<QString> optionalString(const QJsonObject &object, const QString &key);
// Whole numbers only; 1.0 counts, 1.5 and texts do not.
qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback = 0);
std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key);
double number(const QJsonObject &object, const QString &key, double fallback = 0);
bool boolean(const QJsonObject &object, const QString &key, bool fallback = false);
// Only the boolean true.
bool isTrue(const QJsonObject &object, const QString &key);
QJsonObject object(const QJsonObject &object, const QString &key);
QJsonArray array(const QJsonObject &object, const QString &key);
// The objects of an array, skipping items of any other kind.
QList<QJsonObject> objects(const QJsonObject &object, const QString &key);
QList<QJsonObject> objects(const QJsonArray &array);
QStringList strings(const QJsonObject &object, const QString &key);

} // namespace JsonRead

#pragma once

#include "core/format/json_read.h"
#include "core/network/http_types.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <initializer_list>
#include <optional>
#include <stdexcept>

// A success body that is not JSON of the expected kind: kept apart from each area's failure so
// that a screen can tell a server refusal from a broken answer.
using JsonBodyError = DecodingError;

namespace JsonBody {

// The body (decoded by its charset) as JSON; none when it is not JSON at all.
std::optional<QJsonValue> parse(const HttpResponse &response);
// The body as an object or a list; anything else throws JsonBodyError.
QJsonObject object(const HttpResponse &response);
QJsonArray array(const HttpResponse &response);

// The first of the keys whose value is present and not null; undefined when none is.
QJsonValue firstPresent(const QJsonObject &object, std::initializer_list<QLatin1String> keys);

// The value as a code when it is a text matched in full by the pattern.
std::optional<QString> matchingCode(const QJsonValue &value, const QRegularExpression &fullPattern);

} // namespace JsonBody

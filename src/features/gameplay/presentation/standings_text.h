#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Texts shared by the standings panels.
namespace StandingsText {

// A number as the server sent it: whole numbers without a fraction ("3", not "3.0"); a text as it
// is; nothing for any other value or an empty text.
std::optional<QString> number(const QJsonValue &value);

} // namespace StandingsText

#pragma once

#include <QDate>
#include <QJsonValue>
#include <QString>

#include <optional>

// A birth date as the profile holds it: an ISO 8601 date or date-time text, read as written (the
// calendar day of the text, never moved into local time); anything else is no date.
std::optional<QDate> profileBirthDate(const QJsonValue &value);

// "07.05.2012": day and month with two digits, the year as a number.
QString profileBirthDateText(const QDate &date);

#pragma once

#include <QString>

#include <typeinfo>

// Readable type names for the log's "exceptionType" and "errorType" fields.
namespace ExceptionType {
QString name(const std::type_info &type);
// The type of the exception being handled now; "unknown" outside a handler.
QString current();
} // namespace ExceptionType

/*
 * Demangles C++ type names through the C++ ABI functions and keeps the raw name when that fails.
 */
#include "core/diagnostics/exception_type.h"

#include <cxxabi.h>
#include <cstdlib>

QString ExceptionType::name(const std::type_info &type)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString text = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
    // The ABI function allocates with malloc; free accepts null too.
    std::free(demangled);
    return text;
}

QString ExceptionType::current()
{
    const std::type_info *type = abi::__cxa_current_exception_type();
    return type ? name(*type) : QStringLiteral("unknown");
}

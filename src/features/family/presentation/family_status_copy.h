#pragma once

#include <QString>

// The sentence of a family-area code (a server error code or a restriction reason); any other
// code, "FAMILY_ERROR" and "null" among them, gives the general sentence.
QString familyStatusCopy(const QString &code);

#include <exception>

// The code of a failure: a FamilyFailure's own, "FAMILY_ERROR" for any other.
QString familyFailureCode(std::exception_ptr failure);

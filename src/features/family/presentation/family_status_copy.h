#pragma once

#include <QString>

// The sentence of a family-area code (a server error code or a restriction reason); any other
// code, "FAMILY_ERROR" and "null" among them, gives the general sentence.
QString familyStatusCopy(const QString &code);

#pragma once

#include <QObject>
#include <qqmlregistration.h>

// The card variants of the sign-in surfaces: the login variant shows the brand mark and the
// secure-connection line, every other one an icon.
namespace ApprovedAuthVariant {
Q_NAMESPACE
QML_ELEMENT
enum Variant { Login, Registration, Verification, Recovery, RecoveryError };
Q_ENUM_NS(Variant)
} // namespace ApprovedAuthVariant

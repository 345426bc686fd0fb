#pragma once

#include <QString>
#include <QStringList>

namespace VelmoraFonts {
// The families every text names; the chain behind "VelmoraSans" follows it in this order.
inline const QString sans = QStringLiteral("VelmoraSans");
inline const QString cyrillicFallback = QStringLiteral("VelmoraCyrillicFallback");
inline const QString icons = QStringLiteral("Material Icons");
QStringList fallbackChain();
} // namespace VelmoraFonts

// Registers the bundled fonts (Inter as "VelmoraSans", Noto Sans as "VelmoraCyrillicFallback",
// the icon font) once per process. Needs a QGuiApplication. Returns false when a bundled file
// could not be registered.
bool registerVelmoraFonts();

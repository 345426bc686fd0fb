#pragma once

#include <QString>
#include <QStringList>

namespace VelmoraFonts {
// The two families every text names. Both are aliases: "VelmoraSans" stands for Inter,
// "VelmoraCyrillicFallback" for Noto Sans and the rest of the chain behind it.
inline const QString sans = QStringLiteral("VelmoraSans");
inline const QString cyrillicFallback = QStringLiteral("VelmoraCyrillicFallback");
inline const QString icons = QStringLiteral("Material Icons");
// The real family behind "VelmoraSans".
inline const QString inter = QStringLiteral("Inter");
// What a theme font names: the two aliases, in this order.
QStringList families();
// The whole chain behind "VelmoraSans", in the order the glyphs are looked up.
QStringList fallbackChain();
} // namespace VelmoraFonts

// Registers the bundled fonts (Inter as "VelmoraSans", Noto Sans as "VelmoraCyrillicFallback",
// the icon font) once per process. Needs a QGuiApplication; may run before or after any font was
// created or any text laid out. Returns false when a bundled file could not be registered.
bool registerVelmoraFonts();
// Only the aliases and the faces of the launch screen, the first one shown: each face added costs
// its parse, and each addition after a window exists lays out that window's texts anew. The
// program runs this before its window is made and registerVelmoraFonts() after the first frame.
// Safe on any thread, once substituteVelmoraFamilies() has run on the main one.
bool registerVelmoraLaunchFonts();
// Only the two aliases' substitutes (a map that is not guarded): on the main thread, before any text
// or a worker registers the faces.
void substituteVelmoraFamilies();

#include "design_system/velmora_fonts.h"

#include <QFont>
#include <QFontDatabase>

QStringList VelmoraFonts::families() { return {sans, cyrillicFallback}; }

QStringList VelmoraFonts::fallbackChain()
{
    return {cyrillicFallback,        QStringLiteral("Noto Sans"), QStringLiteral("Roboto"),
            QStringLiteral(".AppleSystemUIFont"), QStringLiteral("Arial"),     QStringLiteral("sans-serif")};
}

namespace {

bool registerOnce()
{
    // The font matcher tries every family a font names before any substitute, so a real family
    // named beside "VelmoraSans" would win over Inter. Hence a font names only the two aliases,
    // and the real families stand in their substitutes: Inter first, then the fallback chain.
    // Set before the files are added: adding a font clears the font caches, so a text laid out
    // before this call is matched anew.
    QFont::insertSubstitution(VelmoraFonts::sans, QStringLiteral("Inter"));
    QFont::insertSubstitutions(VelmoraFonts::cyrillicFallback, VelmoraFonts::fallbackChain().mid(1));

    // Each weight from 400 to 900 has its own face.
    static const char *const files[] = {
        "Inter-Regular.otf", "Inter-Medium.otf",    "Inter-SemiBold.otf",     "Inter-Bold.otf",
        "Inter-ExtraBold.otf", "Inter-Black.otf",   "NotoSans-Regular.ttf",   "NotoSans-Bold.ttf",
        "MaterialIcons-Regular.ttf",
    };
    bool ok = true;
    for (const char *file : files) {
        const QString path = QStringLiteral(":/Velmora/fonts/") + QLatin1String(file);
        if (QFontDatabase::addApplicationFont(path) < 0) {
            qWarning("velmora: cannot register the bundled font %s", file);
            ok = false;
        }
    }
    return ok;
}

} // namespace

bool registerVelmoraFonts()
{
    static const bool ok = registerOnce();
    return ok;
}

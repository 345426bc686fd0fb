#include "design_system/velmora_fonts.h"

#include <QFont>
#include <QFontDatabase>

QStringList VelmoraFonts::fallbackChain()
{
    return {cyrillicFallback,        QStringLiteral("Noto Sans"), QStringLiteral("Roboto"),
            QStringLiteral(".AppleSystemUIFont"), QStringLiteral("Arial"),     QStringLiteral("sans-serif")};
}

namespace {

bool registerOnce()
{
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
    // Our two family names are aliases: the fonts keep their own names inside the files.
    QStringList sansChain{QStringLiteral("Inter")};
    sansChain += VelmoraFonts::fallbackChain();
    QFont::insertSubstitutions(VelmoraFonts::sans, sansChain);
    QFont::insertSubstitutions(VelmoraFonts::cyrillicFallback, {QStringLiteral("Noto Sans")});
    return ok;
}

} // namespace

bool registerVelmoraFonts()
{
    static const bool ok = registerOnce();
    return ok;
}

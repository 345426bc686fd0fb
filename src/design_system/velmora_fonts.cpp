#include "design_system/velmora_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QResource>

#include <initializer_list>

QStringList VelmoraFonts::families() { return {sans, cyrillicFallback}; }

QStringList VelmoraFonts::fallbackChain()
{
    return {cyrillicFallback,        QStringLiteral("Noto Sans"), QStringLiteral("Roboto"),
            QStringLiteral(".AppleSystemUIFont"), QStringLiteral("Arial"),     QStringLiteral("sans-serif")};
}

namespace {

bool addFonts(std::initializer_list<const char *> files)
{
    bool ok = true;
    for (const char *file : files) {
        const QString path = QStringLiteral(":/Velmora/fonts/") + QLatin1String(file);
        // The bundled files are stored uncompressed in the library, which stays loaded: handed over
        // as they lie there, neither the registration nor each face made of them copies the file.
        const QResource resource(path);
        const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            ? QFontDatabase::addApplicationFontFromData(
                  QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())))
            : QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            qWarning("velmora: cannot register the bundled font %s", file);
            ok = false;
        }
    }
    return ok;
}

bool insertSubstitutions()
{
    // The font matcher tries every family a font names before any substitute, so a real family
    // named beside "VelmoraSans" would win over Inter. Hence a font names only the two aliases,
    // and the real families stand in their substitutes: Inter first, then the fallback chain.
    // Set before the files are added: adding a font clears the font caches, so a text laid out
    // before this call is matched anew.
    QFont::insertSubstitution(VelmoraFonts::sans, VelmoraFonts::inter);
    QFont::insertSubstitutions(VelmoraFonts::cyrillicFallback, VelmoraFonts::fallbackChain().mid(1));
    return true;
}

bool registerLaunchFaces()
{
    substituteVelmoraFamilies();
    // The weights the launch screen draws (400, 700, 800); each weight has its own face.
    return addFonts({"Inter-Regular.otf", "Inter-Bold.otf", "Inter-ExtraBold.otf"});
}

} // namespace

void substituteVelmoraFamilies()
{
    [[maybe_unused]] static const bool done = insertSubstitutions();
}

bool registerVelmoraLaunchFonts()
{
    static const bool ok = registerLaunchFaces();
    return ok;
}

bool registerVelmoraFonts()
{
    static const bool ok = registerVelmoraLaunchFonts()
        && addFonts({"Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Black.otf", "NotoSans-Regular.ttf",
                     "NotoSans-Bold.ttf", "MaterialIcons-Regular.ttf"});
    return ok;
}

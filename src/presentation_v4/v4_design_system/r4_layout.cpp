/*
 * Works out widths, picture paths, bundle URLs and card colours for the views. The functions are
 * static and depend on their arguments, the theme and the compiled-in resources; the single
 * instance exists to be QML's singleton. playerPicture and playerPictureScale both go through
 * pictureIndex, so one seed gives a picture and the scale that belongs to it.
 */
#include "presentation_v4/v4_design_system/r4_layout.h"

#include "design_system/arena_theme.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

#include <algorithm>

namespace {

int pictureIndex(int seed)
{
    // The remainder keeps the sign of the seed, so -1 gives -1 and is moved up to 5.
    const int k = seed % 6;
    return k < 0 ? k + 6 : k;
}

} // namespace

R4Layout *R4Layout::instance()
{
    static R4Layout *layout = new R4Layout(QCoreApplication::instance());
    return layout;
}

R4Layout *R4Layout::create(QQmlEngine *, QJSEngine *)
{
    R4Layout *layout = instance();
    // The engine would otherwise own the object returned by create() and could delete the instance
    // that C++ callers share.
    QQmlEngine::setObjectOwnership(layout, QQmlEngine::CppOwnership);
    return layout;
}

qreal R4Layout::desktopContentWidth(qreal available, qreal maxWidth)
{
    if (available < desktopBreakpoint())
        return available;
    return std::min(maxWidth, available);
}

qreal R4Layout::launchBirdWidth(qreal available)
{
    return std::clamp(available, 220.0, 380.0);
}

QString R4Layout::playerPicture(int seed)
{
    const int k = pictureIndex(seed);
    if (k == 0)
        return QStringLiteral("assets/production_visuals/avatar_home_v3.png");
    return QStringLiteral("assets/production_visuals/avatar_lobby_%1_v2.png").arg(k);
}

qreal R4Layout::playerPictureScale(int seed)
{
    return pictureIndex(seed) == 0 ? 1.0 : 1.42;
}

QUrl R4Layout::assetUrl(const QString &path)
{
    // The pictures are compiled into the library; look where the module or the root holds them.
    for (const QString &prefix : {QStringLiteral(":/Velmora/"), QStringLiteral(":/")}) {
        if (QFile::exists(prefix + path))
            return QUrl(QStringLiteral("qrc") + prefix + path);
    }
    // Neither place holds the file; the caller still gets a root URL, not an empty one.
    return QUrl(QStringLiteral("qrc:/") + path);
}

QColor R4Layout::cardBorderColor(const QColor &borderColor, bool highContrast)
{
    QColor colour = highContrast ? QColor(Qt::white) : borderColor;
    if (highContrast)
        colour.setAlphaF(0.7);
    else if (borderColor.rgba() != arenaTheme(false).line.rgba())
        colour.setAlphaF(0.25);
    return colour;
}

bool R4Layout::cardNeedsRoundClip(qreal insets, qreal radius)
{
    // With radius 20 the limit is about 5.86: an inset of 5 needs the clip, 6 does not.
    return insets < radius * (1 - M_SQRT1_2);
}

QColor R4Layout::cardAccent(int index)
{
    static const QColor accents[] = {QColor(0xFFE8B873), QColor(0xFF82B9ED), QColor(0xFFB29AE9)};
    return accents[((index % 3) + 3) % 3];
}

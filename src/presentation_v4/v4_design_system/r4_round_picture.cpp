/*
 * Paints a picture that is read when the asset changes and then kept, so repaints and changes of
 * zoom, shape or fit do not read it again. The asset text becomes a file path in filePath(), which
 * preload() uses too, so both ask for the same file. paint() sets the clip first and then draws
 * either the image or a placeholder.
 */
#include "presentation_v4/v4_design_system/r4_round_picture.h"

#include "core/media/bundled_picture.h"
#include "design_system/arena_theme.h"
#include "presentation_v4/v4_design_system/r4_layout.h"

#include <QPainter>
#include <QPainterPath>

R4RoundPicture::R4RoundPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setFillColor(Qt::transparent);
}

void R4RoundPicture::setAsset(const QString &asset)
{
    if (asset == m_asset)
        return;
    m_asset = asset;
    // Read before the signal, because "loaded" also notifies through assetChanged and must already
    // reflect the new image.
    m_image = readBundledPicture(filePath(asset));
    Q_EMIT assetChanged();
    update();
}

QString R4RoundPicture::filePath(const QString &asset)
{
    const QUrl url = asset.startsWith(QLatin1String("qrc:")) || asset.startsWith(QLatin1String("file:"))
                         ? QUrl(asset) : R4Layout::assetUrl(asset);
    // File access wants the ":/" form: "qrc:/Velmora/a.png" has the path "/Velmora/a.png" and
    // becomes ":/Velmora/a.png".
    return url.scheme() == QLatin1String("qrc") ? u':' + url.path() : url.toLocalFile();
}

void R4RoundPicture::preload(const QString &asset) { preloadBundledPicture(filePath(asset)); }

void R4RoundPicture::setZoom(qreal zoom)
{
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    Q_EMIT zoomChanged();
    update();
}

void R4RoundPicture::setRound(bool round)
{
    if (round == m_round)
        return;
    m_round = round;
    Q_EMIT roundChanged();
    update();
}

void R4RoundPicture::setFit(bool fit)
{
    if (fit == m_fit)
        return;
    m_fit = fit;
    Q_EMIT fitChanged();
    update();
}

void R4RoundPicture::paint(QPainter *p)
{
    const QRectF box(0, 0, width(), height());
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    if (m_round)
        clip.addEllipse(box);
    else
        clip.addRect(box);
    p->setClipPath(clip);
    if (m_image.isNull() && m_fit)
        return; // a missing illustration leaves its space empty
    if (m_image.isNull()) {
        const ArenaThemeData theme = arenaTheme(false);
        p->fillPath(clip, theme.raisedSurface);
        p->setPen(QPen(ArenaTheme::withAlpha(theme.primary, 0x55 / 255.0), 1.5));
        p->drawEllipse(box.adjusted(box.width() * 0.3, box.height() * 0.22, -box.width() * 0.3, -box.height() * 0.42));
        // Angles are in sixteenths of a degree, so this is the upper half of an ellipse. Its
        // rectangle reaches below the box, but the drawn half ends at 95 % of the height.
        p->drawArc(box.adjusted(box.width() * 0.18, box.height() * 0.6, -box.width() * 0.18, box.height() * 0.3), 0, 180 * 16);
        return;
    }
    // Cover the square, then enlarge around the centre.
    const QSizeF source = m_image.size();
    const qreal sx = box.width() / source.width();
    const qreal sy = box.height() / source.height();
    // A 200 by 100 image in a 100 by 100 box has factors 0.5 and 1. Covering takes 1 and crops 50
    // on each side; fitting takes 0.5 and leaves 25 free above and below.
    const qreal cover = (m_fit ? std::min(sx, sy) : std::max(sx, sy)) * m_zoom;
    const QSizeF drawn = source * cover;
    const QRectF target(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    p->drawImage(target, m_image);
}

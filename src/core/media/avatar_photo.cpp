/*
 * Turns the bytes of a photo into a square PNG of fixed size: it decodes at reduced size, cuts out
 * the centre and scales that to the final side. A failed step throws AvatarPhotoError.
 */
#include "core/media/avatar_photo.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int decodeLimit = 512;
constexpr int avatarSide = 256;

// At least 1, because a 5000x3 picture scaled by 512/5000 would otherwise get a height of 0.
int scaledSide(int side, double scale) { return std::max(1, int(std::lround(side * scale))); }

QString decoderError(const QImageReader &reader)
{
    const QString message = reader.errorString();
    return message.isEmpty() ? QStringLiteral("Unknown image format") : message;
}

} // namespace

QByteArray normalizeAvatarPhoto(const QByteArray &bytes)
{
    if (bytes.size() > maxAvatarPhotoBytes)
        throw AvatarPhotoError(QStringLiteral("Photo too large"));

    // Everything below lives on the stack, so every path, also a throw, releases it.
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    // Orientation metadata is not applied; the pixels stay as stored.
    reader.setAutoTransform(false);

    // Asked before decoding, since the scale depends on it; a picture whose size the reader cannot
    // tell is refused.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        throw AvatarPhotoError(decoderError(reader));

    // 4000x3000 gives 0.128 and a 512x384 frame. The cap of 1.0 keeps small pictures from being
    // enlarged here.
    const double scale = std::min(1.0, double(decodeLimit) / std::max(size.width(), size.height()));
    reader.setScaledSize(QSize(scaledSide(size.width(), scale), scaledSide(size.height(), scale)));
    const QImage frame = reader.read();
    if (frame.isNull())
        throw AvatarPhotoError(decoderError(reader));

    const int side = std::min(frame.width(), frame.height());
    // A 512x384 frame gives a 384 square starting at x = 64.
    const QImage square = frame.copy((frame.width() - side) / 2, (frame.height() - side) / 2, side, side);
    const QImage canvas = square.convertToFormat(QImage::Format_ARGB32)
                              .scaled(avatarSide, avatarSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QByteArray png;
    QBuffer target(&png);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, "png");
    if (!writer.write(canvas) || png.isEmpty())
        throw AvatarPhotoError(QStringLiteral("Cannot encode photo"));
    return png;
}

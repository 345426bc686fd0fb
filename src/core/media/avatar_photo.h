#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A photo that cannot become an avatar: too large, undecodable (the decoder's own message) or
// not encodable.
class AvatarPhotoError : public std::runtime_error {
public:
    explicit AvatarPhotoError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The largest photo accepted, in bytes (10 MiB).
inline constexpr qsizetype maxAvatarPhotoBytes = 10 * 1024 * 1024;

// The chosen photo as a 256 x 256 PNG: decoded with its longer side at most 512, the centred
// square taken and scaled to fill the canvas with smooth filtering.
QByteArray normalizeAvatarPhoto(const QByteArray &bytes);

#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

// One image the player chose in the file-open panel: where it is and how large it was then.
struct PickedImage {
    QString name;
    QString path;
    qint64 size = 0;
};

// The chosen file could not be read.
class PickedImageError : public std::runtime_error {
public:
    explicit PickedImageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The platform's image picker over the file chooser channel.
namespace ImagePicker {

// Opens the panel; nothing when the player cancelled. Channel failures reach the caller.
QCoro::Task<std::optional<PickedImage>> pick();

// The file's bytes, read only when it holds at most limit bytes: a larger file, by the size the
// panel reported or by what is on disk now, fails with AvatarPhotoError "Photo too large" before
// anything is read, and never more than limit + 1 bytes are read. An unreadable file fails with
// PickedImageError.
QByteArray readBytes(const PickedImage &image, qint64 limit);

} // namespace ImagePicker

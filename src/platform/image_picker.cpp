/*
 * Asks the host's file chooser for one image and later reads its bytes under a size limit. pick()
 * only turns the channel's answer map into a PickedImage; the file is first opened in readBytes().
 */
#include "platform/image_picker.h"

#include "core/media/avatar_photo.h"
#include "platform/file_chooser_channel.h"
#include "platform/platform_channels.h"

#include <QFile>
#include <QVariantMap>

QCoro::Task<std::optional<PickedImage>> ImagePicker::pick()
{
    const QVariant answer = co_await PlatformChannels::call(FileChooserChannel::name, FileChooserChannel::methodPickImage);
    if (!answer.isValid() || answer.isNull())
        co_return std::nullopt;
    const QVariantMap picked = answer.toMap();
    PickedImage image;
    image.name = picked.value(FileChooserChannel::keyName).toString();
    image.path = picked.value(FileChooserChannel::keyPath).toString();
    image.size = picked.value(FileChooserChannel::keySize).toLongLong();
    // A map without a path is a broken answer, not a cancel, so it throws instead of returning
    // nothing.
    if (image.path.isEmpty())
        throw PickedImageError(QStringLiteral("the file chooser named no file"));
    co_return image;
}

QByteArray ImagePicker::readBytes(const PickedImage &image, qint64 limit)
{
    const auto tooLarge = [] { return AvatarPhotoError(QStringLiteral("Photo too large")); };
    if (image.size > limit)
        throw tooLarge();
    QFile file(image.path);
    if (!file.open(QIODevice::ReadOnly))
        throw PickedImageError(file.errorString());
    // The file may have grown since it was chosen.
    if (file.size() > limit)
        throw tooLarge();
    // One byte past the limit exposes a file that grew after the size check: with a limit of 10,
    // getting 11 bytes means too large, while 10 or fewer are the whole result.
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw PickedImageError(file.errorString());
    if (bytes.size() > limit)
        throw tooLarge();
    return bytes;
}

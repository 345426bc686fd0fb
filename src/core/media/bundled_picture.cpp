#include "core/media/bundled_picture.h"

#include <QFile>
#include <QImageReader>

QImage readBundledPicture(const QString &path)
{
    // A missing file would also make the reader probe every plugin.
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    QImageReader reader(path, path.sliced(dot + 1).toLatin1().toLower());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

/*
 * Reads a picture in the format its suffix names, either at once or ahead of time on a worker
 * thread. A preload leaves a shared future in a mutex-guarded table keyed by path. The next read
 * of that path takes it out and waits on it; with no entry, the read decodes on the calling
 * thread.
 */
#include "core/media/bundled_picture.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QThreadPool>

#include <future>

namespace {

QImage decode(const QString &path)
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

struct Preloads {
    QMutex mutex;
    QHash<QString, std::shared_future<QImage>> pending;
};

Preloads &preloads()
{
    static Preloads instance;
    return instance;
}

} // namespace

void preloadBundledPicture(const QString &path)
{
    Preloads &p = preloads();
    const QMutexLocker lock(&p.mutex);
    if (p.pending.contains(path))
        return;
    auto promise = std::make_shared<std::promise<QImage>>();
    p.pending.insert(path, promise->get_future().share());
    QThreadPool::globalInstance()->start([promise, path] { promise->set_value(decode(path)); });
}

QImage readBundledPicture(const QString &path)
{
    Preloads &p = preloads();
    std::shared_future<QImage> preloaded;
    {
        // The lock covers only the take, so waiting for a slow decode holds up no other path.
        // Taking removes the entry, so a later read decodes afresh.
        const QMutexLocker lock(&p.mutex);
        preloaded = p.pending.take(path);
    }
    return preloaded.valid() ? preloaded.get() : decode(path);
}

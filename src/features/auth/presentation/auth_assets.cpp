/*
 * Finds a picture by trying its candidate paths in order and turns the hit into a URL; a non-empty
 * test root replaces the bundle's resource paths instead of being tried before them.
 */
#include "features/auth/presentation/auth_assets.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_testRoot;
} // namespace

QString AuthAssets::locate(const QString &bundlePath)
{
    QStringList candidates;
    if (!g_testRoot.isEmpty())
        candidates << QDir(g_testRoot).filePath(bundlePath);
    else
        candidates << QStringLiteral(":/Velmora/") + bundlePath << QStringLiteral(":/") + bundlePath;
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

QUrl AuthAssets::url(const QString &bundlePath)
{
    const QString path = locate(bundlePath);
    if (path.isEmpty())
        return {};
    // The resource path ":/a.png" becomes "qrc:/a.png", the form QML loads.
    if (path.startsWith(u':'))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

void AuthAssets::setRootForTesting(const QString &folder) { g_testRoot = folder; }

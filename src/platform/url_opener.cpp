/*
 * Sends the URL to the host as fully percent-encoded text and lets channel failures reach the
 * caller unchanged.
 */
#include "platform/url_opener.h"

#include "platform/platform_channels.h"
#include "platform/url_launcher_channel.h"

#include <QVariantMap>

QCoro::Task<void> UrlOpener::open(QUrl url)
{
    QVariantMap arguments;
    arguments.insert(UrlLauncherChannel::keyUrl, url.toString(QUrl::FullyEncoded));
    co_await PlatformChannels::call(UrlLauncherChannel::name, UrlLauncherChannel::methodOpenUrl, arguments);
}

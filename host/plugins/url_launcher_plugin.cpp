/*
 * Checks a URL sent over the channel, passes it to the desktop and replies null, or an error when
 * it is refused or can't be opened. The handler works only while the owner exists.
 */
#include "plugins/url_launcher_plugin.h"

#include "platform/url_launcher_channel.h"
#include "plugins/channel_arguments.h"

#include <QDesktopServices>
#include <QObject>
#include <QPointer>
#include <QUrl>

void UrlLauncherPlugin::registerWith(ChannelRegistry &registry, QObject *owner)
{
    registry.registerPlugin(pluginName);
    QPointer<QObject> alive = owner;
    registry.setHandler(UrlLauncherChannel::name, [alive](const QString &method, const QVariant &arguments, ChannelReply reply) {
        if (alive)
            handle(method, arguments, reply);
    });
}

void UrlLauncherPlugin::handle(const QString &method, const QVariant &arguments, const ChannelReply &reply)
{
    if (method != UrlLauncherChannel::methodOpenUrl) {
        reply(ChannelNotImplemented{});
        return;
    }
    const auto args = ChannelArguments::map(arguments);
    const auto text = args ? ChannelArguments::text(*args, UrlLauncherChannel::keyUrl) : std::nullopt;
    const QUrl url = text ? QUrl(*text, QUrl::StrictMode) : QUrl();
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        reply(ChannelError{UrlLauncherChannel::errorNotAllowed, QStringLiteral("only https URLs are opened"), {}});
        return;
    }
    if (!QDesktopServices::openUrl(url)) {
        reply(ChannelError{UrlLauncherChannel::errorOpenFailed, QStringLiteral("the browser could not be started"), {}});
        return;
    }
    reply(QVariant());
}

/*
 * Answers the share call by putting the text on the system clipboard and replying null. There is
 * no plugin object: the owner, watched through QPointer, only decides how long the handler stays
 * active.
 */
#include "plugins/share_plugin.h"

#include "platform/share_channel.h"
#include "plugins/channel_arguments.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>

void SharePlugin::registerWith(ChannelRegistry &registry, QObject *owner)
{
    registry.registerPlugin(pluginName);
    QPointer<QObject> alive = owner;
    registry.setHandler(ShareChannel::name, [alive](const QString &method, const QVariant &arguments, ChannelReply reply) {
        if (alive)
            handle(method, arguments, reply);
    });
}

void SharePlugin::handle(const QString &method, const QVariant &arguments, const ChannelReply &reply)
{
    if (method != ShareChannel::methodShareText) {
        reply(ChannelNotImplemented{});
        return;
    }
    const auto args = ChannelArguments::map(arguments);
    // Arguments that aren't a map and a missing or non-text value end in the same error; an empty
    // text passes and replaces the clipboard's content.
    const auto text = args ? ChannelArguments::text(*args, ShareChannel::keyText) : std::nullopt;
    if (!text) {
        reply(ChannelError{ShareChannel::errorBadArguments, QStringLiteral("text must be a text"), {}});
        return;
    }
    QGuiApplication::clipboard()->setText(*text);
    reply(QVariant());
}

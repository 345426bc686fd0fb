/*
 * Registers both sign-in plugin names and gives their channels one shared stateless handler, so a
 * call gets a definite reply and no owner or lifetime has to be tracked.
 */
#include "plugins/sign_in_plugins.h"

#include "platform/sign_in_channels.h"

namespace {

void answerNotImplemented(const QString &, const QVariant &, ChannelReply reply) { reply(ChannelNotImplemented{}); }

} // namespace

void SignInPlugins::registerGoogle(ChannelRegistry &registry)
{
    registry.registerPlugin(googlePluginName);
    registry.setHandler(SignInChannels::google, answerNotImplemented);
}

void SignInPlugins::registerApple(ChannelRegistry &registry)
{
    registry.registerPlugin(applePluginName);
    registry.setHandler(SignInChannels::apple, answerNotImplemented);
}

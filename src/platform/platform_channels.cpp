/*
 * Turns the registry's callback-style calls into awaitable ones. call() hands the registry a reply
 * callback, waits for a signal from a PendingAnswer, and then returns the value or throws
 * according to which alternative the answer holds.
 */
#include "platform/platform_channels.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <optional>

namespace {

ChannelRegistry *g_registry = nullptr;

// Carries one answer from the reply callback into the waiting coroutine.
class PendingAnswer : public QObject {
    Q_OBJECT
public:
    std::optional<ChannelAnswer> answer;
Q_SIGNALS:
    void answered();
};

} // namespace

void PlatformChannels::install(ChannelRegistry *registry) { g_registry = registry; }

ChannelRegistry *PlatformChannels::registry() { return g_registry; }

QCoro::Task<QVariant> PlatformChannels::call(QString channel, QString method, QVariant arguments)
{
    auto pending = std::make_unique<PendingAnswer>();
    // The handler may keep the reply longer than the coroutine lives, so the callback holds a
    // guarded pointer that turns null with the PendingAnswer.
    QPointer<PendingAnswer> target = pending.get();
    auto reply = [target](ChannelAnswer answer) {
        // Deliver on the next turn of the loop so a synchronous handler behaves like a real one.
        QTimer::singleShot(0, target, [target, answer = std::move(answer)]() mutable {
            // Only the first answer counts; a second reply is dropped here.
            if (!target || target->answer)
                return;
            target->answer = std::move(answer);
            Q_EMIT target->answered();
        });
    };
    if (g_registry)
        g_registry->invoke(channel, method, arguments, reply);
    else
        reply(ChannelNotImplemented{});

    // A signal emitted before this wait begins would be missed, which is another reason why the
    // reply goes through the zero timer.
    co_await qCoro(pending.get(), &PendingAnswer::answered);

    ChannelAnswer answer = std::move(*pending->answer);
    if (auto *value = std::get_if<QVariant>(&answer))
        co_return *value;
    if (auto *error = std::get_if<ChannelError>(&answer))
        throw ChannelFailure(*error);
    throw ChannelNotImplementedError(channel, method);
}

#include "platform_channels.moc"

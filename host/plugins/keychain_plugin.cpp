/*
 * Turns channel calls into queued keychain jobs and their results back into replies. handle()
 * checks the arguments and answers bad ones at once; a valid call becomes one job, or one per key
 * for delete-all, whose done callback carries the reply. enqueue() and scheduleNext() arrange a
 * zero timer, startNext() runs the head of the queue, and its completion schedules the next.
 * m_running and m_scheduled together keep at most one job or one timer active.
 */
#include "plugins/keychain_plugin.h"

#include "platform/keychain_channel.h"
#include "plugins/channel_arguments.h"

#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace {

ChannelError badArguments(const QString &message)
{
    return ChannelError{KeychainChannel::errorBadArguments, message, {}};
}

// Folds the library's errors into three channel codes: both kinds of denial share one, a missing
// backend and a missing implementation share another, and the rest fall into the third. The raw
// number travels in the details, so the caller can still tell the merged cases apart.
ChannelError keychainError(int error, const QString &message)
{
    QString code;
    switch (static_cast<QKeychain::Error>(error)) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser: code = KeychainChannel::errorAccessDenied; break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: code = KeychainChannel::errorUnavailable; break;
    default: code = KeychainChannel::errorOther; break;
    }
    return ChannelError{code, message, QVariantMap{{QStringLiteral("keychainError"), qint64(error)}}};
}

} // namespace

void KeychainPlugin::registerWith(ChannelRegistry &registry, QObject *owner)
{
    registry.registerPlugin(pluginName);
    QPointer<KeychainPlugin> plugin = new KeychainPlugin(owner);
    registry.setHandler(KeychainChannel::name, [plugin](const QString &method, const QVariant &arguments, ChannelReply reply) {
        if (plugin)
            plugin->handle(method, arguments, std::move(reply));
    });
}

KeychainPlugin::KeychainPlugin(QObject *parent) : QObject(parent) {}

KeychainPlugin::~KeychainPlugin() = default;

void KeychainPlugin::handle(const QString &method, const QVariant &arguments, ChannelReply reply)
{
    using namespace KeychainChannel;
    if (method != methodRead && method != methodWrite && method != methodDelete && method != methodDeleteAll) {
        reply(ChannelNotImplemented{});
        return;
    }
    const std::optional<QVariantMap> args = ChannelArguments::map(arguments);
    if (!args) {
        reply(badArguments(QStringLiteral("arguments must be a map")));
        return;
    }
    const std::optional<QString> set = ChannelArguments::text(*args, QStringLiteral("set"));
    // Only the two known sets may reach serviceName(), so a caller can't address an arbitrary
    // service.
    if (!set || (*set != setSession && *set != setGuest)) {
        reply(badArguments(QStringLiteral("unknown option set")));
        return;
    }
    const QString service = serviceName(*set);

    if (method == methodDeleteAll) {
        const std::optional<QStringList> keys = ChannelArguments::texts(*args, QStringLiteral("keys"));
        // One empty key refuses the whole call before any job is queued, so a bad list deletes
        // nothing.
        if (!keys || keys->contains(QString())) {
            reply(badArguments(QStringLiteral("keys must be a list of non-empty texts")));
            return;
        }
        // With no keys there would be no job to count down and send the reply, so it is answered
        // here.
        if (keys->isEmpty()) {
            reply(QVariant());
            return;
        }
        // Every key is tried even after a failure, so that as few records as possible stay behind;
        // the first failure is the answer.
        struct Progress {
            qsizetype remaining;
            std::optional<ChannelError> failure;
            ChannelReply reply;
        };
        // Shared by all the jobs of this call; the last one to finish replies. With three keys
        // remaining goes 3, 2, 1, 0: if the second fails, its error is kept, the third is still
        // tried, and the reply at 0 is that error.
        auto progress = std::make_shared<Progress>(Progress{keys->size(), std::nullopt, std::move(reply)});
        for (const QString &key : *keys) {
            enqueue({Kind::remove, service, key, {}, [progress](int error, const QString &message, const QString &) {
                         // An entry that is already absent counts as deleted, so repeating the
                         // call succeeds.
                         if (error != QKeychain::NoError && error != QKeychain::EntryNotFound && !progress->failure)
                             progress->failure = keychainError(error, message);
                         if (--progress->remaining == 0) {
                             if (progress->failure)
                                 progress->reply(*progress->failure);
                             else
                                 progress->reply(QVariant());
                         }
                     }});
        }
        return;
    }

    const std::optional<QString> key = ChannelArguments::text(*args, QStringLiteral("key"));
    if (!key || key->isEmpty()) {
        reply(badArguments(QStringLiteral("key must be a non-empty text")));
        return;
    }

    if (method == methodRead) {
        // A missing entry is a normal outcome and answers null, unlike a keychain failure, which
        // answers an error.
        enqueue({Kind::read, service, *key, {}, [reply](int error, const QString &message, const QString &data) {
                     if (error == QKeychain::NoError)
                         reply(QVariant(data));
                     else if (error == QKeychain::EntryNotFound)
                         reply(QVariant());
                     else
                         reply(keychainError(error, message));
                 }});
    } else if (method == methodWrite) {
        const std::optional<QString> value = ChannelArguments::text(*args, QStringLiteral("value"));
        // Unlike the key, the value may be empty; only a missing or non-text one is refused.
        if (!value) {
            reply(badArguments(QStringLiteral("value must be a text")));
            return;
        }
        enqueue({Kind::write, service, *key, *value, [reply](int error, const QString &message, const QString &) {
                     if (error == QKeychain::NoError)
                         reply(QVariant());
                     else
                         reply(keychainError(error, message));
                 }});
    } else {
        enqueue({Kind::remove, service, *key, {}, [reply](int error, const QString &message, const QString &) {
                     if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
                         reply(QVariant());
                     else
                         reply(keychainError(error, message));
                 }});
    }
}

void KeychainPlugin::enqueue(Job job)
{
    m_queue.enqueue(std::move(job));
    scheduleNext();
}

void KeychainPlugin::scheduleNext()
{
    // Called after every enqueue and every finished job, so it must tolerate extra calls. Queuing
    // three jobs in a row starts one timer: the first call sets m_scheduled and the other two
    // return here.
    if (m_running || m_scheduled || m_queue.isEmpty())
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        startNext();
    });
}

void KeychainPlugin::startNext()
{
    if (m_running || m_queue.isEmpty())
        return;
    Job job = m_queue.dequeue();
    m_running = true;

    QKeychain::Job *keychainJob = nullptr;
    // Kept beside the base pointer because only a read job has textData(); null for the other
    // kinds, whose data is then passed on as an empty text.
    QKeychain::ReadPasswordJob *readJob = nullptr;
    switch (job.kind) {
    case Kind::read:
        keychainJob = readJob = new QKeychain::ReadPasswordJob(job.service, this);
        break;
    case Kind::write: {
        auto *write = new QKeychain::WritePasswordJob(job.service, this);
        write->setTextData(job.value);
        keychainJob = write;
        break;
    }
    case Kind::remove:
        keychainJob = new QKeychain::DeletePasswordJob(job.service, this);
        break;
    }
    keychainJob->setInsecureFallback(false);
    // The job deletes itself after finishing, so readJob may be used only inside the finished
    // handler.
    keychainJob->setAutoDelete(true);
    keychainJob->setKey(job.key);
    // Connected before start(), so that the result can't be missed; the plugin as context drops
    // the callback if it is destroyed first.
    connect(keychainJob, &QKeychain::Job::finished, this,
            [this, readJob, done = std::move(job.done)](QKeychain::Job *finished) {
                const QString data = readJob && finished->error() == QKeychain::NoError ? readJob->textData() : QString();
                // Cleared before done(), whose reply may lead to a new call: that call can then
                // schedule its job itself, and the scheduleNext() below finds m_scheduled set and
                // returns.
                m_running = false;
                done(finished->error(), finished->errorString(), data);
                // The next job starts from a zero timer, never inside this signal.
                scheduleNext();
            });
    keychainJob->start();
}

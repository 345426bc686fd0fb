#pragma once

#include "platform/channel_registry.h"

#include <QObject>
#include <QQueue>

#include <functional>

// The keychain store over QtKeychain, answering the keychain channel. One service name per option
// set; jobs run one at a time in the order the calls came, each started from a zero timer and
// never from another job's finished signal. The insecure plain-file fallback stays off.
class KeychainPlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString pluginName = QStringLiteral("keychain");

    // Registers the plugin; it lives as long as owner.
    static void registerWith(ChannelRegistry &registry, QObject *owner);

    explicit KeychainPlugin(QObject *parent = nullptr);
    ~KeychainPlugin() override;

    void handle(const QString &method, const QVariant &arguments, ChannelReply reply);

private:
    enum class Kind { read, write, remove };
    struct Job {
        Kind kind;
        QString service;
        QString key;
        QString value;
        // The keychain's error, its message and the text read.
        std::function<void(int error, const QString &message, const QString &data)> done;
    };

    void enqueue(Job job);
    void scheduleNext();
    void startNext();

    QQueue<Job> m_queue;
    bool m_running = false;
    bool m_scheduled = false;
};

#pragma once

// The channel layer shared by the host program and App. Header-only on purpose: the host does not
// link App, and App reaches the platform only through the channels registered here.
//
// A call carries a method name and standard-codec values held in QVariant: null (an invalid or
// nullptr QVariant), bool, qint64, double, QString, QByteArray, QVariantList and QVariantMap.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <variant>

struct ChannelError {
    QString code;
    QString message;
    QVariant details;
};

struct ChannelNotImplemented {};

using ChannelAnswer = std::variant<QVariant, ChannelError, ChannelNotImplemented>;

// Called at most once per call; a handler that never calls it leaves the call unanswered.
using ChannelReply = std::function<void(ChannelAnswer)>;
using ChannelHandler = std::function<void(const QString &method, const QVariant &arguments, ChannelReply reply)>;

class ChannelRegistry {
public:
    ChannelRegistry() = default;
    ChannelRegistry(const ChannelRegistry &) = delete;
    ChannelRegistry &operator=(const ChannelRegistry &) = delete;

    // Records a plugin by name (in registration order) together with the channels it installs.
    void registerPlugin(const QString &pluginName) { m_plugins << pluginName; }
    const QStringList &plugins() const { return m_plugins; }

    void setHandler(const QString &channel, ChannelHandler handler)
    {
        if (handler)
            m_handlers.insert(channel, std::make_shared<ChannelHandler>(std::move(handler)));
        else
            m_handlers.remove(channel);
    }
    bool hasHandler(const QString &channel) const { return m_handlers.contains(channel); }

    // While calls are held they wait, in order, and go to their handlers on release. The host holds
    // them while it sets up, so a call that App's entry routine makes reaches a plugin registered
    // after the routine ran.
    void holdCalls() { m_holding = true; }
    void releaseCalls()
    {
        m_holding = false;
        const QList<PendingCall> pending = std::move(m_pending);
        m_pending.clear();
        for (const PendingCall &call : pending)
            invoke(call.channel, call.method, call.arguments, call.reply);
    }
    bool isHoldingCalls() const { return m_holding; }

    // A call on a channel without a handler is answered not-implemented at once.
    void invoke(const QString &channel, const QString &method, const QVariant &arguments, ChannelReply reply) const
    {
        if (m_holding) {
            m_pending.append({channel, method, arguments, std::move(reply)});
            return;
        }
        const auto it = m_handlers.constFind(channel);
        if (it == m_handlers.constEnd()) {
            if (reply)
                reply(ChannelNotImplemented{});
            return;
        }
        // Keep the handler alive while it runs, even if it replaces itself.
        const std::shared_ptr<ChannelHandler> handler = it.value();
        (*handler)(method, arguments, std::move(reply));
    }

private:
    struct PendingCall {
        QString channel;
        QString method;
        QVariant arguments;
        ChannelReply reply;
    };

    QStringList m_plugins;
    bool m_holding = false;
    mutable QList<PendingCall> m_pending;
    QHash<QString, std::shared_ptr<ChannelHandler>> m_handlers;
};

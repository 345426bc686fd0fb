#pragma once

#include "platform/channel_registry.h"

#include <QCoro/QCoroTask>

#include <stdexcept>

// A channel call that the other side answered with an error.
class ChannelFailure : public std::runtime_error {
public:
    explicit ChannelFailure(ChannelError error)
        : std::runtime_error(error.code.toStdString()), m_error(std::move(error)) {}
    const ChannelError &error() const { return m_error; }

private:
    ChannelError m_error;
};

// A channel call that nobody on the other side implements.
class ChannelNotImplementedError : public std::runtime_error {
public:
    explicit ChannelNotImplementedError(const QString &channel, const QString &method)
        : std::runtime_error((channel + u' ' + method).toStdString()) {}
};

namespace PlatformChannels {

// The registry handed over by the host at start; tests install their own.
void install(ChannelRegistry *registry);
ChannelRegistry *registry();

// Calls a method and waits for its answer; throws ChannelFailure or ChannelNotImplementedError.
// The answer always arrives on the event loop, never inside this call.
QCoro::Task<QVariant> call(QString channel, QString method, QVariant arguments = {});

} // namespace PlatformChannels

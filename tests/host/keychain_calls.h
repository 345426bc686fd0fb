/*
 * Turns an asynchronous channel call into a plain return value for host tests and renders an
 * answer as one line of text. Trouble with the wait itself comes back as a ChannelError too, so a
 * caller deals with a single type.
 */
#pragma once

// Drives the keychain plugin through its channel and waits for each answer.

#include "platform/channel_registry.h"
#include "platform/keychain_channel.h"

#include <QtTest>

#include <optional>

inline ChannelAnswer keychainCall(const ChannelRegistry &channels, const QString &method, const QVariantMap &arguments)
{
    std::optional<ChannelAnswer> answer;
    int answers = 0;
    channels.invoke(KeychainChannel::name, method, arguments, [&](ChannelAnswer a) {
        answer = std::move(a);
        ++answers;
    });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 10000))
        return ChannelError{QStringLiteral("NO_ANSWER"), {}, {}};
    // The event loop runs 5 ms longer so that a second answer can still arrive and be counted.
    QTest::qWait(5);
    if (answers != 1)
        return ChannelError{QStringLiteral("ANSWERED_TWICE"), {}, {}};
    return *answer;
}

inline QString describe(const ChannelAnswer &answer)
{
    if (const auto *error = std::get_if<ChannelError>(&answer))
        return QStringLiteral("error %1: %2").arg(error->code, error->message);
    if (std::holds_alternative<ChannelNotImplemented>(answer))
        return QStringLiteral("not implemented");
    const QVariant value = std::get<QVariant>(answer);
    // An invalid QVariant is a null answer; an empty text gives "value " instead.
    return value.isValid() ? QStringLiteral("value ") + value.toString() : QStringLiteral("null");
}

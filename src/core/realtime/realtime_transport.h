#pragma once

#include "core/realtime/realtime_message.h"

#include <QLoggingCategory>
#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <stdexcept>

// Malformed server input is reported here as a warning, which the framework error hook logs.
Q_DECLARE_LOGGING_CATEGORY(velmoraRealtime)

// A connection that could not be opened, or that ended.
class RealtimeTransportError : public std::runtime_error {
public:
    explicit RealtimeTransportError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A peer that did not answer within its deadline.
class RealtimeTimeoutError : public RealtimeTransportError {
public:
    using RealtimeTransportError::RealtimeTransportError;
};

// One realtime connection. Each incoming JSON object goes to the message handler; other JSON
// values are ignored. A socket error or the end of the connection arrives once on failed()
// ("realtime closed" when the socket closed). A closed transport delivers nothing more.
class RealtimeTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    using MessageHandler = std::function<void(const RealtimeMessage &message)>;

    // Called directly for each message: a signal per message would cost about what parsing it does.
    void setMessageHandler(MessageHandler handler) { m_messageHandler = std::move(handler); }

    // Completes when the connection is open; throws RealtimeTransportError when it cannot be.
    virtual QCoro::Task<void> connectTo(QUrl uri) = 0;
    // One text frame with a JSON object's text; nothing before the connection is open. Text, as
    // the socket takes it: the acknowledgements are written as such, with no UTF-8 round trip.
    virtual void send(const QString &json) = 0;
    virtual void close() = 0;

Q_SIGNALS:
    void failed(const QString &error);

protected:
    void deliver(const RealtimeMessage &message)
    {
        if (m_messageHandler)
            m_messageHandler(message);
    }

private:
    MessageHandler m_messageHandler;
};

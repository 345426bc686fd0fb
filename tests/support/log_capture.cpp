/*
 * Swaps in a Qt message handler for as long as a capture lives, keeps the text of messages from
 * one logging category, and parses it as JSON when asked. The handler is a plain function, so it
 * reaches the capture through a file-level pointer and hands other messages to the handler that
 * was installed before.
 */
#include "log_capture.h"

#include <QJsonDocument>
#include <QtGlobal>

namespace {
LogCapture *g_capture = nullptr;
QtMessageHandler g_previous = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_capture && context.category && qstrcmp(context.category, "velmora.qa") == 0) {
        g_capture->append(message);
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

LogCapture::LogCapture()
{
    g_capture = this;
    g_previous = qInstallMessageHandler(captureHandler);
}

LogCapture::~LogCapture()
{
    // The earlier handler goes back before the pointer is cleared, so new messages are already
    // routed away from this object.
    qInstallMessageHandler(g_previous);
    g_capture = nullptr;
}

QList<QJsonObject> LogCapture::events() const
{
    QList<QJsonObject> out;
    // A line that does not parse as a JSON object gives an empty object, so entries keep the order
    // and number of m_lines.
    for (const QString &line : m_lines)
        out << QJsonDocument::fromJson(line.toUtf8()).object();
    return out;
}

QList<QJsonObject> LogCapture::events(const QString &name) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &event : events())
        if (event.value(QStringLiteral("event")).toString() == name)
            out << event;
    return out;
}

QStringList LogCapture::eventNames() const
{
    QStringList out;
    for (const QJsonObject &event : events())
        out << event.value(QStringLiteral("event")).toString();
    return out;
}

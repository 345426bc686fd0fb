/*
 * Hooks into Qt's message handler, the terminate handler and the QML engine's warnings, and logs
 * an event for each problem before the usual report goes on. installQaErrorHandlers() saves the
 * handlers it replaces, and the hooks pass everything on to them. attachQaErrorHandlers() uses the
 * same saved message handler, so the install call belongs before it.
 */
#include "core/diagnostics/qa_error_handlers.h"

#include "core/diagnostics/exception_type.h"
#include "core/diagnostics/qa_diagnostics.h"

#include <QQmlEngine>
#include <QQmlError>

#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace {

QtMessageHandler g_previousHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
bool g_installed = false;
// One flag per thread, so a message being handled on one thread does not suppress events on
// another.
thread_local bool g_inHandler = false;

QString messageTypeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("QtDebugMsg");
    case QtInfoMsg: return QStringLiteral("QtInfoMsg");
    case QtWarningMsg: return QStringLiteral("QtWarningMsg");
    case QtCriticalMsg: return QStringLiteral("QtCriticalMsg");
    case QtFatalMsg: return QStringLiteral("QtFatalMsg");
    }
    return QStringLiteral("QtMsg");
}

QJsonValue contextText(const char *file, int line)
{
    // A message context may carry no file name, as in builds without log context; the event then
    // holds null.
    if (!file || !*file)
        return QJsonValue::Null;
    return QString::fromUtf8(file) + u':' + QString::number(line);
}

void forward(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // With no saved handler the message is still printed in Qt's configured pattern.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void frameworkHook(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool ours = context.category && qstrcmp(context.category, "velmora.qa") == 0;
    // QtInfoMsg has the value 4, above QtWarningMsg (1), QtCriticalMsg (2) and QtFatalMsg (3), so
    // the comparison alone would let plain information through. The flag keeps a warning raised
    // while an event is being built from producing another event.
    if (!ours && !g_inHandler && type >= QtWarningMsg && type != QtInfoMsg && QaDiagnostics::isEnabled()) {
        // Qt sends a message logged from inside a handler straight to stderr, so the event is
        // handed to the previous handler here instead of going through qCInfo.
        g_inHandler = true;
        const QByteArray event = QaDiagnostics::render(
            QStringLiteral("app.framework_error"),
            {{QStringLiteral("exceptionType"), messageTypeName(type)},
             {QStringLiteral("library"), QString::fromUtf8(context.category ? context.category : "default")},
             {QStringLiteral("context"), contextText(context.file, context.line)}});
        const QMessageLogContext eventContext(nullptr, 0, nullptr, "velmora.qa");
        forward(QtInfoMsg, eventContext, QString::fromUtf8(event));
        g_inHandler = false;
    }
    // Runs for every message, logged as an event or not, so the normal output loses nothing.
    forward(type, context, message);
}

void platformHook()
{
    // During terminate the escaped exception still counts as the current one, so its type can be
    // read; a terminate without an exception gives "unknown".
    QaDiagnostics::event(QStringLiteral("app.platform_error"),
                         {{QStringLiteral("exceptionType"), ExceptionType::current()}});
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this covers a missing previous handler and one that
    // comes back.
    std::abort();
}

} // namespace

void installQaErrorHandlers()
{
    // A second installation would save frameworkHook as its own previous handler, and forward()
    // would then call itself without end.
    if (g_installed)
        return;
    g_installed = true;
    g_previousHandler = qInstallMessageHandler(frameworkHook);
    g_previousTerminate = std::set_terminate(platformHook);
}

void attachQaErrorHandlers(QQmlEngine *engine)
{
    // The engine's warnings come here instead of stderr, so each is logged once and then
    // reported the usual way.
    engine->setOutputWarningsToStandardError(false);
    // The engine is also the context object, so the connection ends with it.
    QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings) {
            // Kept in a local because QMessageLogContext stores only the pointer; the bytes must
            // live until the handler has returned.
            const QByteArray file = warning.url().toString().toUtf8();
            // This goes through the Qt log and so through frameworkHook, which recognises the
            // category and only forwards it.
            QaDiagnostics::event(QStringLiteral("app.framework_error"),
                                 {{QStringLiteral("exceptionType"), QStringLiteral("QQmlError")},
                                  {QStringLiteral("library"), QStringLiteral("qml")},
                                  {QStringLiteral("context"), file.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                            : contextText(file.constData(), warning.line())}});
            const QMessageLogContext context(file.constData(), warning.line(), nullptr, "qml");
            g_inHandler = true; // already logged above
            if (g_previousHandler)
                g_previousHandler(warning.messageType(), context, warning.toString());
            else
                fprintf(stderr, "%s\n", qPrintable(warning.toString()));
            g_inHandler = false;
        }
    });
}

/*
 * Checks that Qt messages and QML warnings are turned into diagnostic events and still reach the
 * message handler that was installed before. A recorder takes that handler's place and stores
 * whatever arrives in a global list. The tests trigger a message, then pick the diagnostic lines
 * out of the list by category and compare them with the rest. The handlers are installed once for
 * the whole run; only the list is emptied between tests.
 */
#include "core/diagnostics/qa_diagnostics.h"
#include "core/diagnostics/qa_error_handlers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace {
struct Seen {
    QtMsgType type;
    QString category;
    QString message;
};
// Global because a Qt message handler is a plain function and can't carry state of its own.
QList<Seen> g_seen;
void recorder(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category pointer can be null, which fromUtf8 would turn into a null string; an empty one
    // is stored instead.
    g_seen.append({type, QString::fromUtf8(context.category ? context.category : ""), message});
}
QList<QJsonObject> events()
{
    QList<QJsonObject> out;
    for (const Seen &s : g_seen)
        if (s.category == QLatin1String("velmora.qa"))
            out << QJsonDocument::fromJson(s.message.toUtf8()).object();
    return out;
}
} // namespace

class TestQaErrorHandlers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The handler that was there before is the recorder: every report must still reach it.
        qInstallMessageHandler(recorder);
        installQaErrorHandlers();
        QaDiagnostics::setEnabledForTesting(true);
    }
    void init() { g_seen.clear(); }

    void warningIsLoggedThenPassedOn()
    {
        qWarning("something odd");
        QCOMPARE(events().size(), 1);
        const QJsonObject event = events().first();
        QCOMPARE(event.value("event").toString(), QStringLiteral("app.framework_error"));
        QCOMPARE(event.value("exceptionType").toString(), QStringLiteral("QtWarningMsg"));
        QCOMPARE(event.value("library").toString(), QStringLiteral("default"));
        // The original message is the last entry, so the event was logged first and the message
        // passed on afterwards.
        QCOMPARE(g_seen.last().message, QStringLiteral("something odd"));
        QCOMPARE(g_seen.last().type, QtWarningMsg);
    }

    void debugAndOwnLinesDoNotRecurse()
    {
        qDebug("chatter");
        QaDiagnostics::event(QStringLiteral("own.event"));
        // One entry is the debug message, passed on without an event, the other the event's own
        // line. A third would mean that the handler had reported its own output.
        QCOMPARE(g_seen.size(), 2);
        QCOMPARE(events().size(), 1);
        QCOMPARE(events().first().value("event").toString(), QStringLiteral("own.event"));
    }

    void qmlWarningsAreLoggedOnceAndReported()
    {
        QQmlEngine engine;
        attachQaErrorHandlers(&engine);
        QQmlComponent component(&engine);
        // The call on an undefined name fails when the object is completed, which raises a QML
        // warning. The URL given here is what the context field must start with.
        component.setData("import QtQml\nQtObject { Component.onCompleted: undefinedThing.go() }", QUrl("qrc:/probe.qml"));
        delete component.create();
        QTRY_COMPARE(events().size(), 1);
        QCOMPARE(events().first().value("library").toString(), QStringLiteral("qml"));
        QVERIFY(events().first().value("context").toString().startsWith(QStringLiteral("qrc:/probe.qml:")));
        bool reported = false;
        // The event alone isn't enough: the warning must also appear as an ordinary message
        // outside the diagnostic category.
        for (const Seen &s : g_seen)
            reported |= s.category != QLatin1String("velmora.qa") && s.message.contains(QStringLiteral("undefinedThing"));
        QVERIFY(reported);
    }
};

QTEST_GUILESS_MAIN(TestQaErrorHandlers)
#include "tst_qa_error_handlers.moc"

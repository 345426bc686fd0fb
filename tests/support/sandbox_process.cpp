/*
 * Runs the sandbox program as a child process: start() picks a port and launches the program
 * there, config() builds its addresses from that same port and so needs start() first, and the
 * destructor ends the child.
 */
#include "sandbox_process.h"

#include "qml_harness.h"

#include "app/navigator.h"

#include <QCoreApplication>
#include <QTcpServer>

namespace {

// Port 0 lets the system choose an unused port; the probe closes on return, which leaves the
// number for the child to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

SandboxProcess::~SandboxProcess()
{
    m_process.terminate();
    m_process.waitForFinished(3000);
}

bool SandboxProcess::start(int pacePercent)
{
    m_port = freePort();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-sandbox"),
                    {QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--pace"), QString::number(pacePercent)});
    if (!m_process.waitForStarted()) {
        qWarning("velmora-sandbox did not start: %s", qPrintable(m_process.errorString()));
        return false;
    }
    // A started process may not accept connections yet, so this waits up to 10000 ms for its
    // "listening" output.
    return QmlHarness::waitFor([&] { return m_process.readAllStandardOutput().contains("listening"); }, 10000);
}

AppConfig SandboxProcess::config() const
{
    return AppConfig::fromValues(QStringLiteral("test"), QStringLiteral("http://127.0.0.1:%1").arg(m_port),
                                 QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(m_port));
}

bool shownAndSettled(const QmlHarness &harness, const QString &objectName)
{
    QQuickItem *item = harness.findInScene(objectName);
    QQuickItem *stack = Navigator::instance()->stack();
    return item && item->isVisible() && !(stack && stack->property("busy").toBool());
}

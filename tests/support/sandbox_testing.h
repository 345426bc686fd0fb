#pragma once

// The sandbox service as a child process of an end-to-end test, and the checks those tests share.
#include "memory_keychain.h"
#include "qml_harness.h"

#include "app/navigator.h"
#include "core/config/app_config.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>

namespace SandboxTesting {

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Starts velmora-sandbox (beside the test) on port with the extra arguments; true once it listens.
inline bool start(QProcess &sandbox, quint16 port, const QStringList &arguments = {})
{
    sandbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sandbox.start(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-sandbox"),
                  QStringList{QStringLiteral("--port"), QString::number(port)} + arguments);
    return sandbox.waitForStarted()
        && QmlHarness::waitFor([&] { return sandbox.readAllStandardOutput().contains("listening"); }, 10000);
}

// A test build's configuration aimed at the sandbox on port.
inline AppConfig configFor(quint16 port)
{
    return AppConfig::fromValues(QStringLiteral("test"), QStringLiteral("http://127.0.0.1:%1").arg(port),
                                 QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(port));
}

// Shown, and no page move running (the page stack takes no input while it moves).
inline bool shown(const QmlHarness &harness, const QString &name)
{
    QQuickItem *item = harness.findInScene(name);
    QQuickItem *stack = Navigator::instance()->stack();
    return item && item->isVisible() && !(stack && stack->property("busy").toBool());
}

// The sandbox on a free port with the in-memory keychain and a configuration aimed at it, placed
// at the root of the view tree for the program's own root; all undone when it goes. A harness
// that loads the root is made after it, so that it goes first.
class Session {
public:
    explicit Session(const QStringList &arguments = {}) : port(freePort()), dependencies(configFor(port))
    {
        m_started = start(sandbox, port, arguments);
        DependenciesScope::instance()->setDependencies(&dependencies);
    }
    ~Session()
    {
        DependenciesScope::instance()->setDependencies(nullptr);
        sandbox.terminate();
        sandbox.waitForFinished(3000);
    }
    bool started() const { return m_started; }

    const quint16 port;
    QProcess sandbox;
    TestPlatform platform;
    AppDependencies dependencies;

private:
    bool m_started = false;
};

// From the root's first page: the sign-in card filled with the sandbox's demo account and sent.
inline bool signInAsDemo(QmlHarness &harness)
{
    if (!QmlHarness::waitFor([&] { return shown(harness, "authCard") && shown(harness, "emailField"); }, 15000))
        return false;
    harness.settle(300);
    QQuickItem *action = harness.findInScene(QStringLiteral("cardAction"));
    return harness.type(harness.findInScene(QStringLiteral("emailField")), QStringLiteral("demo@velmora.test"))
        && harness.type(harness.findInScene(QStringLiteral("passwordField")), QStringLiteral("velmora-demo")) && action
        && harness.click(action->findChild<QQuickItem *>(QStringLiteral("r4ActionButton")));
}

} // namespace SandboxTesting

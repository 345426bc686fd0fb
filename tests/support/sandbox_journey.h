#pragma once

// What a journey through the program's own root against the sandbox service needs: the sandbox
// on a free port, the root's dependencies aimed at it, and the demo player's sign-in.
#include "memory_keychain.h"
#include "qml_harness.h"

#include "app/navigator.h"
#include "core/config/app_config.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QtTest>

#include <memory>

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Shown, and no page move running (the page stack takes no input while it moves).
inline bool shown(const QmlHarness &harness, const QString &name)
{
    QQuickItem *item = harness.findInScene(name);
    QQuickItem *stack = Navigator::instance()->stack();
    return item && item->isVisible() && !(stack && stack->property("busy").toBool());
}

// The sandbox started beside the test with the given options, and the root's dependencies on it;
// both end with this object.
struct SandboxJourney {
    QProcess sandbox;
    TestPlatform platform;
    std::unique_ptr<AppDependencies> dependencies;

    bool start(const QStringList &options = {})
    {
        const quint16 port = freePort();
        sandbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sandbox.start(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-sandbox"),
                      QStringList{QStringLiteral("--port"), QString::number(port)} + options);
        if (!sandbox.waitForStarted()
            || !QmlHarness::waitFor([&] { return sandbox.readAllStandardOutput().contains("listening"); }, 10000))
            return false;
        const AppConfig config = AppConfig::fromValues(QStringLiteral("test"), QStringLiteral("http://127.0.0.1:%1").arg(port),
                                                       QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(port));
        dependencies = std::make_unique<AppDependencies>(config);
        DependenciesScope::instance()->setDependencies(dependencies.get());
        return true;
    }

    ~SandboxJourney()
    {
        DependenciesScope::instance()->setDependencies(nullptr);
        sandbox.terminate();
        sandbox.waitForFinished(3000);
    }
};

// Signs in with the demo account on the root's sign-in card.
inline bool signInAsDemo(QmlHarness &harness)
{
    if (!QmlHarness::waitFor([&] { return shown(harness, "authCard") && shown(harness, "emailField"); }, 15000))
        return false;
    harness.settle(300);
    return harness.type(harness.findInScene(QStringLiteral("emailField")), QStringLiteral("demo@velmora.test"))
           && harness.type(harness.findInScene(QStringLiteral("passwordField")), QStringLiteral("velmora-demo"))
           && harness.click(harness.findInScene(QStringLiteral("cardAction"))->findChild<QQuickItem *>(QStringLiteral("r4ActionButton")));
}

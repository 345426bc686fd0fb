#pragma once

#include "core/config/app_config.h"

#include <QProcess>
#include <QString>

class QmlHarness;

// The sandbox service (velmora-sandbox, beside the test) on a free local port, for the end-to-end
// suites; it stops with this object.
class SandboxProcess {
public:
    SandboxProcess() = default;
    ~SandboxProcess();

    // Starts it at pacePercent of the normal pace and waits until it listens.
    bool start(int pacePercent);
    quint16 port() const { return m_port; }
    // A test configuration aimed at it.
    AppConfig config() const;

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// Shown, and no page move running (the page stack takes no input while it moves).
bool shownAndSettled(const QmlHarness &harness, const QString &objectName);

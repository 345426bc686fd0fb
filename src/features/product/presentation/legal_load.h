#pragma once

#include <QJsonObject>
#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

// The documents gate's catalogue: its last outcome (a value or a failure), whether a load runs,
// and a generation, so that the answer of a load that was replaced meanwhile, or that arrives
// after the gate is gone, is dropped. The last outcome stays while a new load runs. Unlike a
// screen's LoadState, a catalogue that arrived another way (a status refresh, the reload after a
// submit) can be shown in place of the running load.
class LegalLoad {
public:
    bool hasValue() const { return m_hasValue; }
    const QJsonObject &value() const { return m_value; }
    bool failed() const { return m_failed; }
    bool running() const { return m_running; }

    // Runs call as the current load; true when its outcome was applied (owner still there and
    // no newer load or shown value since).
    QCoro::Task<bool> run(QObject *owner, std::function<QCoro::Task<QJsonObject>()> call);
    // Shows a value that arrived another way; a load still running is dropped.
    void show(const QJsonObject &value);

private:
    QJsonObject m_value;
    bool m_hasValue = false;
    bool m_failed = false;
    bool m_running = false;
    quint64 m_generation = 0;
};

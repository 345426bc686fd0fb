#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>

class ClockTimer;

// A screen's load: loading, ready or failed, and reload(). The screen's state object owns one,
// gives it a loader (a coroutine answering the value) and the sentence for a failure, and shows it
// through R4State.
//
// A reload keeps the last value (and the last failure) on screen while it runs: the loading panel
// shows only until the first answer, unless showLoadingOnEveryLoad is set. Each load is one
// generation: an answer for an older generation, or one that arrives after this object is gone,
// is dropped. An optional periodic reload runs on the app clock while not paused, so a screen
// reloads only while it is visible and the program is resumed.
class LoadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's state object makes its own LoadState.")
    Q_PROPERTY(Status status READ status NOTIFY changed)
    // What the page shows: Idle before the first load, Loading while the loading panel shows,
    // otherwise the last outcome (Ready or Failed), also while a reload runs behind it.
    Q_PROPERTY(Status shown READ shown NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int generation READ generation NOTIFY changed)
    Q_PROPERTY(bool paused READ isPaused NOTIFY changed)

public:
    enum class Status { Idle, Loading, Ready, Failed };
    Q_ENUM(Status)

    using Loader = std::function<QCoro::Task<QVariant>()>;
    // The sentence shown for a failed load.
    using ErrorText = std::function<QString(std::exception_ptr)>;

    explicit LoadState(QObject *parent = nullptr);
    LoadState(Loader loader, ErrorText errorText, QObject *parent = nullptr);
    ~LoadState() override;

    // A load that runs keeps the loader it started with.
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    void setErrorText(ErrorText errorText) { m_errorText = std::move(errorText); }
    // The loading panel on every load, not only before the first answer.
    void setShowLoadingOnEveryLoad(bool every);
    // Reloads every intervalMs of the app clock while not paused; 0 turns it off. A tick while a
    // load runs does not start another.
    void setReloadInterval(qint64 intervalMs);
    qint64 reloadInterval() const { return m_intervalMs; }

    Status status() const { return m_status; }
    Status shown() const;
    bool isLoading() const { return m_status == Status::Loading; }
    bool hasValue() const { return m_hasValue; }
    QVariant value() const { return m_value; }
    QString errorText() const { return m_error; }
    int generation() const { return m_generation; }
    bool isPaused() const { return m_paused; }

    // Starts a new load; the answer of one still running is dropped.
    Q_INVOKABLE void reload();
    // Shows value as the answer of a new, already finished load (a quiet reload made elsewhere);
    // the answer of a load still running is dropped.
    void replaceValue(const QVariant &value);
    // Stops the periodic reload (the page is hidden or the program paused) and starts it again.
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();

Q_SIGNALS:
    void changed();
    // A load answered; value() holds its answer.
    void loaded();
    void failed();

private:
    QCoro::Task<void> run();
    void restartTimer();
    void showValue(const QVariant &value);

    Loader m_loader;
    ErrorText m_errorText;
    Status m_status = Status::Idle;
    Status m_lastOutcome = Status::Idle;
    bool m_hasValue = false;
    bool m_hasFailed = false;
    bool m_everyLoad = false;
    QVariant m_value;
    QString m_error;
    int m_generation = 0;
    bool m_paused = false;
    qint64 m_intervalMs = 0;
    std::unique_ptr<ClockTimer> m_timer;
};

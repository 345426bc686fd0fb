#pragma once

#include "features/practice/data/practice_api.h"

#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppDependencies;
class ClockTimer;

// One practice round against the server. The session and an unconfirmed command live in the
// practice client and its keychain record, not here: a closed and reopened screen resumes. The
// countdown runs on the local clock from the server's own measure of the time left (deadline minus
// server time in each answer), so a difference between the clocks does not matter.
class PracticeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppDependencies *config READ config WRITE setConfig NOTIFY configChanged)
    Q_PROPERTY(View view READ view NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int displayedSeconds READ displayedSeconds NOTIFY ticked)
    Q_PROPERTY(qreal ringProgress READ ringProgress NOTIFY ticked)
    Q_PROPERTY(bool ringUrgent READ ringUrgent NOTIFY ticked)
    Q_PROPERTY(QString questionLine READ questionLine NOTIFY changed)
    Q_PROPERTY(QString questionText READ questionText NOTIFY changed)
    // {"key", "text"} per option, in the server's order.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(QString revealTitle READ revealTitle NOTIFY changed)
    Q_PROPERTY(QString revealIcon READ revealIcon NOTIFY changed)
    Q_PROPERTY(QColor revealColor READ revealColor NOTIFY changed)
    Q_PROPERTY(QString correctText READ correctText NOTIFY changed)
    Q_PROPERTY(QString selectedLine READ selectedLine NOTIFY changed)
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY changed)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY changed)
public:
    enum class View { Preparing, Question, Reveal, Finished, Failed };
    Q_ENUM(View)

    static constexpr int tickMs = 250;
    // A full ring stands for this many seconds, whatever the question's own time.
    static constexpr int fullRingSeconds = 20;
    // Below this many seconds the ring turns urgent.
    static constexpr int urgentBelowSeconds = 6;

    explicit PracticeScreenState(QObject *parent = nullptr);
    ~PracticeScreenState() override;

    AppDependencies *config() const { return m_config; }
    void setConfig(AppDependencies *config);

    View view() const;
    bool busy() const { return m_busy; }
    QString errorText() const { return m_error.value_or(QString()); }
    int displayedSeconds() const { return m_displayedSeconds; }
    qreal ringProgress() const;
    bool ringUrgent() const { return m_displayedSeconds < urgentBelowSeconds; }
    QString questionLine() const;
    QString questionText() const;
    QVariantList options() const;
    QString revealTitle() const;
    QString revealIcon() const;
    QColor revealColor() const;
    QString correctText() const;
    QString selectedLine() const;
    QString nextLabel() const;
    QString scoreText() const;
    QString accuracyText() const;

    // The failure sentence for what a request threw.
    static QString failureSentence(std::exception_ptr failure);
    // correct of count as a whole percentage, halves away from zero; none for an empty game.
    static std::optional<int> accuracyPercent(qint64 correct, qint64 count);
    // Whole seconds from the server's time to the deadline, rounded up, never below 0; none when
    // either is not a date-time.
    static std::optional<int> secondsLeft(const QJsonObject &snapshot);

    // Opens or resumes the session and starts the tick; the page calls it once when first shown.
    Q_INVOKABLE void start();
    // Resumes the session: a command the server has not confirmed is sent again.
    Q_INVOKABLE void retry() { open(false); }
    // Drops the session and starts a new one.
    Q_INVOKABLE void restart() { open(true); }
    Q_INVOKABLE void answer(const QString &optionKey);
    Q_INVOKABLE void skip();
    Q_INVOKABLE void next();

    // The tick's work; public so that a test can run one without waiting for the timer.
    void tick();

Q_SIGNALS:
    void configChanged();
    void changed();
    void ticked();

private:
    using Request = std::function<QCoro::Task<QJsonObject>()>;

    PracticeApi &api();
    void open(bool restart);
    void command(const QString &kind, std::optional<QString> optionKey = std::nullopt);
    QCoro::Task<void> run(Request request);
    void received(const QJsonObject &answer);
    QString phase() const;
    QJsonObject result() const;
    int elapsedWholeSeconds() const;

    QPointer<AppDependencies> m_config;
    std::unique_ptr<PracticeApi> m_api;
    std::optional<QJsonObject> m_snapshot;
    bool m_busy = false;
    std::optional<QString> m_error;
    int m_displayedSeconds = fullRingSeconds;
    qint64 m_receivedAtMs = 0;
    int m_totalSeconds = fullRingSeconds;
    std::unique_ptr<ClockTimer> m_ticker;
};

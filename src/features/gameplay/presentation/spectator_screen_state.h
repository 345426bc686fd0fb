#pragma once

#include "core/realtime/realtime_event.h"
#include "features/auth/application/auth_controller.h"
#include "features/tournaments/data/tournament_api.h"
#include "presentation_v4/features/tournaments/tournament_page_state.h"

#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class ClockTimer;
class RealtimeManager;

// The spectator page's state: asks for watch access, follows the one stream the answer names
// through its own realtime client and takes each event's payload as the whole state. A failed
// attempt (token, watch request, its answer or the start) is repeated 3 s later, for as long as
// the page is shown; once started, connection losses are the realtime client's own business.
//
// Made by SpectatorScreen.qml, which sets controller, tournamentApi and tournamentId; it starts
// once the component is complete.
class SpectatorScreenState : public TournamentPageState {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString phaseText READ phaseText NOTIFY changed)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
    Q_PROPERTY(bool synchronized READ synchronized NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY changed)
    Q_PROPERTY(QString questionText READ questionText NOTIFY changed)
    Q_PROPERTY(bool hasLeaders READ hasLeaders NOTIFY changed)
    // Maps with "place" ("#1"), "seed", "name" ("Участник 1") and "score".
    Q_PROPERTY(QVariantList leaders READ leaders NOTIFY leadersChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    // What the page's live region tells assistive technology when the game moves on.
    Q_PROPERTY(QString announcement READ announcement NOTIFY changed)

public:
    static constexpr qint64 retryMs = 3000;
    static constexpr int leaderCount = 5;

    static QString phaseLabel(const QString &phase);
    // One leader's score: the exact value when it reads, else the plain one, else "—".
    static QString leaderScore(const QJsonObject &leader);

    explicit SpectatorScreenState(QObject *parent = nullptr);
    ~SpectatorScreenState() override;

    // The first attempt. Runs once.
    void start() override;
    // The page is gone: no retry, no event, no connection from now on.
    void end();

    RealtimeManager *manager() const { return m_manager.get(); }
    const QJsonObject &snapshot() const { return m_snapshot; }
    bool failed() const { return m_failed; }
    bool retryPending() const;

    QString phaseText() const;
    QString statusTitle() const;
    bool synchronized() const { return m_synchronized; }
    QString statusText() const;
    QString statusIcon() const;
    bool hasQuestion() const;
    QString questionText() const;
    bool hasLeaders() const;
    QVariantList leaders() const { return m_leaders; }
    bool hasResult() const;
    QString announcement() const;

Q_SIGNALS:
    void changed();
    void leadersChanged();

private:
    QCoro::Task<void> connectOnce();
    void onEvent(const RealtimeEvent &event);
    void scheduleRetry();
    void redraw();
    QString currentPhaseLabel() const;
    // The controller's, for the watch request and every realtime connection.
    AccessTokenFunction tokens() const;

    bool m_failed = false;
    std::unique_ptr<ClockTimer> m_retry;
    std::unique_ptr<ClockTimer> m_firedRetry; // kept alive while its callback may still run
    std::unique_ptr<RealtimeManager> m_manager;
    QJsonObject m_snapshot{{QStringLiteral("phase"), QStringLiteral("WAITING")}};

    // As of the latest redraw.
    bool m_synchronized = false;
    bool m_reconnecting = false;
    QVariantList m_leaders;

    bool m_started = false;
    bool m_ended = false;
};

#pragma once

#include "core/async/load_state.h"
#include "presentation_v4/features/tournaments/tournament_page_state.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class AuthController;
class ClockTimer;
class TournamentApi;

// The lobby's state: one load of the merged lobby map (the detail with the lobby's keys laid over
// it, plus the materials), the active-game check every 2 s (the first 2 s after the lobby opens),
// which hands over to the live game once it names a game of this tournament and otherwise
// reloads the lobby, and leaving the tournament. Made by R4Lobby.qml, which sets controller,
// tournamentApi and tournamentId; it starts once the component is complete.
class LobbyState : public TournamentPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(bool navigating READ navigating NOTIFY changed)
    Q_PROPERTY(bool leaving READ leaving NOTIFY changed)

    Q_PROPERTY(QVariantMap tournament READ tournament NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString startLine READ startLine NOTIFY changed)
    Q_PROPERTY(QVariant startAt READ startAt NOTIFY changed)
    Q_PROPERTY(int registered READ registered NOTIFY changed)
    Q_PROPERTY(QVariant capacity READ capacity NOTIFY changed)
    // Maps with "avatarKey" and "displayName".
    Q_PROPERTY(QVariantList participants READ participants NOTIFY changed)
    Q_PROPERTY(QString questionCount READ questionCount NOTIFY changed)
    Q_PROPERTY(QString duration READ duration NOTIFY changed)
    Q_PROPERTY(QString gameMode READ gameMode NOTIFY changed)
    // The window is at least 700 high; the participants card then shows up to three rows.
    Q_PROPERTY(bool tall READ tall WRITE setTall NOTIFY changed)
    Q_PROPERTY(int participantRows READ participantRows NOTIFY changed)

public:
    static constexpr qint64 pollIntervalMs = 2000;

    // "participantCount" truncated, else "registeredCount", else 0.
    static int registeredOf(const QJsonObject &lobby);
    static QVariantList participantsOf(const QJsonObject &lobby);
    // Rows shown by the participants card: clamp(count, 1, 3) on tall windows, else 1.
    static int visibleParticipantRows(int count, bool tall);

    explicit LobbyState(QObject *parent = nullptr);
    ~LobbyState() override;

    void start() override;

    LoadState *load() const { return m_load; }
    bool navigating() const { return m_navigating; }
    bool leaving() const { return m_leaving; }

    QVariantMap tournament() const { return m_merged.toVariantMap(); }
    QString title() const;
    QString startLine() const;
    QVariant startAt() const;
    int registered() const { return registeredOf(m_merged); }
    QVariant capacity() const;
    QVariantList participants() const { return participantsOf(m_merged); }
    QString questionCount() const;
    QString duration() const;
    QString gameMode() const;
    bool tall() const { return m_tall; }
    void setTall(bool tall);
    int participantRows() const { return visibleParticipantRows(int(participants().size()), m_tall); }

    // "Покинуть турнир": one leave request however often pressed; closes the lobby once it is
    // answered (the view does it on closeRequested).
    Q_INVOKABLE void leave();
    Q_INVOKABLE void openRules();

    QCoro::Task<void> poll();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    QCoro::Task<QVariant> loadMerged();
    QCoro::Task<void> runLeave();
    void apply();

    LoadState *m_load;
    bool m_started = false;
    bool m_navigating = false;
    bool m_leaving = false;
    bool m_tall = true;
    QJsonObject m_merged;
    std::unique_ptr<ClockTimer> m_poll;
};

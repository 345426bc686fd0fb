#pragma once

#include "features/guest/presentation/guest_page_state.h"

#include <QJsonObject>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class ClockTimer;

// The guest lobby: polls at once and then every 2 s (the guest's token, the lobby, then the
// active game) and replaces itself by the live game, once, when the server names a game of this
// tournament. A failed poll changes nothing; the next tick tries again. Polls are not serialised,
// so a slow one may overlap the next. Starts once the component is complete.
class GuestLobbyState : public GuestPageState, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId NOTIFY inputsChanged)
    Q_PROPERTY(bool answered READ answered NOTIFY changed)
    Q_PROPERTY(bool navigating READ navigating NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString participantsText READ participantsText NOTIFY changed)

public:
    static constexpr qint64 pollIntervalMs = 2000;

    // The lobby's "participantCount" as it came, then " участников"; missing: "0 участников".
    static QString participantsLine(const QJsonObject &lobby);

    explicit GuestLobbyState(QObject *parent = nullptr);
    ~GuestLobbyState() override;

    void classBegin() override {}
    void componentComplete() override;

    QString tournamentId() const { return m_id; }
    void setTournamentId(const QString &id);
    bool answered() const { return m_answered; }
    bool navigating() const { return m_navigating; }
    QString title() const;
    QString participantsText() const { return participantsLine(m_lobby); }

    QCoro::Task<void> poll();

Q_SIGNALS:
    void changed();

private:
    void handOver(const QJsonObject &active);

    QString m_id;
    bool m_answered = false;
    bool m_navigating = false;
    QJsonObject m_lobby;
    std::unique_ptr<ClockTimer> m_timer;
};

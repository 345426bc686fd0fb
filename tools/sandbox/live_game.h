#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <list>
#include <optional>

class QWebSocket;
class Sandbox;

// The sandbox's playable tournament: rounds of questions on a timetable with reveals, bot
// players whose scores move, a finish with a result, and a fresh round a little later. Every
// player (an account's token or a guest's) gets a session with its own event stream; answers come
// over the realtime endpoint, which this object also serves, together with a stream for spectators.
class LiveGame : public QObject {
    Q_OBJECT
public:
    // At the sandbox's pace (the state's "sandbox.pacePercent", 100 unless told otherwise).
    const qint64 questionMs;
    const qint64 revealMs;
    const qint64 pauseMs; // after the finish, before the next round
    static inline const QString tournamentId = QStringLiteral("t-live-history");

    explicit LiveGame(Sandbox &sandbox);

    // The player behind a token: the account's e-mail, a guest's token, or nothing.
    QString identityOf(const QString &token) const;

    // The active-game answer for a player: the running round's session.
    QJsonObject active(const QString &identity);
    // nullopt: no such session of this player.
    std::optional<QJsonObject> state(const QString &identity, const QString &sessionId);
    std::optional<QJsonObject> result(const QString &identity);

    // The realtime endpoint's connections.
    void acceptSocket(QWebSocket *socket);

private:
    struct Answer {
        QString optionKey;
        qint64 atMs = 0;
        double points = 0;
    };
    struct Player {
        QString identity;
        QString name;
        QString city;
        bool bot = false;
        QString sessionId;
        double score = 0;
        QHash<int, Answer> answers; // by question index
        QList<QJsonObject> events;   // the player's stream, sequence = position + 1
    };
    struct Connection {
        QPointer<QWebSocket> socket;
        QString identity;
        bool subscribed = false;
        bool spectating = false; // follows the spectator stream
    };
    enum class Phase { question, reveal, finished };

    void tick();
    void startRound();
    void publish(const QString &type, const QJsonObject &payload = {});
    void publishTo(Player &player, const QString &type, const QJsonObject &payload);
    // The spectators' stream: every event carries the whole state a spectator sees.
    QString spectatorStream() const;
    QJsonObject spectatorState() const;
    void publishToSpectators();
    void send(QWebSocket *socket, QJsonObject message) const;
    void onText(QWebSocket *socket, const QString &text);
    void submit(QWebSocket *socket, const QString &identity, const QJsonObject &payload);
    void botsAnswer();
    Player &playerFor(const QString &identity);
    QList<const Player *> ranked() const;
    int placeOf(const Player &player) const;
    QJsonArray standings(const Player &self, bool final) const;
    QString questionId(int index) const;
    qint64 questionStartMs(int index) const;
    QString stamp(qint64 ms) const;
    Phase phase() const;
    int questionCount() const;

    Sandbox &m_sandbox;
    QTimer m_timer;
    int m_round = 0;
    qint64 m_roundStartMs = 0;
    int m_index = 0; // the question asked (or revealed)
    int m_announced = -1; // the last question whose opening was published
    Phase m_phase = Phase::question;
    qint64 m_finishedAtMs = 0;
    std::list<Player> m_players; // bots first; references stay valid
    QList<Connection> m_connections;
    qint64 m_spectatorSequence = 0;
};

#pragma once

#include "core/format/ordered_json.h"
#include "core/realtime/realtime_cursor_store.h"
#include "core/realtime/realtime_event.h"
#include "core/realtime/realtime_message.h"
#include "core/realtime/realtime_phase.h"
#include "core/realtime/server_clock.h"
#include "core/realtime/stream_cursor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class ClockTimer;
class RealtimeTransport;

// The client of the realtime protocol over one WebSocket, one per live or spectator screen.
// It authenticates inside the connection, subscribes from the last known sequences, delivers
// each stream's events once and in order on events() and acknowledges them, replays a stream
// after a gap, takes snapshots, keeps the server clock and reconnects with randomised back-off
// until stop(). Connection trouble shows only in phase, interrupted and the log.
class RealtimeManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the live game and spectator screens")
    Q_PROPERTY(RealtimePhases::RealtimePhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool interrupted READ interrupted NOTIFY interruptedChanged)
public:
    using TokenProvider = std::function<QCoro::Task<QString>()>;
    // A uniform whole number in [0, bound).
    using RandomSource = std::function<quint32(quint32 bound)>;

    static constexpr int protocolVersion = 1;
    static constexpr qint64 maxReconnectDelayMs = 30000;
    // How long a connection attempt waits for "connection.authenticated" after its credentials,
    // and for "stream.subscribed" after its subscription, before it counts as lost.
    static constexpr qint64 answerDeadlineMs = 15000;

    RealtimeManager(QString scope, std::shared_ptr<RealtimeCursorStore> cursorStore, TokenProvider tokenProvider,
                    QUrl uri, QObject *parent = nullptr);
    ~RealtimeManager() override;

    // Loads the streams' cursors and connects; completes once the first attempt has sent its
    // credentials or has failed and scheduled a retry.
    QCoro::Task<void> start(QStringList streamIds);
    // Ends the connection; nothing reconnects until the next start.
    Q_INVOKABLE void stop();
    // The program is in front again: reconnect at once unless live.
    Q_INVOKABLE void onForeground();
    // Sent as it is, whatever the phase; nothing goes out while there is no connection.
    void submitAnswer(const OrderedJsonObject &action, const QString &questionInstanceId, const QString &requestId,
                      const QString &sessionId);

    RealtimePhase phase() const { return m_phase; }
    bool interrupted() const { return m_interrupted; }
    const ServerClock &clock() const { return m_clock; }
    const QString &scope() const { return m_scope; }
    const QList<StreamCursor> &cursors() const { return m_cursors; }

    // The back-off and message ids draw from this; the system's secure generator by default.
    void setRandomSource(RandomSource random);

Q_SIGNALS:
    // The ordered events of every stream, snapshots included, each once and in order.
    void events(const RealtimeEvent &event);
    void phaseChanged();
    void interruptedChanged();

private:
    QCoro::Task<void> connectAttempt();
    void handle(const RealtimeMessage &message);
    void handleSnapshot(const RealtimeMessage &message, bool hasServerTime);
    void handleOrdered(const RealtimeMessage &message, qint64 sequence);
    const QString &eventType(const RealtimeMessage &message);
    void recover(const QString &streamId, qint64 afterSequence);
    void lost(bool immediate);
    void awaitAnswer();
    void answerOverdue();
    void retire(RealtimeTransport *transport);
    void setPhase(RealtimePhase phase);
    void setInterrupted(bool interrupted);

    void setCursor(const QString &streamId, qint64 sequence);
    void persist(const QString &streamId, qint64 sequence);
    void send(const QString &type, const QString &requestId, const OrderedJsonObject &payload);
    // middle: the acknowledgement's text from the end of its request id to its sequence.
    static QString ackMiddle(QByteArrayView streamIdJson);
    void sendAck(const QString &middle, qint64 sequence);
    QString newMessageId() const;

    QString m_scope;
    std::shared_ptr<RealtimeCursorStore> m_store;
    TokenProvider m_tokenProvider;
    QUrl m_uri;
    RandomSource m_random;
    ServerClock m_clock;

    QList<StreamCursor> m_cursors; // in insertion order
    QHash<QString, qsizetype> m_cursorIndex;

    // Kept from one event to the next, each read anew only when its text changes: the last
    // event's stream (its index in m_cursors, its id as the server wrote it as raw bytes, and the
    // part of its acknowledgement that names it), the last event type, and the last server time stamp.
    qsizetype m_lastStream = -1;
    QByteArray m_lastStreamJson;
    QString m_lastStreamAck;
    QByteArray m_lastTypeJson;
    QString m_lastType;
    QByteArray m_serverTimeText;
    qint64 m_serverTimeUs = 0;
    qint64 m_receivedUs = 0; // when the message being handled arrived
    QString m_ackText;

    QPointer<RealtimeTransport> m_transport;
    quint64 m_generation = 0; // of the current transport; an older attempt never touches a newer one
    std::unique_ptr<ClockTimer> m_reconnectTimer;
    std::unique_ptr<ClockTimer> m_firedTimer; // kept alive while its callback may still run
    std::unique_ptr<ClockTimer> m_answerDeadline;

    int m_attempt = 0;
    bool m_stopped = true;
    bool m_hasBeenLive = false;
    bool m_interrupted = false;
    RealtimePhase m_phase = RealtimePhase::disconnected;
};

// Stops a screen's manager and lets it go: its signals no longer reach listener, and it is deleted
// later, since the caller may be inside one of its signals.
void retireRealtimeManager(std::unique_ptr<RealtimeManager> &manager, QObject *listener);

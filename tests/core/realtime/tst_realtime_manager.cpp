/*
 * Drives a RealtimeManager against a fake WebSocket service and checks its phases, frames, cursors
 * and log. Two kinds of time are in play: sockets run in real time and are awaited by polling,
 * while timeouts, pings and retries move only when a test advances the manual clock. Each test
 * gets a fresh fixture from init; most then call startLive, send frames from the service's side
 * and use flush to know that these were handled. Delivered events, acknowledgements and retry
 * delays are read back through small helpers, the last two from the service's record and the log.
 */
#include "core/diagnostics/qa_diagnostics.h"
#include "core/realtime/memory_realtime_cursor_store.h"
#include "core/realtime/realtime_manager.h"

#include "fake_realtime_service.h"
#include "log_capture.h"
#include "manual_clock.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <QCoro/QCoroTask>

using Phase = RealtimePhase;

namespace {
const QString kGame = QStringLiteral("game:1");
const QString kScores = QStringLiteral("scores:1");
// Matches only the start of the warning, so the detail after it may vary.
const QRegularExpression kMalformed(QStringLiteral("^dropped a malformed realtime message"));
} // namespace

class TestRealtimeManager : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<FakeRealtimeService> service;
    std::shared_ptr<MemoryRealtimeCursorStore> store;
    std::unique_ptr<RealtimeManager> manager;
    // Filled by the events signal in arrival order over all streams, flush markers included.
    QList<RealtimeEvent> delivered;
    // The manager's phase as read inside each phaseChanged signal, so short-lived phases are kept
    // too.
    QList<Phase> phases;
    QRandomGenerator random;
    // Numbers the tokens, which lets a test tell which connection asked for which one.
    int tokenCalls = 0;
    // Counted on the manual clock: above zero, a connection stays in the authenticating phase
    // until the test advances that far.
    qint64 tokenDelayMs = 0;

    QCoro::Task<QString> token()
    {
        // The number is taken before the sleep, so overlapping calls still get distinct tokens in
        // the order they were made.
        const int call = ++tokenCalls;
        if (tokenDelayMs > 0)
            co_await Clock::current().sleep(tokenDelayMs);
        co_return QStringLiteral("token-%1").arg(call);
    }

    void makeManager()
    {
        // The manager shares the store with the test, which can seed cursors before a start and
        // read them afterwards. The token callback and the signal handlers use this fixture, so
        // the manager must not outlive it.
        manager = std::make_unique<RealtimeManager>(
            QStringLiteral("player:t1"), store, [this] { return token(); }, service->url());
        // Retry delays come from the seeded generator, which makes them the same in each run. A
        // test that needs exact delays replaces this source.
        manager->setRandomSource([this](quint32 bound) { return random.bounded(bound); });
        connect(manager.get(), &RealtimeManager::events, this, [this](const RealtimeEvent &e) { delivered << e; });
        connect(manager.get(), &RealtimeManager::phaseChanged, this, [this] { phases << manager->phase(); });
    }

    bool startLive(const QStringList &streams = {kGame})
    {
        // start() completes once the credentials went out, which is before the subscription is
        // confirmed, so the live phase has to be awaited separately.
        QCoro::waitFor(manager->start(streams));
        return QTest::qWaitFor([&] { return manager->phase() == Phase::live; }, 5000);
    }

    FakeRealtimeConnection *conn(int i) { return service->connection(i); }

    QList<qint64> acks(int connection, const QString &stream = kGame)
    {
        // Read from the frames the service received, in order and without removing repeats, so an
        // event acknowledged twice shows up twice.
        QList<qint64> out;
        for (const QJsonObject &m : conn(connection)->messages(QStringLiteral("stream.ack"))) {
            const QJsonObject payload = m.value(QStringLiteral("payload")).toObject();
            if (payload.value(QStringLiteral("streamId")).toString() == stream)
                out << payload.value(QStringLiteral("sequence")).toInteger();
        }
        return out;
    }

    QList<qint64> sequences() const
    {
        QList<qint64> out;
        for (const RealtimeEvent &e : delivered)
            out << e.sequence();
        return out;
    }

    // Everything sent so far has been handled once the client acknowledges a later event.
    bool flush(int connection, qint64 markerSequence)
    {
        // The marker must be the next sequence of the game stream. A higher one would be a gap and
        // a lower one a repeat, and neither would bring the awaited acknowledgement. It is also
        // delivered like any other event, so it appears in sequences().
        conn(connection)->sendEvent(kGame, markerSequence);
        return QTest::qWaitFor([&] { return acks(connection).contains(markerSequence); }, 5000);
    }

    QList<qint64> delays() const
    {
        QList<qint64> out;
        // Each scheduled retry adds one entry, so last() is the delay now pending and the size
        // counts the retries of the test.
        for (const QJsonObject &e : log->events(QStringLiteral("realtime.reconnect_scheduled")))
            out << e.value(QStringLiteral("delayMs")).toInteger();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        QaDiagnostics::setEnabledForTesting(true);
        clock = std::make_unique<ManualClock>();
        // The clock is installed before the manager exists, so that no timer of the manager starts
        // on real time.
        clock->install();
        log = std::make_unique<LogCapture>();
        service = std::make_unique<FakeRealtimeService>();
        store = std::make_shared<MemoryRealtimeCursorStore>();
        random.seed(20260101);
        delivered.clear();
        phases.clear();
        tokenCalls = 0;
        tokenDelayMs = 0;
        makeManager();
    }

    void cleanup()
    {
        // The manager goes first because it uses the service, the store and the clock. Objects it
        // left to deleteLater() are then destroyed by the line below, while the service and the
        // clock still exist.
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        service.reset();
        log.reset();
        clock.reset();
    }

    void firstFramesAreAuthThenSubscribeInOrder()
    {
        QVERIFY(startLive({kGame, kScores}));
        FakeRealtimeConnection *c = conn(0);
        QCOMPARE(c->path(), QByteArray("/v1/realtime"));
        // The token travels in the first frame, so nothing about it may show in the upgrade
        // request.
        QVERIFY(c->header("sec-websocket-protocol").isEmpty());
        QCOMPARE(phases, (QList<Phase>{Phase::connecting, Phase::authenticating, Phase::subscribing, Phase::live}));

        QCOMPARE(c->frames().size(), 2);
        // A request id is a microsecond time and a number, captured apart so that the loop below
        // can check both.
        const QString id = QStringLiteral("(\\d+)-(\\d+)");
        // The whole text is matched instead of parsed fields, because this fixes the order of the
        // keys and rules out extra ones.
        const QRegularExpression auth(QStringLiteral(R"(^\{"protocolVersion":1,"type":"connection\.auth","requestId":")") + id
                                      + QStringLiteral(R"(","payload":\{"accessToken":"token-1","appVersion":"1\.1\.20"\}\}$)"));
        const QRegularExpression subscribe(
            QStringLiteral(R"(^\{"protocolVersion":1,"type":"stream\.subscribe","requestId":")") + id
            + QStringLiteral(R"(","payload":\{"streams":\[\{"streamId":"game:1","afterSequence":0\},)"
                             R"(\{"streamId":"scores:1","afterSequence":0\}\]\}\}$)"));
        for (const auto &[index, pattern] : {std::pair{0, auth}, std::pair{1, subscribe}}) {
            const QString text = QString::fromUtf8(c->frames()[index].data);
            const QRegularExpressionMatch match = pattern.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(text));
            // The manual clock has not moved since init, so the time in the id must equal the
            // current one exactly. The second part stays below 1048576, which is 2 to the power of
            // 20.
            QCOMPARE(match.captured(1).toLongLong(), clock->nowUs());
            QVERIFY(match.captured(2).toLongLong() < 1048576);
        }

        QCOMPARE(log->eventNames(), (QStringList{"realtime.start", "realtime.connected", "realtime.subscribe", "realtime.live"}));
        const QJsonObject startEvent = log->events("realtime.start").first();
        QCOMPARE(startEvent.value("streamCount").toInt(), 2);
        QCOMPARE(startEvent.value("streamIds").toString(), QStringLiteral("game:1,scores:1"));
        QCOMPARE(log->events("realtime.subscribe").first().value("streams").toString(), QStringLiteral("game:1,scores:1"));
        QVERIFY(!log->lines().join(u'\n').contains(QStringLiteral("token-1")));
    }

    void eventsInOrderAckedOnceAndRepeatsIgnored()
    {
        QVERIFY(startLive({kGame, kScores}));
        FakeRealtimeConnection *c = conn(0);
        // The second 2 and the last 1 are at or below the cursor when they arrive: they must be
        // neither delivered nor acknowledged again.
        for (qint64 s : {1, 2, 2, 3, 1})
            c->sendEvent(kGame, s, {{"n", int(s)}});
        c->sendEvent(kScores, 1);
        QVERIFY(flush(0, 4));

        QCOMPARE(acks(0), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(acks(0, kScores), (QList<qint64>{1}));
        // Three new game events, one from the scores stream and the flush marker.
        QCOMPARE(delivered.size(), 5);
        QCOMPARE(delivered[0], RealtimeEvent(kGame, 1, "game.state", {{"n", 1}}));
        QCOMPARE(delivered[3].streamId(), kScores);
        QCOMPARE(sequences(), (QList<qint64>{1, 2, 3, 1, 4}));
        const QRegularExpression ack(QStringLiteral(
            R"(^\{"protocolVersion":1,"type":"stream\.ack","requestId":"\d+-\d+","payload":\{"streamId":"game:1","sequence":1\}\}$)"));
        // Frames 0 and 1 are the auth and subscribe messages, so the first acknowledgement is
        // frame 2.
        QVERIFY(ack.match(QString::fromUtf8(c->frames()[2].data)).hasMatch());

        // Cursors are saved under the scope given to the manager's constructor, one for each
        // stream.
        const QHash<QString, qint64> saved = QCoro::waitFor(store->load("player:t1"));
        QCOMPARE(saved.value(kGame), 4);
        QCOMPARE(saved.value(kScores), 1);
        QCOMPARE(manager->phase(), Phase::live);
    }

    // A stream without a cursor starts from 0; one id written two ways is one stream, and its
    // acknowledgement repeats the id as it was written.
    void streamsAreKnownByTheirIdWhateverItsSpelling()
    {
        QVERIFY(startLive());
        FakeRealtimeConnection *c = conn(0);
        const QString other = QStringLiteral("other:1");
        // The stream was never subscribed, so its cursor counts as 0 and sequence 2 is a gap. The
        // manager therefore asks for it from 0, and the 1 sent next is accepted.
        c->sendEvent(other, 2);
        QVERIFY(service->waitForMessages(0, "stream.subscribe", 2));
        QCOMPARE(c->messages("stream.subscribe").last().value("payload").toObject().value("streams").toArray(),
                 QJsonArray({QJsonObject{{"streamId", other}, {"afterSequence", 0}}}));
        c->sendEvent(other, 1);
        c->sendText("{\"type\":\"game.state\",\"streamId\":\"game\\u003a1\",\"sequence\":1,\"payload\":{},\"serverTime\":\""
                    + FakeRealtimeService::serverTime().toUtf8() + "\"}");
        c->sendEvent(kGame, 1); // the same event under the plain spelling: a repeat
        QVERIFY(flush(0, 2));

        QCOMPARE(sequences(), (QList<qint64>{1, 1, 2}));
        QCOMPARE(delivered[1].streamId(), kGame);
        QCOMPARE(acks(0, other), (QList<qint64>{1}));
        QCOMPARE(acks(0), (QList<qint64>{1, 2}));
        // Two entries, not three: the escaped and the plain spelling share one cursor.
        QCOMPARE(manager->cursors().size(), 2);
        // Searches the raw bytes, because parsing the frame would turn the escape back into a
        // colon and hide the spelling.
        const auto escapedAck = std::find_if(c->frames().cbegin(), c->frames().cend(), [](const auto &frame) {
            return frame.data.contains("\"payload\":{\"streamId\":\"game\\u003a1\",\"sequence\":1}");
        });
        QVERIFY(escapedAck != c->frames().cend());
    }

    // Text beyond ASCII arrives whole, wherever in the frame it falls.
    void textBeyondAsciiArrivesWhole()
    {
        QVERIFY(startLive());
        QStringList texts;
        // The lengths place the first non-ASCII character on and next to multiples of 8 and 16
        // bytes, where a reader that takes blocks of bytes could split it.
        for (const int n : {0, 1, 7, 8, 15, 16, 17, 31})
            for (const QString &middle : {QStringLiteral("é"), QStringLiteral("Вопрос ё 😀")})
                texts << QString(n, u'a') + middle + QString(n, u'b');
        // Each text is sent both in the payload and as the event type, so both ways of reading a
        // string are covered.
        for (qsizetype i = 0; i < texts.size(); ++i)
            conn(0)->sendEvent(kGame, i + 1, {{"text", texts[i]}}, texts[i]);
        QVERIFY(flush(0, texts.size() + 1));
        QCOMPARE(delivered.size(), texts.size() + 1);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(delivered[i].type(), texts[i]);
            QCOMPARE(delivered[i].payload().value("text").toString(), texts[i]);
        }
    }

    void gapReplaysFromCursorAndIsLiveOnlyAfterSubscribed()
    {
        QVERIFY(startLive({kGame, kScores}));
        // From here the service leaves subscriptions unanswered, so the manager stays in recovery
        // until the test sends the confirmation itself.
        service->setAutoSubscribe(false);
        FakeRealtimeConnection *c = conn(0);
        c->sendEvent(kGame, 1);
        // After 1 the manager expects 2, so 3 is not delivered; it asks for a replay after its
        // cursor, which is still 1.
        c->sendEvent(kGame, 3);
        QVERIFY(service->waitForMessages(0, "stream.subscribe", 2));
        QCOMPARE(manager->phase(), Phase::recovering);
        const QJsonObject replay = c->messages("stream.subscribe").last();
        QCOMPARE(replay.value("payload").toObject().value("streams").toArray(),
                 QJsonArray({QJsonObject{{"streamId", kGame}, {"afterSequence", 1}}}));
        QCOMPARE(log->events("realtime.replay").first(), (QJsonObject{{"event", "realtime.replay"}, {"streamId", kGame}, {"afterSequence", 1}}));

        c->sendEvent(kGame, 4); // still out of order: asks again
        QVERIFY(service->waitForMessages(0, "stream.subscribe", 3));
        c->sendEvent(kGame, 2);
        c->sendEvent(kGame, 3);
        QVERIFY(QTest::qWaitFor([&] { return acks(0).size() == 3; }));
        // The early 3 and 4 were dropped, not kept for later: 3 is delivered once, from the
        // replay, and 4 is absent because it was not sent again.
        QCOMPARE(sequences(), (QList<qint64>{1, 2, 3}));
        // Having the missing events is not enough to be live; the phase waits for the confirmation
        // below.
        QCOMPARE(manager->phase(), Phase::recovering);

        c->sendSubscribed();
        QTRY_COMPARE(manager->phase(), Phase::live);
        QCOMPARE(acks(0), (QList<qint64>{1, 2, 3}));
    }

    void snapshotMovesCursorEitherWayWithoutAck()
    {
        // Saved before the start, so the first subscription must resume after 12 instead of 0.
        QCoro::waitFor(store->save("player:t1", kGame, 12));
        QVERIFY(startLive());
        FakeRealtimeConnection *c = conn(0);
        QCOMPARE(c->messages("stream.subscribe").first().value("payload").toObject().value("streams").toArray(),
                 QJsonArray({QJsonObject{{"streamId", kGame}, {"afterSequence", 12}}}));

        c->sendSnapshot(kGame, 40, {{"state", "A"}});
        QTRY_COMPARE(delivered.size(), 1);
        QCOMPARE(delivered[0], RealtimeEvent(kGame, 40, "stream.snapshot", {{"state", "A"}}));
        QCOMPARE(manager->phase(), Phase::recovering);
        QCOMPARE(log->events("realtime.snapshot").first().value("sequence").toInt(), 40);
        // The snapshot moved the cursor from 12 to 40, so 13 is now old and is ignored, while 41
        // is next.
        c->sendEvent(kGame, 13);
        QVERIFY(flush(0, 41));
        // Neither the snapshot at 40 nor the ignored 13 is acknowledged.
        QCOMPARE(acks(0), (QList<qint64>{41}));

        // Backwards, and without a payload: the cursor moves, nothing is delivered.
        c->sendJson({{"type", "stream.snapshot"}, {"streamId", kGame}, {"baseSequence", 5}});
        // The cursor went back from 41 to 5, so 6 is the next event; with the old cursor it would
        // have been a repeat.
        QVERIFY(flush(0, 6));
        QCOMPARE(sequences(), (QList<qint64>{40, 41, 6}));
        QCOMPARE(QCoro::waitFor(store->load("player:t1")).value(kGame), 6);
    }

    // A loaded map is a copy: later saves, written in place or not, never reach it.
    void memoryStoreLoadsCopiesOfEachScope()
    {
        MemoryRealtimeCursorStore memory;
        QVERIFY(memory.saveNow("a", kGame, 1));
        memory.saveNow("a", kGame, 2);
        // Kept alive across the saves below: QHash shares its data until one side writes, so this
        // checks that the writes detach from the copy.
        const QHash<QString, qint64> before = QCoro::waitFor(memory.load("a"));
        memory.saveNow("a", kGame, 3);
        memory.saveNow("b", kGame, 7);
        memory.saveNow("a", kScores, 1);
        memory.saveNow("a", kGame, 4);
        QCOMPARE(before, (QHash<QString, qint64>{{kGame, 2}}));
        QCOMPARE(QCoro::waitFor(memory.load("a")), (QHash<QString, qint64>{{kGame, 4}, {kScores, 1}}));
        QCOMPARE(QCoro::waitFor(memory.load("b")), (QHash<QString, qint64>{{kGame, 7}}));
    }

    void malformedSnapshotIsDroppedWhole_data()
    {
        QTest::addColumn<QJsonObject>("snapshot");
        const QString now = FakeRealtimeService::serverTime();
        const QJsonObject payload{{"state", "B"}};
        QTest::newRow("no streamId") << QJsonObject{{"type", "stream.snapshot"}, {"baseSequence", 9}, {"payload", payload}, {"serverTime", now}};
        // The base is text holding a number; it must be refused and not converted.
        QTest::newRow("text base") << QJsonObject{{"type", "stream.snapshot"}, {"streamId", kGame}, {"baseSequence", "9"}, {"payload", payload}, {"serverTime", now}};
        QTest::newRow("fractional base") << QJsonObject{{"type", "stream.snapshot"}, {"streamId", kGame}, {"baseSequence", 9.5}, {"payload", payload}, {"serverTime", now}};
        QTest::newRow("payload, no serverTime") << QJsonObject{{"type", "stream.snapshot"}, {"streamId", kGame}, {"baseSequence", 9}, {"payload", payload}};
        QTest::newRow("payload, numeric serverTime") << QJsonObject{{"type", "stream.snapshot"}, {"streamId", kGame}, {"baseSequence", 9}, {"payload", payload}, {"serverTime", 5}};
        // This row has no payload, so there is nothing to deliver, yet a bad serverTime still
        // makes the message malformed.
        QTest::newRow("serverTime not a date") << QJsonObject{{"type", "stream.snapshot"}, {"streamId", kGame}, {"baseSequence", 9}, {"serverTime", "soon"}};
    }

    void malformedSnapshotIsDroppedWhole()
    {
        QFETCH(QJsonObject, snapshot);
        QVERIFY(startLive());
        conn(0)->sendEvent(kGame, 1);
        // An expected warning has to be registered before the frame that causes it. Qt Test also
        // fails the test if it never comes, so this checks that the drop is reported.
        QTest::ignoreMessage(QtWarningMsg, kMalformed);
        conn(0)->sendJson(snapshot);
        QVERIFY(flush(0, 2)); // the cursor stayed at 1
        // Had the snapshot been applied, the cursor would be 9 and the marker 2 would have been
        // ignored as old.
        QCOMPARE(sequences(), (QList<qint64>{1, 2}));
        QCOMPARE(manager->phase(), Phase::live);
        QVERIFY(log->events("realtime.snapshot").isEmpty());
    }

    void badFramesLeaveTheSocketUp()
    {
        QVERIFY(startLive());
        FakeRealtimeConnection *c = conn(0);
        // Stands for one warning, that of the broken text below. The array, the number, the binary
        // frame and the unknown type after it must also do no harm.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^dropped a realtime frame that is not JSON"));
        c->sendText("{not json");
        c->sendText("[1, 2, 3]");
        c->sendText("42");
        c->sendBinary(QByteArray::fromHex("00ff10"));
        c->sendJson({{"type", "server.notice"}});
        // An event must carry a type and a date-time serverTime.
        QTest::ignoreMessage(QtWarningMsg, kMalformed);
        c->sendJson({{"type", "game.state"}, {"streamId", kGame}, {"sequence", 1}, {"payload", QJsonObject()}});
        QTest::ignoreMessage(QtWarningMsg, kMalformed);
        c->sendJson({{"streamId", kGame}, {"sequence", 1}, {"payload", QJsonObject()}, {"serverTime", FakeRealtimeService::serverTime()}});
        QTest::ignoreMessage(QtWarningMsg, kMalformed);
        // Shaped like a date-time, but there is no month 13, so the value itself is checked and
        // not only its form.
        c->sendJson({{"type", "game.state"}, {"streamId", kGame}, {"sequence", 1}, {"payload", QJsonObject()}, {"serverTime", "2026-13-01T00:00:00Z"}});
        QVERIFY(flush(0, 1));
        // Sequence 1 is still accepted after three malformed events with the same number, so none
        // of them moved the cursor.
        QCOMPARE(sequences(), (QList<qint64>{1}));
        QCOMPARE(service->connectionCount(), 1);
        QVERIFY(c->isOpen());
        QCOMPARE(manager->phase(), Phase::live);
    }

    void serverTimeOfEveryMessageSetsTheClock()
    {
        QVERIFY(startLive());
        // The type is not one the manager acts on, yet its serverTime is used; the server is 2
        // seconds ahead.
        conn(0)->sendJson({{"type", "server.notice"}, {"serverTime", FakeRealtimeService::serverTime(2000)}});
        QTRY_COMPARE(manager->clock().offset(), std::chrono::microseconds(2'000'000));
        // By server time this deadline passed 3 seconds ago, and the remaining time stops at zero
        // instead of going negative.
        QCOMPARE(manager->clock().remaining(clock->now().addSecs(-1)), std::chrono::microseconds(0));
        // Three seconds from now by the local clock, less the offset of 2 seconds, leaves 1
        // second.
        QCOMPARE(manager->clock().remaining(clock->now().addSecs(3)), std::chrono::microseconds(1'000'000));
    }

    void reconnectsWithBackoffAndKeepsCursors()
    {
        QVERIFY(startLive());
        conn(0)->sendEvent(kGame, 1);
        QVERIFY(flush(0, 2));
        QVERIFY(!manager->interrupted());

        // Lost after live: interrupted, and the next subscription resumes from the cursor.
        service->setAutoAuthenticate(false);
        conn(0)->close(1000);
        QTRY_VERIFY(manager->interrupted());
        QCOMPARE(manager->phase(), Phase::reconnecting);
        // The retry is the only timer left, so those of the lost connection were removed.
        QCOMPARE(clock->pendingTimers(), 1);

        // Three losses without reaching live: a refused handshake, a drop, a close.
        const QList<qint64> bounds{500, 1000, 2000};
        for (int i = 0; i < bounds.size(); ++i) {
            const qint64 delay = delays().last();
            // The delay is random between zero and a bound that doubles with each loss, and both
            // ends are allowed.
            QVERIFY2(delay >= 0 && delay <= bounds[i], qPrintable(QString::number(delay)));
            QCOMPARE(log->events("realtime.reconnect_scheduled").last().value("attempt").toInt(), i + 1);
            if (i == 0)
                service->setHandshake(FakeRealtimeService::Handshake::refuse);
            // A delay of zero has no moment just before it, so this check is skipped; the single
            // millisecond below then covers it.
            if (delay > 0) {
                clock->advance(delay - 1);
                QCOMPARE(clock->pendingTimers(), 1); // not yet
            }
            clock->advance(1);
            // Connection 0 was the live one and a refused handshake is counted as well, so round i
            // waits for i + 2 connections.
            QVERIFY(service->waitForConnections(i + 2));
            if (i == 0) {
                QTRY_COMPARE(log->events("realtime.connect_error").size(), 1);
                QCOMPARE(log->events("realtime.connect_error").first().value("errorType").toString(),
                         QStringLiteral("RealtimeTransportError"));
                service->setHandshake(FakeRealtimeService::Handshake::accept);
            } else {
                QVERIFY(service->waitForMessages(i + 1, "connection.auth", 1));
                QCOMPARE(manager->phase(), Phase::authenticating);
                if (i == 1)
                    conn(i + 1)->drop();
                else
                    conn(i + 1)->close(4000);
            }
            // The next delay must be in the log before the following round reads it with last().
            QTRY_COMPARE(delays().size(), i + 2);
            QVERIFY(manager->interrupted());
        }
        // Connection 0 and the two later ones that completed their handshake; the refused attempt
        // asked for no token.
        QCOMPARE(tokenCalls, 3); // one per opened connection

        service->setAutoAuthenticate(true);
        clock->advance(delays().last());
        QVERIFY(service->waitForConnections(5));
        QTRY_COMPARE(manager->phase(), Phase::live);
        QVERIFY(!manager->interrupted());
        QCOMPARE(conn(4)->messages("connection.auth").first().value("payload").toObject().value("accessToken").toString(),
                 QStringLiteral("token-4"));
        // The cursor survived four failed or lost connections, so the stream resumes after the
        // marker 2.
        QCOMPARE(conn(4)->messages("stream.subscribe").first().value("payload").toObject().value("streams").toArray(),
                 QJsonArray({QJsonObject{{"streamId", kGame}, {"afterSequence", 2}}}));
        QVERIFY(log->events("realtime.reconnect_scheduled").last().value("attempt").toInt() == 4);

        // Back-off starts again after a successful subscription.
        conn(4)->drop();
        QTRY_COMPARE(delays().size(), 5);
        // The bound is back at 500 and the attempt number at 1, though four retries came before.
        QVERIFY(delays().last() <= 500);
        QCOMPARE(log->events("realtime.reconnect_scheduled").last().value("attempt").toInt(), 1);
    }

    void backoffBoundGrowsToThirtySeconds()
    {
        // A peer that refuses every handshake: the bound doubles from 500 ms and stops at 30 s.
        service->setHandshake(FakeRealtimeService::Handshake::refuse);
        QList<quint32> bounds;
        // The bound is exclusive: 501 allows delays from 0 to 500 ms. Returning the largest value
        // makes each step of the growth visible.
        manager->setRandomSource([&](quint32 bound) {
            bounds << bound;
            return bound - 1; // the longest delay the bound allows
        });
        QCoro::waitFor(manager->start({kGame}));
        for (int i = 0; i < 9; ++i) {
            QTRY_COMPARE(delays().size(), i + 1);
            clock->advance(delays().last());
        }
        // Doubling 500 six times would give 32000, which is cut to 30000, so the seventh bound and
        // those after it are 30001.
        QCOMPARE(bounds, (QList<quint32>{501, 1001, 2001, 4001, 8001, 16001, 30001, 30001, 30001}));
        QCOMPARE(delays().last(), 30000);
        QVERIFY(!manager->interrupted()); // never live
    }

    void foregroundWhileLiveOnlyLogs()
    {
        QVERIFY(startLive());
        manager->onForeground();
        // Runs whatever is due now; a reconnect with no delay would fire here and be seen below.
        clock->advance(0);
        QCOMPARE(log->events("app.resumed").first(), (QJsonObject{{"event", "app.resumed"}, {"realtimePhase", "live"}}));
        QVERIFY(delays().isEmpty());
        QVERIFY(conn(0)->isOpen());
        QCOMPARE(manager->phase(), Phase::live);
    }

    void foregroundWhileRetryPendingAddsNoAttempt()
    {
        QVERIFY(startLive());
        conn(0)->drop();
        QTRY_COMPARE(delays().size(), 1);
        manager->onForeground();
        manager->onForeground();
        // Two calls while a retry is pending must neither replace it nor add one.
        QCOMPARE(delays().size(), 1);
        QCOMPARE(log->events("app.resumed").first().value("realtimePhase").toString(), QStringLiteral("reconnecting"));
        clock->advance(delays().first());
        QVERIFY(service->waitForConnections(2));
        QTRY_COMPARE(manager->phase(), Phase::live);
        clock->advance(5000); // past any second timer, short of a keep-alive ping
        // Gives an unwanted second connection real time to reach the service before the count is
        // checked.
        QTest::qWait(50);
        QCOMPARE(service->connectionCount(), 2);
        QCOMPARE(delays().size(), 1);
    }

    void foregroundWhileAuthenticatingReconnectsAtOnce()
    {
        // The token is held back for a second on the manual clock, which keeps the first
        // connection waiting in the authenticating phase.
        tokenDelayMs = 1000;
        auto started = manager->start({kGame}); // completes only once credentials went out
        QTRY_COMPARE(manager->phase(), Phase::authenticating);
        manager->onForeground();
        QCOMPARE(log->events("app.resumed").first().value("realtimePhase").toString(), QStringLiteral("authenticating"));
        // The new attempt has a delay of zero and takes no back-off, but it still goes through a
        // timer, so it needs the advance(0) below.
        QCOMPARE(delays(), (QList<qint64>{0}));
        clock->advance(0);
        QVERIFY(service->waitForConnections(2));
        QTRY_COMPARE(conn(0)->closeCodeReceived(), 1001); // the abandoned socket
        QTRY_COMPARE(manager->phase(), Phase::authenticating);

        clock->advance(1000); // both token calls finish
        QTRY_COMPARE(manager->phase(), Phase::live);
        // The token of the abandoned attempt also arrives, and must not be sent on the closed
        // socket or on the new one.
        QVERIFY(conn(0)->messages("connection.auth").isEmpty());
        QCOMPARE(conn(1)->messages("connection.auth").size(), 1);
        // Only a connection that was live can be interrupted, and this one never got that far.
        QVERIFY(!manager->interrupted());
    }

    void foregroundRescuesAStalledHandshake()
    {
        service->setHandshake(FakeRealtimeService::Handshake::stall);
        auto started = manager->start({kGame});
        QVERIFY(service->waitForConnections(1));
        QCOMPARE(manager->phase(), Phase::connecting);
        service->setHandshake(FakeRealtimeService::Handshake::accept);
        manager->onForeground();
        clock->advance(0);
        QVERIFY(service->waitForConnections(2));
        QTRY_VERIFY(conn(0)->isGone()); // the stalled attempt is abandoned
        QTRY_COMPARE(manager->phase(), Phase::live);
        // The task from start() completes although the attempt it began with was replaced by
        // another.
        QVERIFY(started.isReady());
        conn(0)->releaseHandshake(); // too late to matter
        QVERIFY(flush(1, 1));
        QCOMPARE(service->connectionCount(), 2);
    }

    void stopDuringSlowTokenSendsNoAuthAndStaysDown()
    {
        tokenDelayMs = 5000;
        auto started = manager->start({kGame});
        QTRY_COMPARE(manager->phase(), Phase::authenticating);
        manager->stop();
        QCOMPARE(manager->phase(), Phase::disconnected);
        QTRY_COMPARE(conn(0)->closeCodeReceived(), 1001);
        clock->advance(5000);
        // The task must also finish when stop() overtakes it, or a caller awaiting it would hang.
        QVERIFY(started.isReady());
        // Two minutes is well beyond the longest retry delay of 30 seconds, so a leftover timer
        // would show as a second connection.
        clock->advance(120'000);
        QTest::qWait(50);
        QCOMPARE(service->connectionCount(), 1);
        QVERIFY(conn(0)->messages("connection.auth").isEmpty());
        QVERIFY(delays().isEmpty());
        QCOMPARE(log->eventNames().last(), QStringLiteral("realtime.disconnected"));
    }

    void stopAfterLiveClearsInterruptedAndNeverReconnects()
    {
        QVERIFY(startLive());
        conn(0)->drop();
        QTRY_VERIFY(manager->interrupted());
        manager->stop();
        // A deliberate stop is not an interruption, even when it comes while a retry is pending.
        QVERIFY(!manager->interrupted());
        QCOMPARE(manager->phase(), Phase::disconnected);
        // Passes the retry that was pending at the stop; the call to onForeground() then checks
        // that this can't revive the manager either.
        clock->advance(60'000);
        manager->onForeground();
        clock->advance(0);
        QTest::qWait(50);
        QCOMPARE(service->connectionCount(), 1);

        // A new start connects again with the cursors kept.
        QVERIFY(startLive());
        QCOMPARE(service->connectionCount(), 2);
    }

    void silentPeerIsClosedAfterAMissedPong()
    {
        QVERIFY(startLive());
        FakeRealtimeConnection *c = conn(0);
        for (int i = 1; i <= 2; ++i) {
            // A ping goes out after 8 seconds. Each round also needs its pong, since a missing one
            // would close the socket at the next tick.
            clock->advance(8000);
            QTRY_COMPARE(int(std::count_if(c->frames().begin(), c->frames().end(),
                                           [](const RealtimeFrame &f) { return f.kind == RealtimeFrame::ping; })),
                         i);
            QVERIFY(flush(0, i)); // the pong came back before this event
        }
        QCOMPARE(manager->phase(), Phase::live);

        service->setAnswerPings(false);
        clock->advance(8000); // this ping goes unanswered
        QTRY_COMPARE(int(std::count_if(c->frames().begin(), c->frames().end(),
                                       [](const RealtimeFrame &f) { return f.kind == RealtimeFrame::ping; })),
                     3);
        // One millisecond before the next ping is due the connection still counts as live; the
        // missed pong is noticed only at that tick, 8 seconds after the ping.
        clock->advance(7999);
        QCOMPARE(manager->phase(), Phase::live);
        clock->advance(1);
        QCOMPARE(manager->phase(), Phase::reconnecting);
        QVERIFY(manager->interrupted());
        QTRY_COMPARE(c->closeCodeReceived(), 1001);
        QCOMPARE(delays().size(), 1);
    }

    void messageOverOneMebibyteClosesAsLost()
    {
        QVERIFY(startLive());
        FakeRealtimeConnection *c = conn(0);
        // Just under the limit is an ordinary event.
        const QByteArray head = "{\"type\":\"game.state\",\"streamId\":\"game:1\",\"sequence\":1,\"payload\":{\"pad\":\"";
        const QByteArray tail = "\"},\"serverTime\":\"" + FakeRealtimeService::serverTime().toUtf8() + "\"}";
        // Head, padding and tail add up to exactly 1024 * 1024 bytes, so a message of that size is
        // still accepted.
        c->sendText(head + QByteArray(1024 * 1024 - head.size() - tail.size(), 'p') + tail);
        QVERIFY(flush(0, 2));
        QCOMPARE(sequences(), (QList<qint64>{1, 2}));

        c->sendHugeText(400LL * 1024 * 1024);
        QTRY_COMPARE(manager->phase(), Phase::reconnecting);
        QVERIFY(manager->interrupted());
        QCOMPARE(delays().size(), 1);
        QTRY_VERIFY(c->isGone());
        // Far less than the 400 MiB went out, so the client gave up at its limit and did not read
        // the message to its end first.
        QVERIFY2(c->bytesSent() < 16LL * 1024 * 1024, qPrintable(QString::number(c->bytesSent())));
        QCOMPARE(sequences(), (QList<qint64>{1, 2}));
    }

    // A peer that keeps the socket open but never answers the step counts as lost after 15 s.
    void silentPeerStepsHaveDeadlines_data()
    {
        // Step 0 never answers the upgrade, 1 leaves the auth message unanswered and 2 the
        // subscription; the phase is where the manager gets stuck.
        QTest::addColumn<int>("silentStep");
        QTest::addColumn<Phase>("waitingIn");
        QTest::newRow("upgrade") << 0 << Phase::connecting;
        QTest::newRow("connection.authenticated") << 1 << Phase::authenticating;
        QTest::newRow("stream.subscribed") << 2 << Phase::subscribing;
    }

    void silentPeerStepsHaveDeadlines()
    {
        QFETCH(int, silentStep);
        QFETCH(Phase, waitingIn);
        if (silentStep == 0)
            service->setHandshake(FakeRealtimeService::Handshake::stall);
        service->setAutoAuthenticate(silentStep != 1);
        service->setAutoSubscribe(silentStep != 2);
        auto started = manager->start({kGame});
        QVERIFY(service->waitForConnections(1));
        QTRY_COMPARE(manager->phase(), waitingIn);
        QTest::qWait(20); // whatever the peer would send has arrived
        // The wait for the step is then one millisecond short of 15 seconds, and the manager must
        // still be in the same phase with no error logged.
        clock->advance(14'999);
        QCOMPARE(manager->phase(), waitingIn);
        QVERIFY(log->events("realtime.connect_error").isEmpty());

        clock->advance(1);
        QTRY_COMPARE(manager->phase(), Phase::reconnecting);
        QCOMPARE(log->events("realtime.connect_error").size(), 1);
        QCOMPARE(log->events("realtime.connect_error").first().value("errorType").toString(),
                 QStringLiteral("RealtimeTimeoutError"));
        QCOMPARE(delays().size(), 1);
        QTRY_VERIFY(conn(0)->isGone());
        // A stalled upgrade never became a WebSocket, so only the two later steps can receive a
        // close code.
        if (silentStep > 0)
            QCOMPARE(conn(0)->closeCodeReceived(), 1001);

        // The next attempt meets a peer that answers.
        service->setHandshake(FakeRealtimeService::Handshake::accept);
        service->setAutoAuthenticate(true);
        service->setAutoSubscribe(true);
        clock->advance(delays().first());
        QTRY_COMPARE(manager->phase(), Phase::live);
        clock->advance(15'000); // no deadline is left over
        QCOMPARE(manager->phase(), Phase::live);
        QCOMPARE(log->events("realtime.connect_error").size(), 1);
    }

    void outOfRangeNumberMakesTheWholeEventMalformed()
    {
        QVERIFY(startLive());
        FakeRealtimeConnection *c = conn(0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^dropped a realtime frame that is not JSON"));
        // 1e400 follows the JSON grammar but exceeds the largest double, about 1.8e308. The whole
        // frame is refused, rather than delivered with an infinite or missing score.
        c->sendText("{\"type\":\"game.state\",\"streamId\":\"game:1\",\"sequence\":1,\"payload\":{\"score\":1e400},\"serverTime\":\""
                    + FakeRealtimeService::serverTime().toUtf8() + "\"}");
        QVERIFY(flush(0, 1)); // the same sequence, now well formed, is the first accepted
        QCOMPARE(delivered.size(), 1);
        QVERIFY(!delivered.first().payload().contains("score"));
        QCOMPARE(acks(0), (QList<qint64>{1}));
        QVERIFY(c->isOpen());
    }

    void escapedControlTypesReadAsTheirText()
    {
        // With both automatic answers off, only the frames written below can move the phase on.
        service->setAutoAuthenticate(false);
        service->setAutoSubscribe(false);
        auto started = manager->start({kGame});
        QVERIFY(service->waitForMessages(0, "connection.auth", 1));
        conn(0)->sendText("{\"type\":\"connection.authentic\\u0061ted\"}");
        QVERIFY(service->waitForMessages(0, "stream.subscribe", 1));
        QCOMPARE(manager->phase(), Phase::subscribing);
        conn(0)->sendText("{\"type\":\"stream\\u002esubscribed\"}");
        QTRY_COMPARE(manager->phase(), Phase::live);
    }

    void everyFailedAttemptLogsItsError()
    {
        // The stalled attempt is replaced before it fails: its failure is still written.
        service->setHandshake(FakeRealtimeService::Handshake::stall);
        auto started = manager->start({kGame});
        QVERIFY(service->waitForConnections(1));
        service->setHandshake(FakeRealtimeService::Handshake::accept);
        manager->onForeground();
        clock->advance(0);
        QTRY_COMPARE(manager->phase(), Phase::live);
        // The one error belongs to the stalled first attempt; the connection that replaced it
        // succeeded.
        QCOMPARE(log->events("realtime.connect_error").size(), 1);

        // Refused upgrades: one error per attempt.
        service->setHandshake(FakeRealtimeService::Handshake::refuse);
        conn(1)->drop();
        // Read before the event loop can handle the drop, so the retry it causes is counted as
        // attempt 1. The earlier entry comes from onForeground().
        const qsizetype before = delays().size();
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QTRY_COMPARE(delays().size(), before + attempt);
            clock->advance(delays().last());
            QTRY_COMPARE(log->events("realtime.connect_error").size(), 1 + attempt);
        }
    }

    void answersGoOutWithTheCallersId()
    {
        QVERIFY(startLive());
        // Keeps its keys in the order of insertion, which lets the sent frame be compared byte for
        // byte.
        const OrderedJsonObject action = OrderedJsonObject().insert("kind", "ANSWER").insert("optionKey", "b");
        manager->submitAnswer(action, "q-7", "req-1", "session-3");
        QVERIFY(service->waitForMessages(0, "game.answer.submit", 1));
        // The request id is the caller's "req-1" and not a generated one, so the caller can match
        // the answer to its request.
        QCOMPARE(conn(0)->frames().last().data,
                 QByteArray(R"({"protocolVersion":1,"type":"game.answer.submit","requestId":"req-1",)"
                            R"("payload":{"sessionId":"session-3","questionInstanceId":"q-7","action":{"kind":"ANSWER","optionKey":"b"}}})"));
        QCOMPARE(log->events("game.answer_submit").first(),
                 (QJsonObject{{"event", "game.answer_submit"}, {"sessionId", "session-3"}, {"questionInstanceId", "q-7"}}));

        manager->stop();
        manager->submitAnswer(action, "q-8", "req-2", "session-3");
        // After stop() the answer is still logged but doesn't reach the service, so a log entry is
        // no proof of sending.
        QCOMPARE(log->events("game.answer_submit").size(), 2);
        QTest::qWait(50);
        QCOMPARE(conn(0)->messages("game.answer.submit").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRealtimeManager)
#include "tst_realtime_manager.moc"

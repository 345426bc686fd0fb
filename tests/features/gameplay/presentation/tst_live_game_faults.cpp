/*
 * Plays a whole game in steps of the manual clock between a scripted server and the screen state.
 * On each step the clock moves, GameServer::follow() catches up with it, the connection may drop,
 * and the event loop gets a moment to deliver messages, which reach the server through
 * onMessage(). The server keeps its events in one numbered list, so a client that subscribes again
 * gets what it missed. Both sides count the answers, and the counts are compared once the game is
 * over.
 */
#include "../live_game_fixture.h"

#include <QRandomGenerator>

// A ten-question game while the connection drops at random points: every answer the player sends
// is confirmed once or shown as unconfirmed with the retry sentence, nothing goes twice unless the
// player sends it again, and the game ends on the server's own final state.
namespace {

constexpr int kQuestions = 10;
constexpr qint64 kQuestionMs = 20000;
constexpr qint64 kRevealMs = 2000;
constexpr qint64 kStepMs = 200;

// The server's side of the game: questions on a timetable, answers, and the stream's events,
// replayed to a client that subscribes from an earlier sequence.
struct GameServer {
    // Both references must outlive the server: the test keeps the fixture and the generator as
    // locals declared before it.
    LiveGameFixture &f;
    QRandomGenerator &random;
    qint64 startMs = 0;
    int index = 0; // the question asked, kQuestions once finished
    bool reveal = false;
    // Question id to the option taken. The number of entries is also the player's score, one point
    // a question whichever option was sent.
    QHash<QString, QString> accepted;
    // Submissions that reached the server, by question id; those lost with the connection are not
    // counted.
    QHash<QString, int> received;
    // The event with sequence n stands at index n - 1, so entries are only ever appended.
    QList<std::pair<QString, QJsonObject>> events;
    int drops = 0;

    QString questionId() const { return QStringLiteral("q%1").arg(index + 1); }
    // A question and its reveal take 22000 ms together, so the second question (index 1) closes at
    // 22000 + 20000 = 42000 ms after the start.
    qint64 questionEndsMs() const { return startMs + qint64(index) * (kQuestionMs + kRevealMs) + kQuestionMs; }

    // Takes one of three shapes: finished, reveal or open question. The document is built afresh
    // from the current fields, so a read always agrees with the timetable as last followed.
    QJsonObject state() const
    {
        if (index >= kQuestions)
            return {{"status", "FINISHED"}, {"questionNumber", kQuestions}, {"questionCount", kQuestions}};
        QJsonObject doc{{"status", "RUNNING"}, {"questionNumber", index + 1}, {"questionCount", kQuestions},
                        {"ownScore", accepted.size()}};
        const auto stamp = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs); };
        if (reveal) {
            doc.insert("reveal", QJsonObject{{"outcome", accepted.contains(questionId()) ? "CORRECT" : "NO_ANSWER"}});
            doc.insert("resultEndsAt", stamp(questionEndsMs() + kRevealMs));
            doc.insert("automaticProgression", true);
            // During the reveal of the third question (index 2) this gives 10 - 2 - 1 = 7.
            doc.insert("remainingQuestionCount", kQuestions - index - 1);
        } else {
            QJsonObject q = LiveGameFixture::question(questionId(), stamp(questionEndsMs()));
            // A state read thus tells that the answer was taken even when the accepting event
            // never arrived.
            if (accepted.contains(questionId()))
                q.insert("ownAnswerStatus", "LOCKED");
            doc.insert("question", q);
        }
        return doc;
    }

    QJsonObject result() const
    {
        return {{"standings", QJsonArray{QJsonObject{{"place", 1}, {"own", true}, {"totalScore", accepted.size()}}}}};
    }

    FakeRealtimeConnection *open() const
    {
        FakeRealtimeConnection *c = f.realtime.last();
        return c && c->isOpen() ? c : nullptr;
    }

    void send(FakeRealtimeConnection *c, qint64 sequence)
    {
        const auto &[type, payload] = events.at(sequence - 1);
        c->sendEvent(LiveGameFixture::stream, sequence, payload, type);
    }

    // The event is stored before any sending, so with no open connection it still gets its
    // sequence and waits for the next subscription.
    void publish(const QString &type, const QJsonObject &payload = {})
    {
        events.append({type, payload});
        if (FakeRealtimeConnection *c = open())
            send(c, events.size());
    }

    // Counts a drop only when a connection was open, so drops is the number of real interruptions.
    void drop()
    {
        if (FakeRealtimeConnection *c = open()) {
            c->drop();
            ++drops;
        }
    }

    void onMessage(FakeRealtimeConnection *c, const QJsonObject &message)
    {
        const QString type = message.value("type").toString();
        const QJsonObject payload = message.value("payload").toObject();
        if (type == QLatin1String("stream.subscribe")) {
            // A missing afterSequence reads as 0 and replays from the first event; one equal to
            // the size of the list replays nothing.
            const qint64 after = payload.value("streams").toArray().at(0).toObject().value("afterSequence").toInteger();
            for (qint64 s = after + 1; s <= events.size(); ++s)
                send(c, s);
        } else if (type == QLatin1String("game.answer.submit")) {
            // Of the values 0 to 9, 0 and 1 lose the submission before it is counted, 2 to 4 cut
            // the connection after a new answer is taken, and 5 to 9 let it through undisturbed.
            const int fate = random.bounded(10);
            if (fate < 2) { // lost on the way, with the connection
                drop();
                return;
            }
            const QString id = payload.value("questionInstanceId").toString();
            ++received[id];
            QJsonObject answer{{"questionInstanceId", id}};
            // An answer counts only for the question now open; one that comes during the reveal or
            // for an earlier question is refused.
            if (reveal || index >= kQuestions || id != questionId()) {
                answer.insert("status", "REJECTED_SEALED");
                publish("game.answer.rejected", answer);
            } else if (accepted.contains(id)) {
                answer.insert("status", "REJECTED_ALREADY_FINAL");
                publish("game.answer.rejected", answer);
            } else {
                // The answer is recorded and the connection cut before the event is published, so
                // the confirmation goes into the list and reaches the client by replay after it
                // subscribes again.
                accepted.insert(id, payload.value("action").toObject().value("optionKey").toString());
                if (fate < 5) // taken, but the connection goes before the confirmation
                    drop();
                publish("game.answer.accepted", answer);
            }
        }
    }

    // Moves the timetable on to the clock's present.
    void follow(qint64 nowMs)
    {
        // Loops because one call may have several changes to make up for; the end is computed anew
        // on each pass, as it depends on the index. Each change stores the new state before its
        // event goes out.
        while (index < kQuestions) {
            const qint64 ends = questionEndsMs();
            if (!reveal && nowMs >= ends) {
                reveal = true;
            } else if (reveal && nowMs >= ends + kRevealMs) {
                reveal = false;
                ++index;
            } else {
                return;
            }
            f.server = state();
            publish("game.state");
        }
    }
};

} // namespace

class TestLiveGameFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aGameSurvivesDroppedConnections()
    {
        LiveGameFixture f;
        // The seed fixes the sequence of numbers, but the loop and onMessage() draw from the same
        // generator, so the moment a message arrives decides which number it gets.
        QRandomGenerator random(20261222);
        GameServer server{f, random};
        server.startMs = f.clock.nowMs();
        f.server = server.state();
        f.realtime.setMessageHook([&](FakeRealtimeConnection *c, const QJsonObject &m) { server.onMessage(c, m); });
        f.http.setHandler("GET", LiveGameFixture::resultPath, [&](const RecordedRequest &) {
            return FakeResponse::json(QJsonDocument(server.result()).toJson());
        });
        // Replaces the fixture's handler, so a read shows the server at the moment of the request.
        f.http.setHandler("GET", LiveGameFixture::sessionPath, [&](const RecordedRequest &) {
            return FakeResponse::json(QJsonDocument(server.state()).toJson());
        });

        auto game = f.makeState();
        game->start();

        QHash<QString, int> playerSends;
        int sent = 0, confirmed = 0, unconfirmed = 0, retried = 0;
        std::optional<QString> waitingFor; // the question of a send not yet answered on screen
        const QString retrySentence = LiveGameScreenState::missingConfirmationText();
        // The timetable ends at 10 * 22000 = 220000 ms; the extra 5000 ms give the client time to
        // notice.
        const qint64 endMs = server.startMs + kQuestions * (kQuestionMs + kRevealMs) + 5000;

        while (f.clock.nowMs() < endMs && !game->finished()) {
            f.clock.advance(kStepMs);
            server.follow(f.clock.nowMs());
            if (random.bounded(100) < 18)
                server.drop();
            // One real millisecond for 200 ms of game time: this is where sockets, replies and
            // replays get their turn.
            QTest::qWait(1);

            // Empty before the first read, during a reveal and after the end, which keeps the
            // player from sending then.
            const QString current = game->state() ? game->state()->value("question").toObject().value("questionInstanceId").toString()
                                                  : QString();
            // Leaving Sending settles the send, and only two outcomes pass: accepted, or ready
            // again with the retry sentence.
            if (waitingFor && game->answerState() != AnswerUiState::Sending) {
                QCOMPARE(current, *waitingFor); // the answer was settled on its own question
                if (game->accepted()) {
                    ++confirmed;
                } else {
                    QCOMPARE(game->answerState(), AnswerUiState::Ready);
                    QCOMPARE(game->message(), retrySentence);
                    ++unconfirmed;
                }
                waitingFor.reset();
            }
            QVERIFY2(!waitingFor || current == *waitingFor, "a question ended with its answer still unconfirmed");

            // The player answers each question early and sends again after the retry sentence,
            // while there is time for the confirmation to come.
            const bool timeLeft = server.questionEndsMs() - f.clock.nowMs() > 7000;
            if (!waitingFor && !current.isEmpty() && game->answerState() == AnswerUiState::Ready && timeLeft
                && game->manager() && game->manager()->phase() == RealtimePhase::live && !game->reading()) {
                const bool again = game->message() == retrySentence;
                // The first send needs no message; a further one for the same question needs the
                // retry sentence on screen.
                if (playerSends.value(current) == 0 || again) {
                    game->select(QStringLiteral("b"));
                    game->submit();
                    QCOMPARE(game->answerState(), AnswerUiState::Sending);
                    ++playerSends[current];
                    ++sent;
                    retried += again ? 1 : 0;
                    waitingFor = current;
                }
            }
        }
        // The loop may have ended on the clock, so the last read and the result get real time to
        // arrive.
        QVERIFY(f.waitFor([&] { return game->finished(); }));

        qInfo("drops %d, answers sent %d, confirmed %d, shown unconfirmed %d, retried %d", server.drops, sent, confirmed,
              unconfirmed, retried);
        // Guards the test itself: about 1100 steps at 18 in 100 try some 198 drops, and fewer than
        // 100 real ones would prove too little.
        QVERIFY2(server.drops >= 100, qPrintable(QString::number(server.drops)));
        QCOMPARE(confirmed + unconfirmed, sent);
        QVERIFY(confirmed <= kQuestions);
        // More arrivals than the player's own sends would mean a silent resend. Fewer are fine, as
        // some were lost on the way.
        for (auto it = server.received.cbegin(); it != server.received.cend(); ++it)
            QVERIFY2(it.value() <= playerSends.value(it.key()), qPrintable(it.key()));
        QCOMPARE(*game->state(), server.state());
        QCOMPARE(*game->result(), server.result());
        // The finished state carries no ownScore; among the final documents the score stands in
        // the result's own row.
        QCOMPARE(game->resultScoreText(), QString::number(server.accepted.size()));
    }
};

QTEST_MAIN(TestLiveGameFaults)
#include "tst_live_game_faults.moc"

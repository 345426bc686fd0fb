/*
 * Runs a LiveGameScreenState against the fixture's fake HTTP server, fake realtime service and
 * hand-moved clock, and checks what a player would see. Most tests follow one path: change
 * f->server, the document that session reads return, push an event over the socket, wait until the
 * read it causes has ended, then compare the state's properties. Events only prompt reads or
 * settle an answer, while the question, reveal and result come from the documents read. Waits on
 * the clock need clock.advance, and settle gives the event loop time for things that should not
 * happen.
 */
#include "../live_game_fixture.h"

#include "core/diagnostics/qa_diagnostics.h"
#include "log_capture.h"

#include <QGuiApplication>

using Answer = AnswerUiState;

// Each test starts with a fresh fixture but builds the screen state itself, because many tests
// have to prepare the server document, the launch or the fake service's replies before start()
// sends the first read.
class TestLiveGameScreenState : public QObject {
    Q_OBJECT

    std::unique_ptr<LiveGameFixture> f;
    // Declared after the fixture so that it is destroyed first, the same order that cleanup()
    // keeps by hand.
    std::unique_ptr<LiveGameScreenState> game;

    // Started and live on question q1, with the reads of the start done.
    void startLive(const QString &questionId = QStringLiteral("q1"))
    {
        // The question must be on the server before start(), so that the first read already finds
        // it. Tests that call this can count on q1 being open and on no answer being selected.
        f->ask(questionId);
        game = f->makeState();
        game->start();
        // A failed QVERIFY returns only from this helper. The test is marked as failed, but the
        // calling function goes on with its next line.
        QVERIFY(f->waitLive(*game));
    }

    // Gathers the submit frames from every connection made so far, not just the current one, so
    // that a frame sent again after a reconnect would be counted too.
    QList<QJsonObject> submits() const
    {
        QList<QJsonObject> out;
        for (int i = 0; i < f->realtime.connectionCount(); ++i)
            out += f->realtime.connection(i)->messages(QStringLiteral("game.answer.submit"));
        return out;
    }

    // Selects an option and sends it. The check between the two steps makes sure the submit can
    // really go out, so a test that then waits for a confirmation is not waiting on a press that
    // was ignored. It can be called again once an answer is back in Ready.
    void choose(const QString &key = QStringLiteral("b"))
    {
        game->select(key);
        QVERIFY(game->actionEnabled());
        game->submit();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<LiveGameFixture>();
    }

    void cleanup()
    {
        game.reset();
        // Runs the pending deleteLater() calls while the fixture still exists. Without this step,
        // objects released by the state would be deleted only after the fakes behind them were
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.reset();
    }

    void noSocketBeforeTheFirstReadAnswers()
    {
        f->ask(QStringLiteral("q1"));
        // Leaves the first read unanswered until release(), which opens a window for looking at
        // the state between start() and the first document.
        f->holdReads = true;
        game = f->makeState();
        game->start();
        QVERIFY(f->http.waitForRequests(1));
        // Three seconds on the clock and a short real wait give a premature connection every
        // chance to appear. Until the read is answered there is neither a manager nor a state
        // document.
        f->clock.advance(3000);
        f->settle(100);
        QCOMPARE(f->realtime.connectionCount(), 0);
        QVERIFY(!game->manager());
        QVERIFY(!game->state());

        // The hold is lifted before the release, because entering live causes a second read, and
        // that one has to be answered without another release().
        f->holdReads = false;
        QVERIFY(f->http.release(FakeResponse::json(QJsonDocument(f->server).toJson())));
        QVERIFY(f->realtime.waitForConnections(1));
        QVERIFY(f->waitLive(*game));
        // The socket authenticates with the same token as the HTTP requests, and the first
        // subscription asks for the stream from sequence 0, since no event has been seen yet.
        const QJsonObject auth = f->connection()->messages(QStringLiteral("connection.auth")).value(0);
        QCOMPARE(auth.value("payload").toObject().value("accessToken").toString(), QStringLiteral("tok"));
        QCOMPARE(f->connection()->messages(QStringLiteral("stream.subscribe")).value(0).value("payload").toObject()
                     .value("streams").toArray(),
                 QJsonArray({QJsonObject{{"streamId", "game:s1"}, {"afterSequence", 0}}}));
        QCOMPARE(game->manager()->scope(), QStringLiteral("player:t1"));
        // The first read and the one on entering live.
        QCOMPARE(f->reads(), 2);
    }

    void eventsDuringAHeldReadFoldIntoOneMoreRead()
    {
        startLive();
        const int before = f->reads();
        // The refresh below stays open on the server, so the three events arrive while a read is
        // in progress.
        f->holdReads = true;
        game->requestRefresh();
        QVERIFY(f->http.waitForRequests(before + 1));
        for (int i = 0; i < 3; ++i)
            f->sendEvent(QStringLiteral("game.state"));
        // Three acknowledgements prove that the client has handled all the events. Without this
        // wait, the unchanged read count could just mean that they had not arrived yet.
        QVERIFY(f->waitFor([&] { return f->connection()->messages(QStringLiteral("stream.ack")).size() == 3; }));
        f->settle(50);
        QCOMPARE(f->reads(), before + 1);

        // Releasing the held read lets the remembered request run. If the start took 2 reads, the
        // count is 3 during the hold and 4 at the end, not the 6 that one read for each event
        // would give.
        f->holdReads = false;
        QVERIFY(f->http.release(FakeResponse::json(QJsonDocument(f->server).toJson())));
        QVERIFY(f->waitFor([&] { return !game->reading(); }));
        f->settle(100);
        QCOMPARE(f->reads(), before + 2);
    }

    void aSubmitLeavesAsOneFrameAndShowsTheSendingLabel()
    {
        startLive();
        QCOMPARE(game->actionLabel(), QStringLiteral("Зафиксировать ответ"));
        QVERIFY(!game->actionEnabled()); // nothing selected yet
        game->select(QStringLiteral("b"));
        // Taken before submit(), because the request id is built from the clock's microseconds.
        // The clock does not move between the two lines, so the expected id is known exactly.
        const qint64 sentAtUs = f->clock.nowUs();
        game->submit();
        QCOMPARE(game->answerState(), Answer::Sending);
        QCOMPARE(game->actionLabel(), QStringLiteral("Отправляем ответ…"));
        QVERIFY(!game->actionEnabled());
        QVERIFY(!game->optionsEnabled());

        QVERIFY(f->realtime.waitForMessages(0, QStringLiteral("game.answer.submit"), 1));
        // The raw bytes are kept rather than the parsed message, since the comparison below also
        // covers key order and spacing, which a QJsonObject would hide.
        QByteArray frame;
        for (const RealtimeFrame &each : f->connection()->frames())
            if (each.type() == QLatin1String("game.answer.submit"))
                frame = each.data;
        // With a clock at 5000000 µs the request id would be "5000000-answer".
        const QByteArray expected = "{\"protocolVersion\":1,\"type\":\"game.answer.submit\",\"requestId\":\""
            + QByteArray::number(sentAtUs)
            + "-answer\",\"payload\":{\"sessionId\":\"s1\",\"questionInstanceId\":\"q1\","
              "\"action\":{\"kind\":\"ANSWER\",\"optionKey\":\"b\"}}}";
        QCOMPARE(frame, expected);
    }

    void nothingIsSentWhileNotLive()
    {
        startLive();
        // An option is selected before the connection drops, so the action can only be disabled
        // because of the lost connection and not for want of a choice.
        game->select(QStringLiteral("a"));
        f->connection()->drop();
        QVERIFY(f->waitFor([&] { return game->manager()->phase() != RealtimePhase::live; }));
        QVERIFY(!game->actionEnabled());
        // Submitting while offline must leave the answer in Ready, not in Sending. Nothing is
        // queued either: after the wait no connection has carried a submit frame.
        game->submit();
        QCOMPARE(game->answerState(), Answer::Ready);
        QCOMPARE(game->bannerTitle(), QStringLiteral("Соединение потеряно"));
        QCOMPARE(game->bannerActionLabel(), QStringLiteral("Повторить сейчас"));
        f->settle(50);
        QVERIFY(submits().isEmpty());
    }

    // Each row gives one event and the state expected after it. "answer" tells whether input is
    // closed, and "accepted" whether the answer counts. They are separate because a locked
    // question may have been closed without an accepted answer, and the label then differs.
    void confirmations_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        const QString accepted = QStringLiteral("game.answer.accepted");
        const QString rejected = QStringLiteral("game.answer.rejected");
        const QString retry = QStringLiteral("Ответ не принят. Проверьте выбор и повторите.");
        const auto rejection = [](const QString &status) {
            return QJsonObject{{"questionInstanceId", "q1"}, {"status", status}};
        };
        QTest::newRow("accepted") << accepted << QJsonObject{{"questionInstanceId", "q1"}} << Answer::Locked << true
                                  << QString() << QStringLiteral("Ответ принят");
        QTest::newRow("late") << rejected << rejection("REJECTED_LATE") << Answer::Locked << false
                              << QStringLiteral("Время вышло") << QStringLiteral("Приём ответов завершён");
        QTest::newRow("sealed") << rejected << rejection("REJECTED_SEALED") << Answer::Locked << false
                                << QStringLiteral("Приём ответов уже завершён") << QStringLiteral("Приём ответов завершён");
        // A rejection that still counts as accepted: the server already holds a final answer, so
        // the button reads as it does after a normal confirmation, while the message explains the
        // refusal.
        QTest::newRow("already final") << rejected << rejection("REJECTED_ALREADY_FINAL") << Answer::Locked << true
                                       << QStringLiteral("Ответ на этот вопрос уже зафиксирован")
                                       << QStringLiteral("Ответ принят");
        // The one status here that returns the answer to Ready. A status that is unknown or
        // missing shows the same message but locks the answer, so only an explicit
        // REJECTED_INVALID opens it again.
        QTest::newRow("invalid") << rejected << rejection("REJECTED_INVALID") << Answer::Ready << false << retry
                                 << QStringLiteral("Зафиксировать ответ");
        QTest::newRow("unknown status") << rejected << rejection("REJECTED_SOMETHING") << Answer::Locked << false << retry
                                        << QStringLiteral("Приём ответов завершён");
        QTest::newRow("no status") << rejected << QJsonObject{{"questionInstanceId", "q1"}} << Answer::Locked << false
                                   << retry << QStringLiteral("Приём ответов завершён");
        // Events for no question or another one change nothing.
        QTest::newRow("accepted for another question")
            << accepted << QJsonObject{{"questionInstanceId", "q0"}} << Answer::Sending << false << QString()
            << QStringLiteral("Отправляем ответ…");
        QTest::newRow("accepted without a question id")
            << accepted << QJsonObject{} << Answer::Sending << false << QString() << QStringLiteral("Отправляем ответ…");
        // The id has to be a string. A number matches no question, so even a valid late status
        // leaves the answer in Sending.
        QTest::newRow("rejected with a number for an id")
            << rejected << QJsonObject{{"questionInstanceId", 1}, {"status", "REJECTED_LATE"}} << Answer::Sending << false
            << QString() << QStringLiteral("Отправляем ответ…");
    }

    void confirmations()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, payload);
        QFETCH(Answer, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        QFETCH(QString, label);
        startLive();
        choose();
        // Counted after the submit, so that the wait below ends only on a read caused by the
        // event. Events that match no question cause a read as well, which proves they were
        // handled before the rows expecting no change are checked.
        const int before = f->reads();
        f->sendEvent(type, payload);
        QVERIFY(f->waitFor([&] { return f->reads() > before && !game->reading(); }));
        // These checks run after the read has ended, so the outcome of the event must also survive
        // a fresh copy of the same question from the server.
        QCOMPARE(game->answerState(), answer);
        QCOMPARE(game->accepted(), accepted);
        QCOMPARE(game->message(), message);
        QCOMPARE(game->actionLabel(), label);
        // An invalid answer can go again at once, the option still selected.
        QCOMPARE(game->actionEnabled(), answer == Answer::Ready);
        QCOMPARE(game->selectedOptionKey(), QStringLiteral("b"));
    }

    void anAnswerEventWithoutAnIdMatchesNoQuestionEvenBetweenQuestions()
    {
        // With no question in the document there is no current id, and the event carries none
        // either. Two missing ids must not count as equal, or this late rejection would lock an
        // answer to nothing.
        f->server = QJsonObject{{"status", "RUNNING"}};
        game = f->makeState();
        game->start();
        QVERIFY(f->waitLive(*game));
        f->sendEvent(QStringLiteral("game.answer.rejected"), QJsonObject{{"status", "REJECTED_LATE"}});
        f->settle(100);
        QCOMPARE(game->answerState(), Answer::Ready);
        QCOMPARE(game->message(), QString());
        QCOMPARE(game->questionText(), QStringLiteral("Ожидаем следующий вопрос…"));
    }

    void aLockedReadLocksTheAnswerAndANewQuestionClearsIt()
    {
        startLive();
        game->select(QStringLiteral("c"));
        // QJsonObject::value() returns a copy, so the changed question has to be inserted back
        // into the server document before a read can see it.
        QJsonObject question = f->server.value("question").toObject();
        question.insert("ownAnswerStatus", "LOCKED");
        f->server.insert("question", question);
        f->sendEvent(QStringLiteral("game.state"));
        QVERIFY(f->waitFor([&] { return game->answerState() == Answer::Locked; }));
        // Nothing was submitted here. The lock and the acceptance come from ownAnswerStatus in the
        // document alone, as they would when the page is opened again after answering.
        QVERIFY(game->accepted());
        QCOMPARE(game->options().value(2).toMap().value("accessibleName").toString(), QStringLiteral("Марс, ответ принят"));

        // A different question id drops the lock, the acceptance and the selection together. A
        // choice that was kept could otherwise be sent for the wrong question.
        f->ask(QStringLiteral("q2"));
        f->sendEvent(QStringLiteral("game.state"));
        QVERIFY(f->waitFor([&] { return game->answerState() == Answer::Ready; }));
        QVERIFY(!game->accepted());
        QCOMPARE(game->selectedOptionKey(), QString());
    }

    void aMissingConfirmationAsksToSendAgain()
    {
        startLive();
        choose();
        // The wait for a confirmation lasts 5000 ms. The test stops at 4900 ms, where the answer
        // must still be Sending, and then adds the last 100 ms.
        f->clock.advance(4900);
        QCOMPARE(game->answerState(), Answer::Sending);
        const int before = f->reads();
        f->clock.advance(100);
        QVERIFY(f->waitFor([&] { return game->answerState() == Answer::Ready; }));
        QCOMPARE(f->reads(), before + 1); // one read first: the answer may have been confirmed meanwhile
        QCOMPARE(game->message(), QStringLiteral("Не получили подтверждение. Отправьте ответ ещё раз."));
        QCOMPARE(game->selectedOptionKey(), QStringLiteral("b"));
        QVERIFY(game->actionEnabled());
    }

    void aReadThatFindsTheAnswerLockedEndsTheWait()
    {
        startLive();
        choose();
        QJsonObject question = f->server.value("question").toObject();
        question.insert("ownAnswerStatus", "LOCKED");
        f->server.insert("question", question);
        // The server document says LOCKED, but no event announces it. The state can learn of it
        // only from the read made when the 5 s wait runs out, and that read must win over the
        // request to send again.
        f->clock.advance(5000);
        QVERIFY(f->waitFor([&] { return game->answerState() == Answer::Locked; }));
        // Leaves time for a late timeout message to appear. The text must stay empty, since the
        // player has nothing to send again.
        f->settle(50);
        QCOMPARE(game->message(), QString());
    }

    void anEarlierSendsWaitNeverTimesOutALaterSend()
    {
        startLive();
        choose();
        // Timeline: the first send is at 0 s and rejected at 1 s, the second goes out at 3 s. The
        // first wait would end at 5 s and the second ends at 8 s.
        f->clock.advance(1000);
        f->sendEvent(QStringLiteral("game.answer.rejected"),
                     QJsonObject{{"questionInstanceId", "q1"}, {"status", "REJECTED_INVALID"}});
        QVERIFY(f->waitFor([&] { return game->answerState() == Answer::Ready && !game->reading(); }));
        f->clock.advance(2000);
        choose(QStringLiteral("c")); // at 3 s
        // The second frame must have left before the clock moves on, so that its wait is measured
        // from 3 s.
        QVERIFY(f->waitFor([&] { return submits().size() == 2; }));

        // Now at 5.5 s, past the end of the first wait. If that wait still acted, it would put the
        // second answer back to Ready 2.5 s too early. The old rejection text is still shown, as
        // sending again does not clear it.
        f->clock.advance(2500); // the first send's wait has come and gone
        f->settle(100);
        QCOMPARE(game->answerState(), Answer::Sending);
        QCOMPARE(game->message(), QStringLiteral("Ответ не принят. Проверьте выбор и повторите."));

        // Now at 8 s, exactly 5 s after the second send.
        f->clock.advance(2500); // the second send's own wait
        QVERIFY(f->waitFor([&] { return game->answerState() == Answer::Ready; }));
        QCOMPARE(game->message(), QStringLiteral("Не получили подтверждение. Отправьте ответ ещё раз."));
    }

    void theFallbackReadFollowsTheServerClock()
    {
        // The server runs a minute ahead of this machine; deadlines are in its time.
        constexpr qint64 lead = 60'000;
        // The automatic replies are turned off so that the hook can answer the handshake itself,
        // with a serverTime that is 60 s ahead. It has to be in place before start().
        f->realtime.setAutoAuthenticate(false);
        f->realtime.setAutoSubscribe(false);
        f->realtime.setMessageHook([](FakeRealtimeConnection *c, const QJsonObject &m) {
            const QString type = m.value("type").toString();
            if (type == QLatin1String("connection.auth"))
                c->sendJson({{"type", "connection.authenticated"}, {"serverTime", FakeRealtimeService::serverTime(lead)}});
            else if (type == QLatin1String("stream.subscribe"))
                c->sendJson({{"type", "stream.subscribed"}, {"serverTime", FakeRealtimeService::serverTime(lead)}});
        });
        // The deadline is 6.5 s away by the server's clock (66.5 s by this machine's).
        f->server = QJsonObject{{"status", "RUNNING"}, {"question", LiveGameFixture::question("q1", f->at(6500, lead))}};
        game = f->makeState();
        game->start();
        QVERIFY(f->waitLive(*game));
        // 6.5 s are left by the server's clock and whole seconds are rounded down. Measured by the
        // local clock this would be 66.
        QCOMPARE(game->answerSeconds(), 6);
        const int before = f->reads();
        // Reads done after each second. The deadline falls at 6.5 s: at 8 s it is 1.5 s past and
        // nothing is read, at 9 s it is 2.5 s past and the first read comes, and 5 s later, at 14
        // s, the second.
        QList<int> readsAt;
        for (int second = 1; second <= 14; ++second) {
            f->clock.advance(1000);
            f->settle(10);
            // Each step lets a running read finish, so that a read is counted in the second that
            // caused it and does not hold back the next tick.
            QVERIFY(f->waitFor([&] { return !game->reading(); }));
            readsAt << f->reads() - before;
        }
        // Up to 2 s past the deadline no read; then one at once and one every 5 s.
        QCOMPARE(readsAt, QList<int>({0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2}));
        QVERIFY(game->timeUp());

        // No deadline while live: never.
        f->server = QJsonObject{{"status", "RUNNING"}, {"question", LiveGameFixture::question("q2", {})}};
        // The new question has no deadline, which the state reports as a negative number of
        // seconds. Waiting for that value makes sure the old deadline is no longer in use when the
        // counting starts.
        f->sendEvent(QStringLiteral("game.state"));
        QVERIFY(f->waitFor([&] { return game->answerSeconds() < 0 && !game->reading(); }));
        const int later = f->reads();
        // Twelve seconds would hold two of the five-second reads if the fallback were still
        // running.
        for (int second = 0; second < 12; ++second) {
            f->clock.advance(1000);
            f->settle(5);
        }
        QCOMPARE(f->reads(), later);
        QVERIFY(!game->timeUp());
        QVERIFY(game->optionsEnabled());
    }

    void whileNotLiveTheTickReadsEveryFiveSeconds()
    {
        startLive();
        // Set before the drop, so that every attempt to reconnect fails and the state stays out of
        // live for the whole count.
        f->realtime.setHandshake(FakeRealtimeService::Handshake::refuse);
        f->connection()->drop();
        QVERIFY(f->waitFor([&] { return game->manager()->phase() != RealtimePhase::live && !game->reading(); }));
        const int before = f->reads();
        for (int second = 0; second < 15; ++second) {
            f->clock.advance(1000);
            f->settle(5);
        }
        QVERIFY(f->waitFor([&] { return !game->reading(); }));
        const int fallbackReads = f->reads() - before;
        // Five seconds fit into fifteen up to three times. The lower bound of two leaves room for
        // where the interval stood when the counting began.
        QVERIFY2(fallbackReads >= 2 && fallbackReads <= 3, qPrintable(QString::number(fallbackReads)));
    }

    void finishedShowsTheResultThroughTheApiOrTheGivenLoader()
    {
        // The result has to be available before the session turns FINISHED, because it is loaded
        // as part of showing the end.
        f->http.setAnswer("GET", LiveGameFixture::resultPath,
                          FakeResponse::json(R"({"standings":[{"place":2,"own":true,"totalScore":12.5}]})"));
        startLive();
        QVERIFY(!game->finished());
        f->server = QJsonObject{{"status", "FINISHED"}};
        f->sendEvent(QStringLiteral("game.finished"));
        QVERIFY(f->waitFor([&] { return game->finished(); }));
        QCOMPARE(game->resultPlaceText(), QStringLiteral("2 место"));
        QCOMPARE(game->resultPicture(), QStringLiteral("assets/production_visuals/placement_rewards/place-2.png"));
        QCOMPARE(game->resultScoreText(), QStringLiteral("12,5"));
        QCOMPARE(f->http.requestsTo(LiveGameFixture::resultPath).value(0).header("authorization"), QByteArray("Bearer tok"));

        // After the end the tick reads nothing; events still read, and each read loads the result again.
        int before = f->reads();
        // Long enough for two of the five-second reads, none of which may happen once the game is
        // finished.
        f->clock.advance(12000);
        f->settle();
        QCOMPARE(f->reads(), before);
        f->sendEvent(QStringLiteral("game.state"));
        QVERIFY(f->waitFor([&] { return f->http.requestsTo(LiveGameFixture::resultPath).size() == 2; }));

        // The guest's loader takes the place of the player's endpoint.
        game.reset();
        // The old state is already gone at this point. Assigning straight over it would have built
        // the new state while the old one was still alive on the same fakes.
        QStringList loaderTokens;
        game = f->makeState();
        // The token is taken by value, so the coroutine's frame owns it even if the body were to
        // run on after the caller's string is gone.
        game->setResultLoader([&](QString token) -> QCoro::Task<QJsonObject> {
            loaderTokens << token;
            co_return QJsonObject{{"standings", QJsonArray{}}};
        });
        game->start();
        QVERIFY(f->waitFor([&] { return game->finished(); }));
        QCOMPARE(loaderTokens.value(0), QStringLiteral("tok"));
        // Still the two requests of the first state: with a loader set, the player's endpoint is
        // not called at all. Its empty standings hold no own row, so the place text becomes a
        // general confirmation.
        QCOMPARE(f->http.requestsTo(LiveGameFixture::resultPath).size(), 2);
        QCOMPARE(game->resultPlaceText(), QStringLiteral("Результат подтверждён"));
    }

    void aFailedReadKeepsTheLastStateAndSaysSo()
    {
        startLive();
        // From here on session reads fail with 503. The error is shown next to the last good
        // document, so the question text must not disappear.
        f->http.setHandler("GET", LiveGameFixture::sessionPath,
                           [](const RecordedRequest &) { return FakeResponse::json(503, "{}"); });
        f->sendEvent(QStringLiteral("game.state"));
        QVERIFY(f->waitFor([&] { return game->hasReadError() && !game->reading(); }));
        QCOMPARE(game->readErrorText(), QStringLiteral("Состояние временно недоступно"));
        QCOMPARE(game->questionText(), QStringLiteral("Какая планета ближе всех к Солнцу?"));
    }

    void aLaunchWithoutAStreamListIsAStartFailure()
    {
        f->ask(QStringLiteral("q1"));
        game = f->makeState();
        QJsonObject launch = LiveGameFixture::launch();
        // A string in the place of the list. Without a usable list there is nothing to subscribe
        // to, so the start ends in an error and no socket is opened.
        launch.insert("streams", "game:s1");
        game->setLaunch(launch);
        game->start();
        QVERIFY(f->waitFor([&] { return game->hasReadError(); }));
        f->settle(50);
        QCOMPARE(f->realtime.connectionCount(), 0);
    }

    void theForegroundReconnectsAndReads()
    {
        LogCapture log;
        QaDiagnostics::setEnabledForTesting(true);
        startLive();
        // Emitting the application's own signal stands in for the window system, which a test
        // cannot send to the background.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        // Counted after the change to inactive, so that the single read expected below belongs to
        // the return to the foreground.
        const int before = f->reads();
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(f->waitFor([&] { return f->reads() == before + 1 && !game->reading(); }));
        QStringList states;
        for (const QJsonObject &e : log.events(QStringLiteral("app.lifecycle")))
            states << e.value("state").toString();
        QCOMPARE(states, QStringList({"inactive", "resumed"}));
        QCOMPARE(log.events(QStringLiteral("app.resumed")).value(0).value("realtimePhase").toString(), QStringLiteral("live"));
        // The switch is static and outlives the fixture, so it is turned off again for the tests
        // that follow.
        QaDiagnostics::setEnabledForTesting(false);
    }

    void theEndStopsEverything()
    {
        startLive();
        choose();
        // The page ends while an answer is still waiting for its confirmation. The socket must be
        // closed with 1001, the WebSocket code for going away.
        game->end();
        QVERIFY(f->waitFor([&] { return f->connection()->isGone(); }));
        QCOMPARE(f->connection()->closeCodeReceived(), 1001);
        const int before = f->reads();
        // Ten seconds cover both the 5 s answer wait and the periodic reads, so anything still
        // running would show up in the read count or in the answer state.
        f->clock.advance(10000);
        f->settle();
        QCOMPARE(f->reads(), before);
        QCOMPARE(game->answerState(), Answer::Sending); // the wait found the page gone
    }

    void windowRules_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<qreal>("panel");
        // The rows sit on the limits: a window is compact below 600 wide or below 760 high. The
        // side panel takes 34 % of the width, so 599 gives 203.66 and 960 gives 326.4, with a
        // ceiling of 390, which 1280 would pass at 435.2.
        QTest::newRow("599 wide") << QSizeF(599, 900) << true << false << 203.66;
        QTest::newRow("759 high") << QSizeF(1280, 759) << true << true << 390.0;
        QTest::newRow("600 x 760") << QSizeF(600, 760) << false << false << 204.0;
        QTest::newRow("960 wide") << QSizeF(960, 820) << false << true << 326.4;
    }

    void windowRules()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, compact);
        QFETCH(bool, wide);
        QFETCH(qreal, panel);
        QCOMPARE(LiveGameScreenState::isCompact(size.width(), size.height()), compact);
        QCOMPARE(LiveGameScreenState::isWide(size.width()), wide);
        QVERIFY(qAbs(LiveGameScreenState::sidePanelWidthFor(size.width()) - panel) < 0.01);
    }

    void shareTexts_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("text");
        // The exact fraction wins over totalScore: 25 / 2 is shown as 12,5 although totalScore
        // says 7.
        QTest::newRow("own row") << QByteArray(R"({"standings":[{"place":1},{"place":3,"own":true,"totalScore":7,)"
                                               R"("totalScoreExact":{"numerator":"25","denominator":"2"}}]})")
                                 << QStringLiteral("Мой результат в Dovevevi: 3 место, 12,5 очков.");
        QTest::newRow("own row without a place")
            << QByteArray(R"({"standings":[{"own":true,"totalScore":4}]})")
            << QStringLiteral("Мой результат в Dovevevi: место уточняется, 4 очков.");
        // A null place reads the same as a missing one, and a missing score becomes a dash.
        // Without a row marked as own, the text names no result at all.
        QTest::newRow("place null") << QByteArray(R"({"standings":[{"own":true,"place":null}]})")
                                    << QStringLiteral("Мой результат в Dovevevi: место уточняется, — очков.");
        QTest::newRow("no own row") << QByteArray(R"({"standings":[{"place":1,"own":false}]})")
                                    << QStringLiteral("Мой турнир в Dovevevi завершён!");
    }

    void shareTexts()
    {
        QFETCH(QByteArray, result);
        QFETCH(QString, text);
        QCOMPARE(LiveGameScreenState::shareTextFor(QJsonDocument::fromJson(result).object()), text);
    }

    void whatThePageShows_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reveal");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("selected");
        // resultEndsAt is written here as an offset in milliseconds from now, and the test turns
        // it into a server time. Seconds are rounded down, so 4500 gives 4 and 3200 gives 3.
        QTest::newRow("next question in 4 s")
            << QByteArray(R"({"reveal":{"outcome":"CORRECT","earnedPoints":3,"correctAnswerText":"Меркурий",)"
                          R"("selectedAnswerText":"Меркурий"},"resultEndsAt":"+4500","automaticProgression":true,)"
                          R"("remainingQuestionCount":2})")
            << QStringLiteral("Следующий вопрос через 4 с") << QStringLiteral("Верно!") << QStringLiteral("+3 очков")
            << QStringLiteral("Ваш ответ: Меркурий");
        QTest::newRow("the end in 3 s")
            << QByteArray(R"({"reveal":{"outcome":"WRONG","earnedPoints":0},"resultEndsAt":"+3200",)"
                          R"("automaticProgression":true,"remainingQuestionCount":0})")
            << QStringLiteral("Итоги турнира через 3 с") << QStringLiteral("Неверно") << QStringLiteral("0 очков") << QString();
        // An empty reveal is still a reveal. With no outcome it is treated like SKIPPED, and an
        // end that has already passed drops the number from the label instead of showing a
        // negative one.
        QTest::newRow("next question, no seconds left")
            << QByteArray(R"({"reveal":{},"resultEndsAt":"-1000","automaticProgression":true,"remainingQuestionCount":5})")
            << QStringLiteral("Следующий вопрос…") << QStringLiteral("Время вышло") << QStringLiteral("0 очков")
            << QStringLiteral("Вы не дали ответ");
        QTest::newRow("no automatic progression")
            << QByteArray(R"({"reveal":{"outcome":"SKIPPED"}})") << QStringLiteral("Ожидаем следующий вопрос")
            << QStringLiteral("Время вышло") << QStringLiteral("0 очков") << QStringLiteral("Вы не дали ответ");
    }

    void whatThePageShows()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, action);
        QFETCH(QString, reveal);
        QFETCH(QString, points);
        QFETCH(QString, selected);
        startLive();
        QJsonObject doc = QJsonDocument::fromJson(document).object();
        // Only the rows that have an end time are converted, so the last row keeps a document
        // without one.
        if (doc.contains("resultEndsAt"))
            doc.insert("resultEndsAt", f->at(doc.value("resultEndsAt").toString().toLongLong()));
        f->server = doc;
        f->sendEvent(QStringLiteral("game.state"));
        QVERIFY(f->waitFor([&] { return game->hasReveal() && !game->reading(); }));
        QCOMPARE(game->actionLabel(), action);
        QCOMPARE(game->revealTitle(), reveal);
        QCOMPARE(game->revealPoints(), points);
        QCOMPARE(game->revealSelected(), selected);
        QVERIFY(!game->actionEnabled());
    }

    void questionDetails()
    {
        startLive();
        // An hour ahead is 3600 s, but the seconds shown stop at 999.
        QJsonObject q = LiveGameFixture::question("q1", f->at(3'600'000));
        QJsonArray options;
        // The keys are words on purpose: the fifth option still gets the letter Д, so letters
        // follow the position and not the key.
        for (const char *text : {"один", "два", "три", "четыре", "пять"})
            options.append(QJsonObject{{"key", text}, {"text", text}});
        q.insert("answerOptions", options);
        // The image becomes the picture, and the other two entries become materials. The table has
        // no file name, so its label falls back to a general word.
        q.insert("media", QJsonArray{QJsonObject{{"kind", "AUDIO"}, {"fileName", "гимн.mp3"}},
                                     QJsonObject{{"kind", "IMAGE"}, {"url", "/media/q1.png"}},
                                     QJsonObject{{"kind", "TABLE"}}});
        f->server = QJsonObject{{"question", q}, {"questionTopic", "Космос"}, {"questionValue", 5},
                                {"speedBonusMaximum", 2}, {"ownScore", 12.5}, {"ownPlace", 4}};
        f->sendEvent(QStringLiteral("game.state"));
        QVERIFY(f->waitFor([&] { return game->options().size() == 5 && !game->reading(); }));
        QCOMPARE(game->options().value(4).toMap().value("letter").toString(), QStringLiteral("Д"));
        QCOMPARE(game->answerSeconds(), 999);
        QCOMPARE(game->pictureUrl(), QStringLiteral("/media/q1.png"));
        QCOMPARE(game->materials().size(), 2);
        QCOMPARE(game->materials().value(1).toMap().value("label").toString(), QStringLiteral("Материал"));
        QCOMPARE(game->valueText(), QStringLiteral("5 очков"));
        QCOMPARE(game->bonusText(), QStringLiteral("Бонус за скорость: до 2 очков"));
        QCOMPARE(game->scoreText(), QStringLiteral("⚡ 12,5"));
        QCOMPARE(game->placeText(), QStringLiteral("🏆 4 место"));
        QCOMPARE(game->progressText(), QString());
    }
};

// Supplies main() with the application object that the foreground test reaches through qGuiApp.
// The moc output is included after it because a Q_OBJECT class defined in a .cpp file needs it in
// the same unit.
QTEST_MAIN(TestLiveGameScreenState)
#include "tst_live_game_screen_state.moc"

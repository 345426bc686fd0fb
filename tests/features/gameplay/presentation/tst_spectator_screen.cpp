/*
 * Drives the spectator page against a fake HTTP service, a fake realtime server and a clock moved
 * by hand. Opening the page posts a watch request; the stream id in its answer scopes the realtime
 * client, whose events fill the page's state object. The tests read both that object and the texts
 * of the QML items, so they wait for a condition first and then settle before comparing. Queued
 * answers, held answers and message hooks have to be in place before the page opens, because the
 * request goes out at once.
 */
#include "../../../presentation_v4/features/tournaments/tournament_page_fixture.h"

#include "core/realtime/realtime_manager.h"
#include "features/gameplay/presentation/spectator_screen_state.h"

namespace {

// The spectator page of the fixture's tournament, pushed on the page stack.
struct SpectatorFixture : TournamentPageFixture {
    static inline const QString watchPath = QStringLiteral("/v1/player/tournaments/t1/watch");
    static inline const QString stream = QStringLiteral("spectator:t1");

    // The standing answer, given when nothing is queued. A test that queues two bad answers
    // therefore gets this good one on its third attempt.
    SpectatorFixture() { service.setAnswer("POST", watchPath, FakeResponse::json(R"({"streamId":"spectator:t1"})")); }

    bool openPage() { return open(Navigator::Page::SpectatorScreen); }
    // Pops the page and waits until it is gone.
    bool closePage()
    {
        // QPointer turns null when the item is destroyed, so the wait ends at the real deletion
        // and not merely when the page leaves the stack. A plain pointer would dangle here.
        const QPointer<QQuickItem> page = top();
        Navigator::instance()->pop();
        return QmlHarness::waitFor([&] { return !page; });
    }

    // Looked up anew on each call, since the page can be closed and opened again within one test.
    // It is null while no page is there, and the helpers below dereference it unchecked, so call
    // them only after openPage() has succeeded.
    SpectatorScreenState *state() const
    {
        QQuickItem *page = item(QStringLiteral("spectatorScreen"));
        return page ? page->findChild<SpectatorScreenState *>(QStringLiteral("spectatorState")) : nullptr;
    }
    int watches() const { return count(watchPath); }
    // The manager is tested for null because waiting may start before the watch request is
    // answered, when there is no realtime client yet.
    bool live() const { return state()->manager() && state()->manager()->phase() == RealtimePhase::live; }
    // A live connection is not enough: the stream must be synchronized too, or the status line
    // could still show the connecting text.
    bool waitLive() { return QmlHarness::waitFor([&] { return live() && state()->synchronized(); }); }

    // The streams of the last connection's first subscription.
    QJsonArray subscribed() const
    {
        // value(0) gives an empty object when nothing was subscribed, so a comparison fails
        // instead of reading past the list. After a reconnection last() is the new connection,
        // which lets the same helper check the resumed subscription.
        const QJsonObject message = realtime.last()->messages(QStringLiteral("stream.subscribe")).value(0);
        return message.value("payload").toObject().value("streams").toArray();
    }
};

// Numerator and denominator travel as strings: exact(61, 2) stands for 30.5 and is sent as "61"
// and "2".
QJsonObject exact(int numerator, int denominator)
{
    return {{"numerator", QString::number(numerator)}, {"denominator", QString::number(denominator)}};
}

} // namespace

// Each slot builds its own fixture, so request and connection counts start from zero in every
// test.
class TestSpectatorScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before phaseLabels() and runs that once per row. Matching is
    // case-sensitive: "waiting" gets the same fallback label as an unknown or empty phase, while
    // QUESTION and ACTIVE share one label.
    void phaseLabels_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("label");
        QTest::newRow("waiting") << "WAITING" << "ожидание";
        QTest::newRow("question") << "QUESTION" << "идёт вопрос";
        QTest::newRow("active") << "ACTIVE" << "идёт вопрос";
        QTest::newRow("intermission") << "INTERMISSION" << "перерыв";
        QTest::newRow("finished") << "FINISHED" << "завершён";
        QTest::newRow("another") << "PAUSED" << "синхронизация";
        QTest::newRow("lower case") << "waiting" << "синхронизация";
        QTest::newRow("absent") << "" << "синхронизация";
    }

    void phaseLabels()
    {
        QFETCH(QString, phase);
        QFETCH(QString, label);
        // Called on the class, so no page is needed. The labels are lower-case here; the page
        // shows them in capitals, which is why the other tests compare against upper-case text.
        QCOMPARE(SpectatorScreenState::phaseLabel(phase), label);
    }

    void followsTheStreamEachPayloadReplacingTheState()
    {
        SpectatorFixture f;
        QVERIFY(f.openPage());
        QVERIFY(f.waitLive());

        const RecordedRequest watch = f.service.requestsTo(f.watchPath).value(0);
        QCOMPARE(watch.method, QByteArray("POST"));
        QCOMPARE(watch.header("authorization"), QByteArray("Bearer tok"));
        // An empty JSON object, not an empty body.
        QCOMPARE(watch.body, QByteArray("{}"));
        QCOMPARE(f.state()->manager()->scope(), QStringLiteral("spectator:t1"));
        // Nothing has been received yet, so the subscription asks for everything after sequence 0.
        // The reconnection test shows the other case, resuming after 9.
        QCOMPARE(f.subscribed(), (QJsonArray{QJsonObject{{"streamId", f.stream}, {"afterSequence", 0}}}));

        // Before the first event.
        f.settle();
        // With no event yet the page reads as waiting, unlike an empty phase passed to
        // phaseLabel(), which gives the synchronizing label.
        QCOMPARE(f.text("spectatorPhase"), QStringLiteral("ОЖИДАНИЕ"));
        QCOMPARE(f.text("spectatorStatusTitle"), QStringLiteral("Трансляция турнира"));
        QCOMPARE(f.text("spectatorStatusLine"), QStringLiteral("Синхронизировано"));
        QVERIFY(f.shows("spectatorWaiting"));
        QVERIFY(!f.shows("spectatorQuestion"));
        QVERIFY(!f.shows("spectatorLeadersTitle"));
        QVERIFY(!f.shows("spectatorResult"));

        // Eight leaders: five shown, each by the rule for its score.
        QJsonArray board{QJsonObject{{"totalScore", 30}, {"totalScoreExact", exact(61, 2)}},
                         QJsonObject{{"score", 28}, {"displayName", "Мария"}},
                         QJsonObject{{"score", 1}, {"scoreExact", exact(53, 2)}},
                         QJsonObject{{"totalScore", 25}, {"score", 99}},
                         QJsonObject{}};
        // Scores 10, 9 and 8 bring the board to eight entries; none of the three may appear on the
        // page.
        for (int i = 0; i < 3; ++i)
            board.append(QJsonObject{{"totalScore", 10 - i}});
        f.realtime.last()->sendEvent(f.stream, 1, {{"phase", "QUESTION"},
                                                   {"question", QJsonObject{{"text", "Какая река самая длинная?"}}},
                                                   {"leaderboard", board}}, QStringLiteral("spectator.state"));
        QVERIFY(QmlHarness::waitFor([&] { return f.text("spectatorQuestion") == QStringLiteral("Какая река самая длинная?"); }));
        f.settle();
        QCOMPARE(f.text("spectatorPhase"), QStringLiteral("ИДЁТ ВОПРОС"));
        // The announcement joins title, phase label and question, and keeps the label in lower
        // case although the page shows capitals.
        QCOMPARE(f.state()->announcement(), QStringLiteral("Трансляция турнира. идёт вопрос. Какая река самая длинная?"));
        QVERIFY(!f.shows("spectatorWaiting"));
        QVERIFY(f.shows("spectatorLeadersTitle"));
        QStringList scores;
        // Runs past five on purpose: a sixth card would add a score and fail the comparison below.
        // The first missing card ends the loop.
        for (int i = 0; i < 8; ++i) {
            QQuickItem *card = f.item(QStringLiteral("spectatorLeader%1").arg(i));
            if (!card)
                break;
            scores << card->findChild<QQuickItem *>(QStringLiteral("spectatorLeaderScore"))->property("text").toString();
        }
        // An exact score beats the plain one: 61/2 gives 30,5 over 30, and 53/2 gives 26,5 over 1.
        // Without it totalScore beats score, so 25 wins over 99, and score alone gives 28. An
        // entry with no score shows a dash. The decimal sign is a comma.
        QCOMPARE(scores, (QStringList{"30,5", "28", "26,5", "25", "—"}));
        // Place and name come from the position in the list, counted from 1, while seed counts
        // from 0. The second entry carries a displayName, yet its name is still the numbered one.
        const QVariantMap first = f.state()->leaders().first().toMap();
        QCOMPARE(first.value("place").toString(), QStringLiteral("#1"));
        QCOMPARE(first.value("name").toString(), QStringLiteral("Участник 1"));
        QCOMPARE(first.value("seed").toInt(), 0);
        QCOMPARE(f.state()->leaders().at(1).toMap().value("name").toString(), QStringLiteral("Участник 2"));
        // Seed 4 on the last entry shows that leaders() itself stops at five, not just the cards
        // drawn from it.
        QCOMPARE(f.state()->leaders().last().toMap().value("seed").toInt(), 4);
        f.harness->screenshot(QStringLiteral("spectator_following"));

        // An ordered event replaces the whole state: no leaderboard, no question.
        f.realtime.last()->sendEvent(f.stream, 2, {{"phase", "INTERMISSION"}}, QStringLiteral("spectator.state"));
        QVERIFY(QmlHarness::waitFor([&] { return f.text("spectatorPhase") == QStringLiteral("ПЕРЕРЫВ"); }));
        f.settle();
        QVERIFY(f.state()->leaders().isEmpty());
        QVERIFY(!f.shows("spectatorLeadersTitle"));
        QVERIFY(!f.item("spectatorLeader0"));
        QVERIFY(f.shows("spectatorWaiting"));

        // A question without a text, then a phase the page does not know with the results.
        f.realtime.last()->sendEvent(f.stream, 3, {{"phase", "ACTIVE"}, {"question", QJsonObject{{"text", 7}}}});
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("spectatorQuestion"); }));
        // The text is the number 7, not a string, so the placeholder stands in for it. The
        // question block still appears because the question object is present.
        QCOMPARE(f.text("spectatorQuestion"), QStringLiteral("Вопрос скрыт"));
        QCOMPARE(f.text("spectatorPhase"), QStringLiteral("ИДЁТ ВОПРОС"));
        f.realtime.last()->sendEvent(f.stream, 4, {{"phase", "CLOSING"}, {"result", QJsonValue::Null}});
        // The result is null and the block is shown all the same: having the key is what counts,
        // not its value. The payload has no question, so the waiting block returns as well.
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("spectatorResult"); }));
        QCOMPARE(f.text("spectatorPhase"), QStringLiteral("СИНХРОНИЗАЦИЯ"));
        QVERIFY(f.shows("spectatorWaiting"));

        // Only the watch request went over HTTP, only the client's own messages over the stream.
        QCOMPARE(f.service.requests().size(), f.watches());
        QStringList types;
        for (const QJsonObject &message : f.realtime.last()->messages())
            types << message.value("type").toString();
        // Keeps the first of each type, so repeated acknowledgements collapse and the list gives
        // the order in which the types first appeared.
        types.removeDuplicates();
        QCOMPARE(types, (QStringList{"connection.auth", "stream.subscribe", "stream.ack"}));
    }

    void aFailedAttemptIsRepeatedEvery3sUntilOneSucceeds()
    {
        SpectatorFixture f;
        // Queued answers are served in order before the fixture's standing one: first a server
        // error, then a stream id of the wrong type, then success.
        f.service.enqueue("POST", f.watchPath, FakeResponse::json(503, R"({"code":"UNAVAILABLE"})"));
        f.service.enqueue("POST", f.watchPath, FakeResponse::json(R"({"streamId":42})"));
        QVERIFY(f.openPage());
        // retryPending() is part of the condition because the clock may only be moved once the
        // retry is scheduled; time advanced earlier would not count towards it.
        QVERIFY(QmlHarness::waitFor([&] { return f.state()->failed() && f.state()->retryPending(); }));
        f.settle();
        QCOMPARE(f.text("spectatorStatusTitle"), QStringLiteral("Восстанавливаем эфир"));
        QCOMPARE(f.text("spectatorStatusLine"), QStringLiteral("Подключение…"));
        QCOMPARE(f.text("spectatorPhase"), QStringLiteral("ОЖИДАНИЕ"));
        f.harness->screenshot(QStringLiteral("spectator_retrying"));

        // One millisecond short of the interval must send nothing; the single millisecond after it
        // must send the second request.
        f.clock.advance(SpectatorScreenState::retryMs - 1);
        f.settle();
        QCOMPARE(f.watches(), 1);
        f.clock.advance(1);
        // The second answer names no stream: its realtime client never connects.
        QVERIFY(QmlHarness::waitFor([&] { return f.watches() == 2 && f.state()->failed() && f.state()->retryPending(); }));
        f.settle();
        QCOMPARE(f.realtime.connectionCount(), 0);
        QCOMPARE(f.text("spectatorStatusTitle"), QStringLiteral("Восстанавливаем эфир"));

        f.clock.advance(SpectatorScreenState::retryMs);
        QVERIFY(QmlHarness::waitFor([&] { return f.watches() == 3; }));
        QVERIFY(f.waitLive());
        QVERIFY(!f.state()->failed());
        QVERIFY(!f.state()->retryPending());
        f.settle();
        QCOMPARE(f.text("spectatorStatusTitle"), QStringLiteral("Трансляция турнира"));
        QCOMPARE(f.realtime.connectionCount(), 1);

        // Once started, nothing repeats the watch request.
        f.clock.advance(10 * SpectatorScreenState::retryMs);
        f.settle();
        QCOMPARE(f.watches(), 3);
    }

    void nothingIsRepeatedOnceThePageIsGone()
    {
        SpectatorFixture f;
        // Replaces the standing answer, so no attempt can succeed and a retry is pending whenever
        // the page is closed.
        f.service.setAnswer("POST", f.watchPath, FakeResponse::json(500, "{}"));
        QVERIFY(f.openPage());
        QVERIFY(QmlHarness::waitFor([&] { return f.state()->retryPending(); }));
        f.clock.advance(SpectatorScreenState::retryMs);
        QVERIFY(QmlHarness::waitFor([&] { return f.watches() == 2 && f.state()->retryPending(); }));
        QVERIFY(f.closePage());
        f.clock.advance(10 * SpectatorScreenState::retryMs);
        f.settle();
        QCOMPARE(f.watches(), 2);

        // An attempt still running when the page goes away makes no realtime client.
        f.service.setAnswer("POST", f.watchPath, FakeResponse::held());
        QVERIFY(f.openPage());
        // The request must have reached the service before the page closes, otherwise this would
        // not test an answer that arrives late.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        QVERIFY(f.closePage());
        QVERIFY(f.service.release(FakeResponse::json(R"({"streamId":"spectator:t1"})")));
        // A longer settle gives the released answer time to be delivered; checking too soon would
        // pass without proving anything.
        f.settle(100);
        f.clock.advance(10 * SpectatorScreenState::retryMs);
        f.settle();
        QCOMPARE(f.realtime.connectionCount(), 0);
        // Two failed attempts from the first page and the held one from the second.
        QCOMPARE(f.watches(), 3);
    }

    void aLostConnectionIsTheRealtimeClientsOwnReconnection()
    {
        SpectatorFixture f;
        // Like the server: the present state as a snapshot in answer to each subscription.
        QStringList questions{"Что измеряет термометр?", "Сколько нот в октаве?"};
        // Set before the page opens so that the first subscription is answered too. Each
        // subscription uses up one question, so the text on screen tells which connection supplied
        // it. The isEmpty() test keeps takeFirst() off an empty list.
        f.realtime.setMessageHook([&](FakeRealtimeConnection *connection, const QJsonObject &message) {
            if (message.value("type").toString() == QLatin1String("stream.subscribe") && !questions.isEmpty())
                connection->sendSnapshot(f.stream, 9, {{"phase", "QUESTION"}, {"question", QJsonObject{{"text", questions.takeFirst()}}}});
        });
        QVERIFY(f.openPage());
        QVERIFY(f.waitLive());
        QVERIFY(QmlHarness::waitFor([&] { return f.text("spectatorQuestion") == QStringLiteral("Что измеряет термометр?"); }));

        f.realtime.last()->drop();
        QVERIFY(QmlHarness::waitFor([&] { return f.state()->statusTitle() == QStringLiteral("Восстанавливаем эфир"); }));
        f.settle();
        QCOMPARE(f.text("spectatorStatusTitle"), QStringLiteral("Восстанавливаем эфир"));
        QCOMPARE(f.text("spectatorStatusLine"), QStringLiteral("Подключение…"));
        // The last state stays on screen.
        QCOMPARE(f.text("spectatorQuestion"), QStringLiteral("Что измеряет термометр?"));

        // The client's first back-off is at most half a second; it resumes after the snapshot.
        f.clock.advance(500);
        QVERIFY(f.realtime.waitForConnections(2));
        QVERIFY(f.waitLive());
        // 9 is the sequence of the snapshot sent on the first connection.
        QCOMPARE(f.subscribed(), (QJsonArray{QJsonObject{{"streamId", f.stream}, {"afterSequence", 9}}}));
        QVERIFY(QmlHarness::waitFor([&] { return f.text("spectatorQuestion") == QStringLiteral("Сколько нот в октаве?"); }));
        f.settle();
        QCOMPARE(f.text("spectatorStatusTitle"), QStringLiteral("Трансляция турнира"));
        QCOMPARE(f.text("spectatorStatusLine"), QStringLiteral("Синхронизировано"));
        // The stream id from the first answer is reused: reconnecting sends no second watch
        // request.
        QCOMPARE(f.watches(), 1);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestSpectatorScreen)
#include "tst_spectator_screen.moc"

/*
 * Checks a tournament lobby at two levels. Table-driven tests call the static helpers for the
 * countdown, the participant count and the rules texts directly; the others open the page over a
 * fake service and a manual clock. Each page test builds its own fixture and moves that clock by
 * hand, so the countdown and the two-second poll advance by exact amounts. Answers still arrive
 * through the event loop, so a step waits for a visible result, or settles before it counts
 * requests that must not have been sent.
 */
#include "tournament_page_fixture.h"

#include "presentation_v4/features/tournaments/lobby_countdown_state.h"
#include "presentation_v4/features/tournaments/lobby_state.h"
#include "presentation_v4/features/tournaments/tournament_rules_content.h"

#include <QQmlComponent>

namespace {

// An ISO time in UTC, ms away from the clock's present and negative for the past. Qt::ISODate
// writes no milliseconds, so offsets should be whole seconds: 65000 gives a start 65 seconds
// ahead.
QString at(const ManualClock &clock, qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(clock.nowMs() + ms, Qt::UTC).toString(Qt::ISODate);
}

} // namespace

class TestTournamentLobby : public QObject {
    Q_OBJECT

    // The lobby opened over the catalogue; its first load answered.
    static QQuickItem *openLobby(TournamentPageFixture &f)
    {
        QQuickItem *page = f.open(Navigator::Page::TournamentLobby);
        // Null reports a body that did not show in time. The helper cannot assert this itself,
        // because QVERIFY leaves a function with a plain return; callers put the call inside
        // QVERIFY instead.
        if (!QmlHarness::waitFor([&] { return f.shows("lobbyBody"); }))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void countdownParts_data()
    {
        QTest::addColumn<QVariant>("startAt");
        QTest::addColumn<QString>("time");
        // The rows are computed from this clock but judged against another one in
        // countdownParts(), so a new ManualClock has to start at a fixed moment.
        const ManualClock clock;
        // A start already behind the clock stops at zero and does not turn negative.
        QTest::newRow("past") << QVariant(at(clock, -5000)) << "00:00:00";
        // Hours run on past 24 because there is no field for days: three days are 72 hours, and
        // 61000 ms add one minute and one second.
        QTest::newRow("three days away") << QVariant(at(clock, 3 * 86400000LL + 61000)) << "72:01:01";
        // 03:00:09 at +03:00 is 00:00:09 in UTC, nine seconds after the clock's start at midnight
        // UTC.
        QTest::newRow("with an offset") << QVariant(QStringLiteral("2026-01-01T03:00:09+03:00")) << "00:00:09";
        QTest::newRow("not a date") << QVariant(QStringLiteral("скоро")) << "00:00:00";
        QTest::newRow("missing") << QVariant() << "00:00:00";
        // As epoch milliseconds this would lie 100 seconds after the clock's start. It still gives
        // zeros, since a start time counts only as text.
        QTest::newRow("a number") << QVariant(1767225700000.0) << "00:00:00";
    }

    void countdownParts()
    {
        QFETCH(QVariant, startAt);
        QFETCH(QString, time);
        const ManualClock clock;
        const LobbyCountdownState::Parts parts = LobbyCountdownState::remaining(startAt, clock.nowMs());
        QCOMPARE(LobbyCountdownState::timeText(parts), time);
    }

    void countAndRegistered_data()
    {
        QTest::addColumn<QJsonObject>("lobby");
        QTest::addColumn<QString>("count");
        // The fraction is cut off, not rounded: 7.9 becomes 7. The 3 in registeredCount is passed
        // over because participantCount is there.
        QTest::newRow("participantCount wins") << QJsonObject{{"participantCount", 7.9}, {"registeredCount", 3}, {"capacity", 50}} << "7 / 50";
        QTest::newRow("registeredCount") << QJsonObject{{"registeredCount", 3}, {"capacity", "40"}} << "3 / 40";
        // The two gaps differ: a missing count reads as 0, a missing capacity as a dash.
        QTest::newRow("no counts, no capacity") << QJsonObject{} << "0 / —";
    }

    void countAndRegistered()
    {
        QFETCH(QJsonObject, lobby);
        QFETCH(QString, count);
        // The capacity is handed over as a raw variant, so that countText() itself meets the text
        // "40" and, for an absent key, an invalid variant.
        QCOMPARE(LobbyCountdownState::countText(LobbyState::registeredOf(lobby),
                                                lobby.value(QStringLiteral("capacity")).toVariant()),
                 count);
    }

    void rulesSteps_data()
    {
        QTest::addColumn<QJsonObject>("tournament");
        QTest::addColumn<QString>("questions");
        QTest::addColumn<QString>("answer");
        // Three outcomes share this column: an invalid variant means no rules text at all, a valid
        // one holding an empty string means a rules entry without a body, and otherwise it is the
        // text itself.
        QTest::addColumn<QVariant>("rules");
        // The string entry has to be skipped without ending the search, and of the two RULES
        // entries the first one counts.
        const QJsonArray two{QJsonObject{{"kind", "TOPICS"}, {"body", "Темы"}}, "not a map",
                             QJsonObject{{"kind", "RULES"}, {"body", "Первые"}}, QJsonObject{{"kind", "RULES"}, {"body", "Вторые"}}};
        QTest::newRow("nothing given") << QJsonObject{} << "— вопросов" << "На ответ — 20 секунд" << QVariant();
        QTest::newRow("answerSeconds wins")
            << QJsonObject{{"questionCount", 12}, {"answerSeconds", 15}, {"questionDurationSeconds", 30}, {"materials", two}}
            << "12 вопросов" << "На ответ — 15 секунд" << QVariant(QStringLiteral("Первые"));
        QTest::newRow("duration, rules without a body")
            << QJsonObject{{"questionDurationSeconds", 30}, {"materials", QJsonArray{QJsonObject{{"kind", "RULES"}}}}}
            << "— вопросов" << "На ответ — 30 секунд" << QVariant(QString());
    }

    void rulesSteps()
    {
        QFETCH(QJsonObject, tournament);
        QFETCH(QString, questions);
        QFETCH(QString, answer);
        QFETCH(QVariant, rules);
        QCOMPARE(TournamentRulesContent::questionsTitle(tournament), questions);
        QCOMPARE(TournamentRulesContent::answerTitle(tournament), answer);
        const std::optional<QString> text = TournamentRulesContent::rulesText(tournament);
        // Presence is compared before the text, so an empty body and missing rules cannot pass for
        // each other, and the optional is read only when it holds a value.
        QCOMPARE(text.has_value(), rules.isValid());
        if (text)
            QCOMPARE(*text, rules.toString());
    }

    void ringCountsDownOnTheLocalClock()
    {
        TournamentPageFixture f;
        f.serveLobby({{"startAt", at(f.clock, 65000)}, {"participantCount", 2}, {"capacity", 10}});
        QVERIFY(openLobby(f));
        QQuickItem *time = f.item("countdownTime");
        QCOMPARE(time->property("text").toString(), QStringLiteral("00:01:05"));
        QCOMPARE(f.text("countdownCount"), QStringLiteral("2 / 10"));
        // The label is read straight afterwards with no wait, so the tick has to reach the text
        // inside advance().
        f.clock.advance(1000);
        QCOMPARE(time->property("text").toString(), QStringLiteral("00:01:04"));
        QCOMPARE(f.item("lobbyCountdown")->property("countdown").value<LobbyCountdownState *>()->accessibleLabel(),
                 QStringLiteral("До начала 00 часов 01 минут 04 секунд"));
    }

    void handsOverOnlyToAGameOfThisTournament()
    {
        TournamentPageFixture f;
        // The lobby stands for t1, so an active game of t2 must not pull the player away.
        f.serveActive({{"active", true}, {"tournamentId", "t2"}, {"sessionId", "s2"}});
        QVERIFY(openLobby(f));
        // One millisecond short of the poll interval; the zero below also shows that opening the
        // lobby does not ask for an active game.
        f.clock.advance(1999);
        f.settle();
        QCOMPARE(f.count(f.activePath), 0);

        // Another tournament's game, or this one's without a session: the lobby reloads and stays.
        f.clock.advance(1);
        // The opening load made one request to each path and the first poll adds the second.
        QVERIFY(QmlHarness::waitFor([&] { return f.count(f.lobbyPath) == 2 && f.count(f.detailPath) == 2; }));
        f.serveActive({{"active", true}, {"tournamentId", "t1"}, {"sessionId", ""}});
        f.clock.advance(2000);
        QVERIFY(QmlHarness::waitFor([&] { return f.count(f.lobbyPath) == 3; }));
        QCOMPARE(f.topName(), QStringLiteral("tournamentLobby"));

        // Handed over while the rules page lies over the lobby: the rules page gives way.
        QVERIFY(f.harness->click(f.item("lobbyRules")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("tournamentRules"); }));
        const QJsonObject game{{"active", true}, {"tournamentId", "t1"}, {"sessionId", "s1"},
                               {"streams", QJsonArray{"game:s1"}}, {"moduleId", "quick-choice"}};
        f.serveActive(game);
        f.clock.advance(2000);
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("liveGameScreen"); }));
        // The launch data is the whole answer, streams and moduleId included, not a selection of
        // its fields.
        QCOMPARE(QJsonObject::fromVariantMap(f.top()->property("launch").toMap()), game);
        // Catalogue, lobby and game. Had the rules page stayed beneath the game, the depth would
        // be four.
        QCOMPARE(f.depth(), 3);
        f.settle();
        // Three more poll intervals pass below without a request, so the poll ends once the game
        // has been handed over.
        const int asked = f.count(f.activePath);
        f.clock.advance(6000);
        f.settle();
        QCOMPARE(f.count(f.activePath), asked);
    }

    void failedReloadShowsTheConnectingPanelUntilAGoodOne()
    {
        TournamentPageFixture f;
        QVERIFY(openLobby(f));
        // A queued answer is used once. The next poll gets the fixture's standing answer again,
        // which is what brings the body back with no press from the player.
        f.service.enqueue("GET", f.lobbyPath, FakeResponse::json(500, "{}"));
        f.clock.advance(2000);
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("lobbyConnecting"); }));
        f.clock.advance(2000);
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("lobbyBody"); }));
    }

    void leavingSendsOneRequestAndClosesOnce()
    {
        TournamentPageFixture f;
        f.service.enqueue("POST", f.leavePath, FakeResponse::held());
        // Some page under the lobby, where leaving comes back to.
        QQmlComponent under(&f.harness->engine());
        under.setData("import Velmora\nR4DetailScaffold { objectName: \"underLobby\" }\n", QUrl());
        // The component is declared after the fixture, so it is destroyed first, while the engine
        // it was created with still exists.
        Navigator::instance()->push(QVariant::fromValue(&under));
        QVERIFY(openLobby(f));
        QCOMPARE(f.depth(), 3);
        // The first request is held open, so the second and third clicks fall while it is still
        // under way.
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.harness->click(f.item("lobbyLeave")));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        f.settle();
        QCOMPARE(f.count(f.leavePath), 1);
        QCOMPARE(f.service.requestsTo(f.leavePath).first().body, QByteArray("{}"));
        f.service.release(FakeResponse::json(R"({"registrationStatus":"NOT_REGISTERED"})"));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("underLobby"); }));
        // Gives a second close time to happen: it would take underLobby off the stack too and
        // leave a depth of one.
        f.settle();
        QCOMPARE(f.depth(), 2);
    }

    void failedLeaveKeepsTheLobby()
    {
        TournamentPageFixture f;
        f.service.enqueue("POST", f.leavePath, FakeResponse::json(500, "{}"));
        // The queued 500 goes to the first attempt and this standing answer to the second. An
        // empty object is enough for the lobby to close; no registrationStatus is needed.
        f.service.setAnswer("POST", f.leavePath, FakeResponse::json("{}"));
        QVERIFY(openLobby(f));
        QVERIFY(f.harness->click(f.item("lobbyLeave")));
        QVERIFY(f.service.waitForRequests(1));
        f.settle();
        QCOMPARE(f.topName(), QStringLiteral("tournamentLobby"));
        // It may be tried again.
        QVERIFY(f.harness->click(f.item("lobbyLeave")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("catalogue"); }));
    }

    void pollEndsWithThePage()
    {
        TournamentPageFixture f;
        const QPointer<QQuickItem> lobby = openLobby(f);
        QVERIFY(lobby);
        Navigator::instance()->pop();
        // A QPointer turns null when its object is destroyed. That may come only after the pop has
        // returned, so the check repeats while the event loop runs.
        QTRY_VERIFY(!lobby);
        f.clock.advance(10000);
        f.settle();
        QCOMPARE(f.count(f.activePath), 0);
    }

    void rulesFromTheLobbyShowTheLobbysValues()
    {
        TournamentPageFixture f;
        // Detail and lobby disagree on both values, so the rules page reveals which of the two it
        // was given.
        f.serveDetail({{"title", "Из карточки"}, {"questionCount", 10}});
        f.serveLobby({{"title", "Из лобби"}, {"questionCount", 25}});
        QVERIFY(openLobby(f));
        QVERIFY(f.harness->click(f.item("lobbyRules")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("tournamentRules"); }));
        QCOMPARE(f.text("rulesTitle"), QStringLiteral("Из лобби"));
        QCOMPARE(f.text("ruleStep1"), QStringLiteral("25 вопросов"));
        QVERIFY(f.shows("rulesText"));
    }

    // The lobby mid-countdown (tall and low) and the rules page, when VELMORA_SCREENSHOTS is set.
    void screenshots()
    {
        if (qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS"))
            QSKIP("VELMORA_SCREENSHOTS is not set");
        TournamentPageFixture f;
        f.serveDetail({{"title", "Космическая викторина"}, {"questionCount", 20}, {"expectedDurationMinutes", 12},
                       {"gameModeLabel", "quick-choice"}, {"trophyKey", "trophy-07"}, {"answerSeconds", 20}});
        // The offset makes the ring read 03:25:42, and two of the participants have no avatarKey,
        // so both kinds of avatar are in the picture.
        f.serveLobby({{"startAt", at(f.clock, 3 * 3600000 + 25 * 60000 + 42000)},
                      {"participantCount", 62},
                      {"capacity", 100},
                      {"participants", QJsonArray{QJsonObject{{"displayName", "Мария"}, {"avatarKey", "avatar-bright-girl"}},
                                                  QJsonObject{{"displayName", "Тимур"}},
                                                  QJsonObject{{"displayName", "Соня"}, {"avatarKey", "avatar-wizard-cat"}},
                                                  QJsonObject{{"displayName", "Артём"}}}}});
        QVERIFY(openLobby(f));
        f.settle(300);
        f.harness->screenshot(QStringLiteral("tournament_lobby"));
        f.harness->resize(QSize(960, 640));
        f.settle(300);
        f.harness->screenshot(QStringLiteral("tournament_lobby_960x640"));
        f.harness->resize(QSize(1280, 820));
        QVERIFY(f.harness->click(f.item("lobbyRules")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("tournamentRules"); }));
        f.settle(300);
        f.harness->screenshot(QStringLiteral("tournament_rules"));
    }
};

QTEST_MAIN(TestTournamentLobby)
#include "tst_tournament_lobby.moc"

/*
 * Drives the live game page in a real QML scene, by clicks and by events of the fake realtime
 * service, and checks what the player then sees. A test fills the server document first, opens the
 * page on it, and later changes the document before sending the event that makes the page read it
 * again. Time on the manual clock stands still unless a test advances it. The fixture and the
 * scene are made anew for each test, and the scene must go first, as its QML uses the fixture's
 * api.
 */
#include "../live_game_fixture.h"

#include "features/auth/application/access_token_provider.h"
#include "platform/channel_registry.h"
#include "platform/platform_channels.h"
#include "platform/share_channel.h"
#include "qml_harness.h"

#include <QQmlContext>
#include <QQmlExpression>

namespace {

// A QObject, so that it can be handed to QML as a context property. The fixed token comes back in
// the feedback request's authorization header.
class Tokens : public QObject, public AccessTokenProvider {
    Q_OBJECT
public:
    QCoro::Task<QString> validAccessToken() override { co_return QStringLiteral("tok"); }
};

// Scores fall by 4 a row from 30, so the player's row, the fourth, has 30 - 4 * 3 = 18. It is
// marked with both isSelf and own, so that the same rows serve the live state and the result
// document.
QJsonArray standings()
{
    QJsonArray rows;
    const QStringList names{"Мария", "Тимур", "Соня", "Вы", "Артём", "Лиза"};
    for (int i = 0; i < names.size(); ++i)
        rows.append(QJsonObject{{"place", i + 1}, {"displayName", names[i]}, {"totalScore", 30 - 4 * i},
                                {"isSelf", i == 3}, {"own", i == 3}});
    return rows;
}

} // namespace

class TestLiveGameScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<LiveGameFixture> f;
    // Its QML context holds plain pointers to the fixture's api and to tokens, so it must be
    // destroyed before either.
    std::unique_ptr<QmlHarness> harness;
    Tokens tokens;
    ChannelRegistry channels;
    // The texts handed to the share channel during the current test.
    QStringList shared;

    LiveGameScreenState *game() const { return harness->find<LiveGameScreenState>(QStringLiteral("liveGameState")); }

    QQuickItem *item(const QString &objectName) const { return harness->findInScene(objectName); }

    // A missing item gives a text with its name, so a comparison fails with a readable message
    // instead of a null pointer being followed.
    QString textOf(const QString &objectName) const
    {
        QObject *item = this->item(objectName);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(objectName);
    }

    // Builds on ask(), which replaces the whole document, so a reveal set earlier is gone after
    // this call. Place 4 and score 18 agree with the player's row in standings().
    void rich(const QString &questionId)
    {
        f->ask(questionId);
        f->server.insert("questionTopic", "Космос");
        f->server.insert("questionValue", 5);
        f->server.insert("speedBonusMaximum", 2);
        f->server.insert("ownScore", 18);
        f->server.insert("ownPlace", 4);
        f->server.insert("standings", standings());
        f->server.insert("participantCount", 6);
        QJsonArray progress;
        const QStringList topics{"Космос", "Космос", "Природа", "Природа", "История"};
        // The running question is number 3, so the first two entries are answered, the third is
        // current and the rest are still to come.
        for (int i = 0; i < topics.size(); ++i)
            progress.append(QJsonObject{{"number", i + 1}, {"topic", topics[i]}, {"value", 5},
                                        {"status", i < 2 ? "CORRECT" : i == 2 ? "CURRENT" : "PENDING"}});
        f->server.insert("progress", progress);
    }

    // A window whose QML sees the page's inputs as testTokens, testApi and testLaunch.
    void makeHarness(QSize size = QSize(1280, 820))
    {
        // The names must be set before any QML is loaded, as the page's bindings look them up
        // while it is created.
        harness = std::make_unique<QmlHarness>(size);
        harness->engine().rootContext()->setContextProperty(QStringLiteral("testTokens"), &tokens);
        harness->engine().rootContext()->setContextProperty(QStringLiteral("testApi"), &f->api);
        harness->engine().rootContext()->setContextProperty(QStringLiteral("testLaunch"),
                                                            LiveGameFixture::launch().toVariantMap());
    }

    // Loads the page on a running question and waits until it is live.
    void open(QSize size = QSize(1280, 820), const QString &extraQml = {})
    {
        makeHarness(size);
        const QByteArray qml = "import QtQuick\nimport Velmora\nLiveGameScreen {\n"
                               "  property int leftCalls: 0\n"
                               "  tokenProvider: testTokens\n  api: testApi\n  launch: testLaunch\n"
            + extraQml.toUtf8() + "\n}\n";
        QVERIFY2(harness->loadText(qml), qPrintable(harness->lastErrors()));
        QVERIFY(game());
        QVERIFY(f->waitLive(*game()));
        harness->settle(50);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<LiveGameFixture>();
        shared.clear();
        // Records the text and replies with an empty value; the share test expects the clipboard
        // notice after such a reply.
        channels.setHandler(ShareChannel::name, [this](const QString &, const QVariant &arguments, ChannelReply reply) {
            shared << arguments.toMap().value(ShareChannel::keyText).toString();
            reply(QVariant());
        });
        PlatformChannels::install(&channels);
    }

    // The order matters: the scene goes first, then objects waiting for deferred deletion, and
    // only then the fixture they may still refer to. The channels are uninstalled last, while the
    // registry itself stays for the next test.
    void cleanup()
    {
        harness.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.reset();
        PlatformChannels::install(nullptr);
    }

    void aQuestionIsAnsweredThroughThePage()
    {
        rich(QStringLiteral("q1"));
        open();
        QCOMPARE(textOf("liveQuestionText"), QStringLiteral("Какая планета ближе всех к Солнцу?"));
        QCOMPARE(textOf("liveScore"), QStringLiteral("⚡ 18"));
        QCOMPARE(textOf("livePlace"), QStringLiteral("🏆 4 место"));
        QCOMPARE(textOf("liveProgressText"), QStringLiteral("3 из 10"));
        QVERIFY(item("liveTimer")->isVisible());
        // With no option chosen there is nothing to send, so the button starts disabled.
        QVERIFY(!item("liveAction")->findChild<QQuickItem *>("r4ActionButton")->isEnabled());
        harness->screenshot(QStringLiteral("live_question"));

        QVERIFY(harness->click(item(QStringLiteral("liveOption1"))));
        // Option items are numbered from 0 in the order of the answers, so liveOption1 is the one
        // with key b.
        QCOMPARE(game()->selectedOptionKey(), QStringLiteral("b"));
        QVERIFY(harness->click(item("liveAction")->findChild<QQuickItem *>("r4ActionButton")));
        QCOMPARE(game()->answerState(), AnswerUiState::Sending);
        QCOMPARE(item("liveAction")->property("label").toString(), QStringLiteral("Отправляем ответ…"));
        // While the answer is on its way the options are locked, so the choice cannot change under
        // it.
        QVERIFY(!item("liveOption0")->isEnabled());
        harness->screenshot(QStringLiteral("live_sending"));
        // The submission has to arrive before the server may confirm it.
        QVERIFY(f->realtime.waitForMessages(0, QStringLiteral("game.answer.submit"), 1));

        // The server document stays as it was, so the confirmation can come only from this event,
        // matched by its question id.
        f->sendEvent(QStringLiteral("game.answer.accepted"), QJsonObject{{"questionInstanceId", "q1"}});
        QVERIFY(f->waitFor([&] { return game()->accepted(); }));
        harness->settle(30);
        QCOMPARE(item("liveAction")->property("label").toString(), QStringLiteral("Ответ принят"));
    }

    void theRevealAndTheCompactLayout()
    {
        rich(QStringLiteral("q1"));
        // The reveal takes the place of the question: the document holds one or the other.
        f->server.remove("question");
        f->server.insert("reveal", QJsonObject{{"outcome", "CORRECT"}, {"earnedPoints", 7},
                                               {"correctAnswerText", "Меркурий"}, {"selectedAnswerText", "Меркурий"}});
        // With 4500 ms left the label shows 4 seconds, and it stays there while the page loads
        // because the manual clock does not run.
        f->server.insert("resultEndsAt", f->at(4500));
        f->server.insert("automaticProgression", true);
        f->server.insert("remainingQuestionCount", 6);
        open();
        QVERIFY(item("liveReveal")->isVisible());
        QVERIFY(!item("liveQuestion")->isVisible());
        QCOMPARE(textOf("revealTitle"), QStringLiteral("Верно!"));
        QCOMPARE(item("liveAction")->property("label").toString(),
                 QStringLiteral("Следующий вопрос через 4 с"));
        harness->screenshot(QStringLiteral("live_reveal"));

        // The new document has a question and no reveal. The event carries no payload, so the page
        // has to read the state again to learn of it.
        rich(QStringLiteral("q2"));
        f->sendEvent(QStringLiteral("game.state"));
        QVERIFY(f->waitFor([&] { return !game()->hasReveal(); }));
        harness->resize(QSize(599, 700));
        // Checked right after the resize without a wait, so the layout flags must follow the new
        // size at once.
        QVERIFY(game()->compact());
        QVERIFY(!game()->wide());
        QVERIFY(item("liveStandingsBelow")->isVisible());
        QVERIFY(!item("liveStandingsSide")->isVisible());
        harness->screenshot(QStringLiteral("live_compact"));
    }

    void theBannerWhileReconnecting()
    {
        rich(QStringLiteral("q1"));
        open();
        QVERIFY(!item("liveBanner")->isVisible());
        // Set before the drop, so that the automatic reconnection cannot succeed and the banner
        // stays up.
        f->realtime.setHandshake(FakeRealtimeService::Handshake::stall);
        f->connection()->drop();
        QVERIFY(f->waitFor([&] { return game()->bannerLost(); }));
        harness->settle(30);
        QVERIFY(item("connectionLost")->isVisible());
        QCOMPARE(game()->bannerTitle(), QStringLiteral("Соединение потеряно"));
        harness->screenshot(QStringLiteral("live_reconnecting"));

        // The next attempt hangs in its handshake; "Повторить сейчас" starts another at once and reads.
        const int connections = f->realtime.connectionCount();
        // The wait before the next attempt runs on the manual clock, and 600 ms bring that attempt
        // about; it then hangs.
        f->clock.advance(600);
        QVERIFY(f->realtime.waitForConnections(connections + 1));
        // Handshakes must be accepted again before the click, or the new attempt would hang like
        // the last one.
        f->realtime.setHandshake(FakeRealtimeService::Handshake::accept);
        const int reads = f->reads();
        QVERIFY(harness->click(item(QStringLiteral("connectionRetryNow"))));
        QVERIFY(f->waitFor([&] { return f->reads() > reads; }));
        // The clock does not move by itself, so it is pushed on by 1 ms for the new attempt to
        // fall due. The hung attempt was the first connection after the count, and this is the
        // second.
        f->clock.advance(1);
        QVERIFY(f->realtime.waitForConnections(connections + 2));
        QVERIFY(f->waitLive(*game()));
        harness->settle(30);
        QVERIFY(!item("liveBanner")->isVisible());
    }

    void theResultPageShowsTheStandingsAndShares()
    {
        // Both answers are in place before the game ends, because the result page asks for them as
        // soon as it appears.
        f->http.setAnswer("GET", LiveGameFixture::resultPath,
                          FakeResponse::json(QJsonDocument(QJsonObject{{"standings", standings()}}).toJson()));
        f->http.setAnswer("GET", QStringLiteral("/v1/player/tournaments/t1/feedback"),
                          FakeResponse::json(R"({"average": 8.5, "voteCount": 12, "canVote": true})"));
        rich(QStringLiteral("q1"));
        // The callback only counts, so the page stays open after the done button and the later
        // steps can go on using it.
        open(QSize(1280, 820), QStringLiteral("property int finishedCalls: 0\nfinishedAction: function() { finishedCalls++ }"));
        // The finished document has neither place nor score; the 4 and the 18 expected below stand
        // in the player's row of the result. It is set before the event, so the read that follows
        // finds it.
        f->server = QJsonObject{{"status", "FINISHED"}};
        f->sendEvent(QStringLiteral("game.finished"));
        QVERIFY(f->waitFor([&] { return game()->finished(); }));
        harness->settle(100);
        QVERIFY(item("liveResult"));
        QCOMPARE(textOf("resultPlace"), QStringLiteral("4 место"));
        QCOMPARE(textOf("resultScore"), QStringLiteral("18"));
        QCOMPARE(item("resultPicture")->property("source").toUrl().fileName(),
                 QStringLiteral("participant.png"));
        QVERIFY(item(QStringLiteral("resultStandings")));
        // The author rating panel asks with the player's token.
        QVERIFY(f->waitFor([&] {
            QQuickItem *card = item(QStringLiteral("feedbackCard"));
            return card && card->isVisible();
        }));
        // value(0) gives an empty request when none was made, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(f->http.requestsTo(QStringLiteral("/v1/player/tournaments/t1/feedback")).value(0).header("authorization"),
                 QByteArray("Bearer tok"));
        harness->screenshot(QStringLiteral("live_result"));
        QQuickItem *scroll = item(QStringLiteral("resultScroll"));
        // The greatest contentY is the content height less the visible height, which brings the
        // end of the page into the picture.
        scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
        harness->settle(30);
        harness->screenshot(QStringLiteral("live_result_feedback"));

        QVERIFY(harness->click(item(QStringLiteral("resultDone"))));
        QCOMPARE(harness->root()->property("finishedCalls").toInt(), 1);

        // The standings sheet opens over the page and closes again.
        QVERIFY(harness->click(item(QStringLiteral("resultStandingsAction"))->findChild<QQuickItem *>("r4ActionButton")));
        QObject *sheet = harness->root()->findChild<QObject *>(QStringLiteral("resultSheet"));
        QVERIFY(sheet);
        // A click during the opening animation could miss its target, so the test waits until the
        // sheet is fully open.
        QVERIFY(f->waitFor([&] { return sheet->property("opened").toBool(); }));
        QVERIFY(item(QStringLiteral("resultSheetStandings")));
        QVERIFY(harness->click(item(QStringLiteral("resultSheetClose"))));
        QVERIFY(f->waitFor([&] { return !sheet->property("visible").toBool(); }));

        QVERIFY(harness->click(item(QStringLiteral("liveShare"))));
        QVERIFY(f->waitFor([&] { return !shared.isEmpty(); }));
        // Comparing the whole list also proves that one click shares exactly once.
        QCOMPARE(shared, QStringList{QStringLiteral("Мой результат в Dovevevi: 4 место, 18 очков.")});
        QVERIFY(f->waitFor([&] { return game()->notice() == QStringLiteral("Результат скопирован в буфер обмена"); }));

    }

    void leavingAsksFirstAndSendsNothing()
    {
        rich(QStringLiteral("q1"));
        open(QSize(1280, 820), QStringLiteral("leftAction: function() { leftCalls++ }"));
        // Requests and frames are counted before the first click, so both ways out of the dialog
        // are covered by the comparison at the end.
        const int reads = f->http.requests().size();
        const int frames = int(f->connection()->frames().size());

        QVERIFY(harness->click(item(QStringLiteral("liveBack"))));
        // A QPointer turns null when the dialog is destroyed, which is how the test sees it go
        // after staying. The second click on back therefore needs a new lookup.
        QPointer<QObject> dialog = harness->root()->findChild<QObject *>(QStringLiteral("liveLeaveDialog"));
        QVERIFY(dialog);
        QVERIFY(f->waitFor([&] { return dialog->property("opened").toBool(); }));
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Выйти из экрана игры?"));
        QVERIFY(harness->click(item(QStringLiteral("liveLeaveStay"))));
        QVERIFY(f->waitFor([&] { return !dialog; }));
        QCOMPARE(harness->root()->property("leftCalls").toInt(), 0);

        QVERIFY(harness->click(item(QStringLiteral("liveBack"))));
        dialog = harness->root()->findChild<QObject *>(QStringLiteral("liveLeaveDialog"));
        QVERIFY(dialog);
        QVERIFY(f->waitFor([&] { return dialog->property("opened").toBool(); }));
        QVERIFY(harness->click(item(QStringLiteral("liveLeaveConfirm"))));
        QCOMPARE(harness->root()->property("leftCalls").toInt(), 1);
        // Gives a stray request or frame time to show up before the counts are compared.
        harness->settle(50);
        QCOMPARE(f->http.requests().size(), reads);
        QCOMPARE(f->connection()->frames().size(), frames);
    }

    void leavingWithoutACallbackClosesThePage()
    {
        rich(QStringLiteral("q1"));
        makeHarness();
        const QByteArray qml = R"(import QtQuick
import QtQuick.Controls.Basic
import Velmora
StackView {
    id: stack
    initialItem: Item { objectName: "lobbyStandIn" }
    Component.onCompleted: push(live)
    Component {
        id: live
        LiveGameScreen { tokenProvider: testTokens; api: testApi; launch: testLaunch }
    }
})";
        QVERIFY2(harness->loadText(qml), qPrintable(harness->lastErrors()));
        QVERIFY(f->waitFor([&] { return harness->root()->property("depth").toInt() == 2; }));
        auto *state = harness->findInScene(QStringLiteral("liveGameScreen"))->findChild<LiveGameScreenState *>();
        QVERIFY(state);
        // Called directly, past the dialog. With no callback set the page takes itself off the
        // stack, so the depth falls from 2 to 1; the state belongs to that page and is not touched
        // afterwards.
        state->confirmLeave();
        QVERIFY(f->waitFor([&] { return harness->root()->property("depth").toInt() == 1; }));
    }
};

QTEST_MAIN(TestLiveGameScreen)
#include "tst_live_game_screen.moc"

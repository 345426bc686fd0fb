// The author rating panel against the fake service: what it draws for each feedback document,
// the load and vote requests, the busy wording, a failed vote's snack bar, and the view.
#include "api_client_testing.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "qml_harness.h"

#include "features/auth/application/access_token_provider.h"
#include "features/ratings/data/rating_api.h"
#include "features/ratings/presentation/tournament_feedback_state.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The tournament id in the fixture is "t/1". Its slash has to arrive as %2F, otherwise it would
// split the id into two path segments and no queued answer would match.
const QString kPath = QStringLiteral("/v1/player/tournaments/t%2F1/feedback");
const QString kSnack = QStringLiteral("Не удалось сохранить оценку. Попробуйте ещё раз.");

class StaticToken final : public AccessTokenProvider {
public:
    // Finishes without suspending, so the requests in these tests never wait for a token.
    QCoro::Task<QString> validAccessToken() override { co_return QStringLiteral("tok"); }
};

// The order of the members matters. The config is built from the service, and the state keeps
// working with the token and the config, so they are declared first. Destruction runs in reverse,
// which ends the state before the token it points to.
struct Fixture {
    ManualClock clock;
    FakeService service;
    AppConfig config = ApiClientTesting::configFor(service);
    StaticToken token;
    TournamentFeedbackState state{&token, std::make_shared<RatingApi>(config), QStringLiteral("t/1")};

    // With the manual clock the tests step over the four seconds of the snack bar through
    // advance() instead of waiting for them.
    Fixture() { clock.install(); }

    // Loads the panel with the given document (or answer) and waits for the outcome.
    bool load(const FakeResponse &answer)
    {
        service.enqueue("GET", kPath, answer);
        // wait() counts only signals emitted while it runs, so this relies on the outcome arriving
        // through the event loop and not inside load(). It returns false when nothing changes
        // within 5000 ms.
        QSignalSpy changed(&state, &TournamentFeedbackState::changed);
        state.load();
        return changed.wait(5000);
    }
    bool loadDocument(const QByteArray &document) { return load(FakeResponse::json(document)); }
    // Returns at once when the state is not busy, so it is useful only after submit() or a click
    // that has already set busy. The caller then checks whether the vote succeeded.
    bool waitIdle() { return QmlHarness::waitFor([this] { return !state.busy(); }); }
};

// The panel on a page, as the result page places it.
QQuickItem *loadPanel(QmlHarness &harness, TournamentFeedbackState &state)
{
    // The state is passed in as a property of the root, and the panel reads it through its parent.
    // The object name lets the tests find the panel and wait until it becomes visible.
    return harness.loadText("import QtQuick\nimport Velmora\n"
                            "R4Background {\n"
                            "  property TournamentFeedbackState feedback\n"
                            "  TournamentFeedback { objectName: 'panel'; x: 24; y: 24; width: parent.width - 48;"
                            " feedbackState: parent.feedback }\n"
                            "}\n",
                            {{"feedback", QVariant::fromValue(&state)}});
}

} // namespace

class TestTournamentFeedback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawing_data()
    {
        QTest::addColumn<QByteArray>("document");
        // The panel is shown when there is an average to display or a vote to cast; the rows cover
        // each of these alone, both together and neither.
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("votes");
        QTest::addColumn<QString>("myScore");
        QTest::addColumn<bool>("canVote");
        const QString plainTitle = QStringLiteral("Оценка автора пакета");
        // 8.46 is rounded to one decimal and written with a comma, which gives "8,5".
        QTest::newRow("average, own vote, voting open")
            << QByteArray(R"({"average": 8.46, "voteCount": 57, "myScore": 7, "canVote": true})") << true
            << "Оценка автора пакета · 8,5 из 10" << "Голосов: 57" << "Ваша оценка · 7 из 10" << true;
        // A whole average keeps its decimal, so 9 becomes "9,0". Without "myScore" the line about
        // the player's own vote stays empty.
        QTest::newRow("average, voting closed")
            << QByteArray(R"({"average": 9, "voteCount": 3, "canVote": false})") << true
            << "Оценка автора пакета · 9,0 из 10" << "Голосов: 3" << "" << false;
        // A null score is treated like a missing one. The open vote alone is enough to show the
        // panel, with the plain title.
        QTest::newRow("no average, voting open") << QByteArray(R"({"voteCount": 0, "myScore": null, "canVote": true})")
                                                  << true << plainTitle << "" << "" << true;
        QTest::newRow("no average, voting closed") << QByteArray(R"({"voteCount": 0, "canVote": false})") << false
                                                    << plainTitle << "" << "" << false;
        // The types are taken strictly: the text "8" is no average and the text "true" does not
        // open the vote, so nothing is left to show.
        QTest::newRow("canVote not the boolean true") << QByteArray(R"({"average": "8", "canVote": "true"})") << false
                                                       << plainTitle << "" << "" << false;
        QTest::newRow("empty document") << QByteArray("{}") << false << plainTitle << "" << "" << false;
    }
    void drawing()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        QFETCH(QString, votes);
        QFETCH(QString, myScore);
        QFETCH(bool, canVote);
        Fixture f;
        QVERIFY(f.loadDocument(document));
        QCOMPARE(f.state.shown(), shown);
        QCOMPARE(f.state.title(), title);
        QCOMPARE(f.state.votesText(), votes);
        QCOMPARE(f.state.myScoreText(), myScore);
        QCOMPARE(f.state.canVote(), canVote);
    }

    void loadsOnceWithTheToken()
    {
        Fixture f;
        QVERIFY(!f.state.shown()); // nothing while the load runs
        QVERIFY(f.loadDocument(R"({"average": 8, "voteCount": 1, "canVote": true})"));
        ApiClientTesting::verifyPlayerRequest(f.service, "GET", kPath, QByteArray(), false);
        // A failed check inside the helper only returns from the helper. The test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        f.state.load();
        // Leaves 100 ms for a second request that must not come. The result of the wait is
        // ignored, because the count below decides.
        f.service.waitForRequests(2, 100);
        QCOMPARE(f.service.requests().size(), 1);
    }

    void failedLoadHidesThePanel()
    {
        Fixture f;
        QVERIFY(f.load(FakeResponse::json(500, R"({"code": "INTERNAL"})")));
        QVERIFY(!f.state.shown());
        // A failed load uses up the single load just as a successful one does, so the panel stays
        // hidden for the life of this state.
        f.state.load(); // no retry
        f.service.waitForRequests(2, 100);
        QCOMPARE(f.service.requests().size(), 1);
    }

    void choosingAScore()
    {
        Fixture f;
        QVERIFY(f.loadDocument(R"({"canVote": true})"));
        // Permission to vote is not enough for the button; a score has to be chosen as well.
        QVERIFY(!f.state.buttonEnabled());
        f.state.toggleScore(7);
        QCOMPARE(f.state.selectedScore(), 7);
        QVERIFY(f.state.buttonEnabled());
        // Toggling the chosen score again clears it, and 0 stands for no choice. Toggling a
        // different score replaces the old one, as 3 and then 9 do below.
        f.state.toggleScore(7);
        QCOMPARE(f.state.selectedScore(), 0);
        QVERIFY(!f.state.buttonEnabled());
        f.state.toggleScore(3);
        f.state.toggleScore(9);
        QCOMPARE(f.state.selectedScore(), 9);
        // A value out of range is ignored and does not clear the earlier choice.
        f.state.toggleScore(11); // not a chip
        QCOMPARE(f.state.selectedScore(), 9);
    }

    void votes()
    {
        Fixture f;
        QVERIFY(f.loadDocument(R"({"average": 8.46, "voteCount": 57, "canVote": true})"));
        // Drops the GET of the load, so that the wait for one request further down means the vote.
        f.service.clearRequests();
        f.state.submit(); // nothing chosen: nothing sent
        f.state.toggleScore(9);
        // The held answer keeps the state busy long enough to check the wording and the disabled
        // controls.
        f.service.enqueue("POST", kPath, FakeResponse::held());
        f.state.submit();
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(f.state.busy());
        QCOMPARE(f.state.buttonText(), QStringLiteral("Сохраняем…"));
        QVERIFY(!f.state.buttonEnabled());
        QVERIFY(!f.state.chipsEnabled());
        f.state.toggleScore(4); // chips are disabled while sending
        QCOMPARE(f.state.selectedScore(), 9);
        f.state.submit(); // and a second vote does not leave
        ApiClientTesting::verifyPlayerRequest(f.service, "POST", kPath, R"({"score":9})", true);
        if (QTest::currentTestFailed())
            return;

        // The answer to the vote replaces the document. The title reads 8,5 before and after (8.46
        // and 8.5), so it is the count going from 57 to 58 and the new own score that prove the
        // change.
        QVERIFY(f.service.release(FakeResponse::json(R"({"average": 8.5, "voteCount": 58, "myScore": 9, "canVote": false})")));
        QVERIFY(f.waitIdle());
        QCOMPARE(f.state.buttonText(), QStringLiteral("Отправить оценку"));
        QCOMPARE(f.state.title(), QStringLiteral("Оценка автора пакета · 8,5 из 10"));
        QCOMPARE(f.state.votesText(), QStringLiteral("Голосов: 58"));
        QCOMPARE(f.state.myScoreText(), QStringLiteral("Ваша оценка · 9 из 10"));
        QVERIFY(!f.state.canVote());
        // A successful vote leaves the choice in place; it is canVote() that closes the panel to
        // another one.
        QCOMPARE(f.state.selectedScore(), 9);
        QCOMPARE(f.state.snackText(), QString());
    }

    void failedVoteShowsTheSnackBarForFourSeconds()
    {
        Fixture f;
        QVERIFY(f.loadDocument(R"({"average": 7, "voteCount": 2, "canVote": true})"));
        f.state.toggleScore(5);
        // The service's error code does not reach the player: the snack bar has one fixed text for
        // a failed vote.
        f.service.enqueue("POST", kPath, FakeResponse::json(422, R"({"code": "SCORE_OUT_OF_RANGE"})"));
        f.state.submit();
        QVERIFY(f.waitIdle());
        QCOMPARE(f.state.snackText(), kSnack);
        // The document and the choice stay: the player can send again.
        QCOMPARE(f.state.title(), QStringLiteral("Оценка автора пакета · 7,0 из 10"));
        QCOMPARE(f.state.selectedScore(), 5);
        QVERIFY(f.state.buttonEnabled());
        // Checks both sides of the limit: at 3999 ms the text is still there, and at 4000 ms it is
        // gone.
        f.clock.advance(3999);
        QCOMPARE(f.state.snackText(), kSnack);
        f.clock.advance(1);
        QCOMPARE(f.state.snackText(), QString());

        // A vote that fails by the network is told the same way.
        f.service.enqueue("POST", kPath, FakeResponse::dropped());
        f.state.submit();
        QVERIFY(f.waitIdle());
        QCOMPARE(f.state.snackText(), kSnack);
    }

    void averageText_data()
    {
        QTest::addColumn<double>("average");
        QTest::addColumn<QString>("text");
        QTest::newRow("8.46") << 8.46 << "8,5";
        QTest::newRow("10") << 10.0 << "10,0";
        QTest::newRow("0.04") << 0.04 << "0,0";
        // 7.25 has an exact binary form, so it is a true tie. It rounds up to 7,3, where rounding
        // half to even would give 7,2.
        QTest::newRow("7.25") << 7.25 << "7,3";
    }
    void averageText()
    {
        QFETCH(double, average);
        QFETCH(QString, text);
        QCOMPARE(TournamentFeedbackState::averageText(average), text);
    }

    // The panel as the result page shows it: a person picks a chip and sends.
    void panelView()
    {
        Fixture f;
        // Queued before the panel is created, because the test never calls load() itself: the
        // panel starts the load.
        f.service.enqueue("GET", kPath, FakeResponse::json(R"({"average": 8.46, "voteCount": 57, "myScore": 6, "canVote": true})"));
        QmlHarness harness(QSize(640, 420));
        QQuickItem *root = loadPanel(harness, f.state);
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QQuickItem *panel = harness.find(QStringLiteral("panel"));
        QVERIFY(QmlHarness::waitFor([&] { return panel->isVisible(); }));
        harness.settle();
        QCOMPARE(harness.find(QStringLiteral("feedbackTitle"))->property("text").toString(),
                 QStringLiteral("Оценка автора пакета · 8,5 из 10"));
        // The earlier vote of 6 is not taken over as a choice, so the button stays disabled until
        // a chip is clicked.
        QVERIFY(!harness.find(QStringLiteral("feedbackSend"))->isEnabled());
        harness.screenshot(QStringLiteral("feedback-open"));

        QQuickItem *chip = harness.findInScene(QStringLiteral("feedbackChip_8"));
        QVERIFY(harness.click(chip));
        QVERIFY(chip->property("checked").toBool());
        f.service.enqueue("POST", kPath, FakeResponse::held());
        QVERIFY(harness.click(harness.find(QStringLiteral("feedbackSend"))));
        // Two requests: the GET that the panel sent when it was created, and the vote.
        QVERIFY(f.service.waitForRequests(2));
        harness.settle();
        QCOMPARE(harness.find(QStringLiteral("feedbackSend"))->property("text").toString(), QStringLiteral("Сохраняем…"));
        QVERIFY(!chip->isEnabled());
        harness.screenshot(QStringLiteral("feedback-sending"));

        // With canVote false the chips and the button have to disappear, while the panel itself
        // stays to show the average and the new score.
        QVERIFY(f.service.release(FakeResponse::json(R"({"average": 8.4, "voteCount": 58, "myScore": 8, "canVote": false})")));
        QVERIFY(f.waitIdle());
        harness.settle();
        QVERIFY(!harness.find(QStringLiteral("feedbackSend"))->isVisible());
        QVERIFY(!harness.find(QStringLiteral("feedbackChips"))->isVisible());
        QCOMPARE(harness.find(QStringLiteral("feedbackMyScore"))->property("text").toString(),
                 QStringLiteral("Ваша оценка · 8 из 10"));
        harness.screenshot(QStringLiteral("feedback-voted"));
    }

    void panelShowsTheSnackBar()
    {
        Fixture f;
        f.service.enqueue("GET", kPath, FakeResponse::json(R"({"canVote": true})"));
        QmlHarness harness(QSize(640, 420));
        QQuickItem *root = loadPanel(harness, f.state);
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return harness.find(QStringLiteral("panel"))->isVisible(); }));
        // Uses the highest chip, 10, which has to be accepted as a valid score.
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("feedbackChip_10"))));
        f.service.enqueue("POST", kPath, FakeResponse::json(500, "{}"));
        QVERIFY(harness.click(harness.find(QStringLiteral("feedbackSend"))));
        QVERIFY(f.waitIdle());
        // findChild walks the QObject tree, so it finds the snack bar even if that is not a visual
        // item. For the same reason visibility and text are read as properties.
        QObject *snack = root->findChild<QObject *>(QStringLiteral("feedbackSnack"));
        QVERIFY(snack);
        QVERIFY(QmlHarness::waitFor([&] { return snack->property("visible").toBool(); }));
        QCOMPARE(snack->property("text").toString(), kSnack);
        harness.settle(250);
        harness.screenshot(QStringLiteral("feedback-failed"));
        f.clock.advance(4000);
        // The state drops the text when the clock reaches four seconds, but the view may need some
        // turns of the event loop to hide, so the test waits for it.
        QVERIFY(QmlHarness::waitFor([&] { return !snack->property("visible").toBool(); }));
    }
};

QTEST_MAIN(TestTournamentFeedback)
#include "tst_tournament_feedback.moc"

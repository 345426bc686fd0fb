/*
 * Checks the page of one tournament, from the rules that pick its main button to the requests and
 * page changes that a click sets off. Table tests call the static functions of
 * TournamentDetailState directly; the others open the page through TournamentPageFixture, with a
 * fake service, a hand-driven clock and the shared Navigator. Answers are set up before the page
 * opens, because opening it sends its requests at once. Tests then wait for a visible effect and
 * compare request counts, the snack bar text and the page depth. Those that open several pages in
 * turn wait for the old one to be destroyed first.
 */
#include "tournament_page_fixture.h"

#include "features/tournaments/data/tournament_failure.h"
#include "presentation_v4/features/tournaments/tournament_detail_state.h"

#include <QGuiApplication>

// Lets the enum be stored in a QVariant, which is how the columns of a test table hold their
// values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TournamentMainAction)

namespace {

// The smallest detail answer the tests need: open for registration, with the given reasons against
// taking part. Its id matches the "t1" of the requests and of the active game, so a running game
// can be recognised as this tournament's own.
QJsonObject tournament(const QJsonArray &reasons, bool eligible = false)
{
    return {{"id", "t1"},
            {"title", "Кубок эрудитов"},
            {"status", "REGISTRATION_OPEN"},
            {"eligibility", QJsonObject{{"eligible", eligible}, {"reasonCodes", reasons}}}};
}

// Emits the signal by hand in place of the platform. The state that qGuiApp itself reports does
// not change, so listeners hear of the change through the signal alone.
void reportState(Qt::ApplicationState state) { Q_EMIT qGuiApp->applicationStateChanged(state); }

} // namespace

class TestTournamentDetail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the order of the rules as well as their outcomes: several give two conditions
    // at once and expect the stronger one to win. The last three columns say whether a
    // subscription, a promo code and an explanation are offered next to the main action.
    void mainActionFollowsTheFirstRuleThatApplies_data()
    {
        QTest::addColumn<QJsonObject>("merged");
        QTest::addColumn<TournamentMainAction>("action");
        QTest::addColumn<bool>("subscription");
        QTest::addColumn<bool>("promo");
        QTest::addColumn<bool>("explanation");

        const QJsonObject here{{"active", true}, {"tournamentId", "t1"}, {"sessionId", "s1"}};
        // Finished and with its own game still active: the results must win over the return to the
        // game.
        QJsonObject finished = tournament({});
        finished.insert("status", "FINISHED");
        finished.insert("activeGame", here);
        QTest::newRow("finished, even while its game runs") << finished << TournamentMainAction::Results << false << false << true;

        QJsonObject running = tournament({"ALREADY_REGISTERED"});
        running.insert("activeGame", here);
        QTest::newRow("its game runs") << running << TournamentMainAction::ReturnToGame << false << false << false;
        // The active game belongs to t2, so it must not turn this page's button into a return to
        // the game; the player can simply enrol.
        QJsonObject elsewhere = tournament({}, true);
        elsewhere.insert("activeGame", QJsonObject{{"active", true}, {"tournamentId", "t2"}, {"sessionId", "s2"}});
        QTest::newRow("another tournament's game") << elsewhere << TournamentMainAction::Enrol << false << false << false;

        // Being registered is not enough when a subscription is missing as well. No explanation is
        // expected here, unlike in the rows where the player can do something about the reason.
        QTest::newRow("registered without subscription")
            << tournament({"ALREADY_REGISTERED", "SUBSCRIPTION_REQUIRED"}) << TournamentMainAction::Unavailable << false << false << false;
        // Both reasons are present and the profile comes first; the identity step has its own row,
        // where it is the sole reason.
        QTest::newRow("profile incomplete") << tournament({"PROFILE_INCOMPLETE", "TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"})
                                            << TournamentMainAction::CompleteProfile << false << false << true;
        QTest::newRow("identity") << tournament({"TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"})
                                  << TournamentMainAction::ConfirmIdentity << false << false << true;

        // With a promo code as the sole obstacle and checkout available, the page offers both ways
        // in, the subscription and the code.
        QJsonObject promoWithCheckout = tournament({"PROMO_REQUIRED"});
        promoWithCheckout.insert("liveCheckoutAvailable", true);
        QTest::newRow("promo only, checkout offered") << promoWithCheckout << TournamentMainAction::PromoOnly << true << true << false;
        // Copied with liveCheckoutAvailable still true, so the access mode alone must be what
        // removes the subscription offer.
        QJsonObject promoOnlyAccess = promoWithCheckout;
        promoOnlyAccess.insert("registrationAccess", "PROMO_ONLY");
        QTest::newRow("a promo-only tournament never offers checkout")
            << promoOnlyAccess << TournamentMainAction::PromoOnly << false << true << false;
        QTest::newRow("promo only, no checkout (absent promoAvailable counts as available)")
            << tournament({"PROMO_REQUIRED"}) << TournamentMainAction::PromoOnly << false << true << false;
        // An explicit false, in contrast to the row above, where the field is absent and counts as
        // true. With neither way in left, the explanation takes their place.
        QJsonObject nothingOffered = tournament({"PROMO_REQUIRED"});
        nothingOffered.insert("promoAvailable", false);
        QTest::newRow("promo only, nothing to offer") << nothingOffered << TournamentMainAction::PromoOnly << false << false << true;
        // A code would not free a place, so this is no longer a promo-only case. It falls back to
        // the enrol action with an explanation, which the page shows as a disabled button.
        QTest::newRow("promo and full is not promo only")
            << tournament({"PROMO_REQUIRED", "CAPACITY_REACHED"}) << TournamentMainAction::Enrol << false << false << true;
        // A registered player gets the same action as one who may enrol, and the page tells them
        // apart by the label and by what the click does.
        QTest::newRow("registered") << tournament({"ALREADY_REGISTERED"}) << TournamentMainAction::Enrol << false << false << false;
    }

    void mainActionFollowsTheFirstRuleThatApplies()
    {
        QFETCH(QJsonObject, merged);
        // The id of the page goes in separately, because the active game in the merged data may
        // belong to another tournament.
        const TournamentDetailState::View view = TournamentDetailState::describe(merged, QStringLiteral("t1"));
        QFETCH(TournamentMainAction, action);
        QFETCH(bool, subscription);
        QFETCH(bool, promo);
        QFETCH(bool, explanation);
        QCOMPARE(view.action, action);
        QCOMPARE(view.offersSubscription, subscription);
        QCOMPARE(view.offersPromo, promo);
        QCOMPARE(view.explanationVisible, explanation);
    }

    // Each reason the server gives reaches the page as its sentence under a disabled "Участвовать".
    void eachReasonShowsItsSentence()
    {
        // Where two reasons are given, one sentence is chosen: the author rule comes before the
        // full tournament, and the full tournament before the promo code. An empty list gives the
        // general sentence.
        const QList<std::pair<QJsonArray, QString>> cases{
            {{"AUTHOR_PARTICIPATION_FORBIDDEN", "CAPACITY_REACHED"}, "Вы автор этого турнира. Участие может разрешить администратор."},
            {{"UPGRADE_REQUIRED"}, "Для этого турнира обновите Вельмору до последней версии"},
            {{"REGISTRATION_CLOSED"}, "Регистрация закрыта"},
            {{"CAPACITY_REACHED"}, "Все места заняты"},
            {{"CAPACITY_REACHED", "PROMO_REQUIRED"}, "Все места заняты"},
            {{"AGE_RESTRICTED"}, "Турнир недоступен для вашей возрастной группы"},
            {{}, "Участие сейчас недоступно"},
        };
        // One fixture serves all the cases, so every round has to set its own answer before
        // opening the page and remove the page afterwards.
        TournamentPageFixture f;
        for (const auto &[reasons, sentence] : cases) {
            f.serveDetail(tournament(reasons));
            QVERIFY(f.open(Navigator::Page::TournamentDetail));
            QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailExplanation"); }));
            QCOMPARE(f.text("detailExplanation"), sentence);
            QCOMPARE(f.item("detailMain")->property("label").toString(), QStringLiteral("Участвовать"));
            QVERIFY(!f.item("detailMain")->property("active").toBool());
            // The pointer clears itself when the page is destroyed. Waiting for that keeps the
            // next round from finding the items of the old page and reading its sentence.
            const QPointer<QQuickItem> page = f.top();
            Navigator::instance()->pop();
            QTRY_VERIFY(!page);
        }
        // Promo only with nothing to offer: the subscription sentence alone.
        QJsonObject promo = tournament({"PROMO_REQUIRED"});
        promo.insert("promoAvailable", false);
        f.serveDetail(promo);
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailExplanation"); }));
        QCOMPARE(f.text("detailExplanation"), QStringLiteral("Для участия нужен активный абонемент"));
        // Neither the disabled main button nor the two offers may stay next to the sentence.
        QVERIFY(!f.shows("detailMain") && !f.shows("detailPromo") && !f.shows("detailSubscription"));
    }

    void refusedEnrolmentSentence_data()
    {
        QTest::addColumn<bool>("withPromo");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("sentence");
        const QString promo = QStringLiteral("Промокод недействителен, истёк или больше не доступен.");
        const QString plain = QStringLiteral("Не удалось записаться. Проверьте условия участия.");
        // The server's code alone does not decide. Without a promo code in the request there is
        // nothing to call invalid, so the general sentence is used.
        QTest::newRow("no code") << false << "PROMO_REQUIRED" << QStringList{} << plain;
        QTest::newRow("code refused by code") << true << "PROMO_REQUIRED" << QStringList{} << promo;
        // The reason list counts as much as the failure code: FORBIDDEN with PROMO_REQUIRED among
        // the reasons still blames the promo code.
        QTest::newRow("code refused by reason only") << true << "FORBIDDEN" << QStringList{"PROMO_REQUIRED"} << promo;
        // A code was sent, but the refusal is about the places, so the promo code must not be
        // blamed.
        QTest::newRow("code, other refusal") << true << "CAPACITY_REACHED" << QStringList{"CAPACITY_REACHED"} << plain;
    }

    void refusedEnrolmentSentence()
    {
        QFETCH(bool, withPromo);
        QFETCH(QString, code);
        QFETCH(QStringList, reasons);
        QFETCH(QString, sentence);
        const TournamentFailure failure(403, code, std::nullopt, reasons);
        QCOMPARE(TournamentDetailState::enrolmentFailureText(withPromo, failure), sentence);
    }

    void loadsWithFourRequestsAndRetriesAfterAFailure()
    {
        TournamentPageFixture f;
        // Holds back the detail answer alone. The other three requests must go out without waiting
        // for it, which the counts below confirm.
        f.service.enqueue("GET", f.detailPath, FakeResponse::held());
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1 && f.count(f.activePath) == 1; }));
        QCOMPARE(f.count(f.materialsPath), 1);
        QCOMPARE(f.count(f.spectatorPath), 1);
        QCOMPARE(f.service.requestsTo(f.materialsPath).first().query, QStringLiteral("tournamentId=t1"));
        QCOMPARE(f.text("stateTitle"), QStringLiteral("Загружаем турнир"));

        f.service.release(FakeResponse::json(503, R"({"code":"UNAVAILABLE"})"));
        QVERIFY(QmlHarness::waitFor([&] { return f.text("stateTitle") == QStringLiteral("Не удалось открыть турнир"); }));
        // The click retries the load. The one queued answer has been used up, so this time the
        // fixture's normal answer is served and the page appears.
        QVERIFY(f.harness->click(f.item("r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailMain"); }));
        QCOMPARE(f.text("detailTitle"), QStringLiteral("Кубок эрудитов"));
        QCOMPARE(f.item("detailMain")->property("label").toString(), QStringLiteral("Участвовать"));
    }

    void promoCodeRefusedThenAccepted()
    {
        TournamentPageFixture f;
        f.serveDetail(tournament({"PROMO_REQUIRED"}));
        // Queued answers are used in order: the first enrolment is refused and the second stays
        // open until it is released. The blank code must not use one up, or the steps after it
        // would be out of line.
        f.service.enqueue("POST", f.enrollPath, FakeResponse::json(403, R"({"code":"PROMO_REQUIRED"})"));
        f.service.enqueue("POST", f.enrollPath, FakeResponse::held());
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailPromo"); }));
        QVERIFY(!f.shows("detailMain"));
        QVERIFY(!f.shows("detailSubscription"));

        // A code of blanks sends nothing.
        const auto enterCode = [&](const QString &code) {
            QVERIFY(f.harness->click(f.item("detailPromo")->findChild<QQuickItem *>("r4ActionButton")));
            // The field must have the focus before anything is typed, so its visibility alone is
            // not enough.
            QVERIFY(QmlHarness::waitFor([&] { return f.shows("promoField") && f.item("promoField")->hasActiveFocus(); }));
            QVERIFY(f.harness->type(f.item("promoField"), code));
            QVERIFY(f.harness->click(f.item("promoSubmit")));
            // Waits until the sheet has closed, because the next click is meant for the page
            // beneath it.
            QVERIFY(QmlHarness::waitFor([&] { return !f.popupOpen("promoSheet"); }));
        };
        enterCode(QStringLiteral("   "));
        f.settle();
        QCOMPARE(f.count(f.enrollPath), 0);

        // Remembered as a baseline, so that the check after the refusal sees exactly one more load
        // however many came before.
        const int loads = f.count(f.detailPath);
        enterCode(QStringLiteral("  WRONG1 "));
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(QmlHarness::waitFor([&] { return !f.snack().isEmpty(); }));
        // The blanks around the code are trimmed: "  WRONG1 " is sent as "WRONG1".
        QCOMPARE(f.service.requestsTo(f.enrollPath).first().json(), QJsonObject({{"promoCode", "WRONG1"}}));
        QCOMPARE(f.snack(),
                 QStringLiteral("Промокод недействителен, истёк или больше не доступен."));
        // The refusal brings the server's new eligibility.
        QVERIFY(QmlHarness::waitFor([&] { return f.count(f.detailPath) == loads + 1; }));
        QCOMPARE(f.topName(), QStringLiteral("tournamentDetail"));

        enterCode(QStringLiteral("RIDDLE"));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        auto *state = f.top()->findChild<TournamentDetailState *>();
        // While the request is open the state is busy and the promo button is inactive, so a
        // second tap cannot send the code again.
        QVERIFY(state->busy());
        QVERIFY(!f.item("detailPromo")->property("active").toBool());
        f.service.release(FakeResponse::json(R"({"registrationStatus":"REGISTERED"})"));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("tournamentLobby"); }));
        // The lobby has taken the place of the detail page. Had it been put on top, the depth
        // would be 3, as it is for the spectator page.
        QCOMPARE(f.depth(), 2);
        QCOMPARE(f.service.requestsTo(f.enrollPath).last().json(), QJsonObject({{"promoCode", "RIDDLE"}}));
        QVERIFY(f.service.requestsTo(f.enrollPath).last().hasHeader("x-request-id"));
    }

    void registeredPlayerEntersTheLobbyWithoutARequest()
    {
        TournamentPageFixture f;
        f.serveDetail(tournament({"ALREADY_REGISTERED"}));
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailMain"); }));
        QCOMPARE(f.item("detailMain")->property("label").toString(), QStringLiteral("Зайти на турнир"));
        QVERIFY(f.harness->click(f.item("detailMain")->findChild<QQuickItem *>("r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("tournamentLobby"); }));
        // The player is already registered, so the click goes straight to the lobby and must not
        // send an enrolment.
        QCOMPARE(f.count(f.enrollPath), 0);
        QCOMPARE(f.depth(), 2);
    }

    void returnsToItsGameInPlaceOfThePage()
    {
        TournamentPageFixture f;
        // Carries more than the rule needs, the streams and the module, because the game page has
        // to receive the object complete.
        const QJsonObject active{{"active", true}, {"tournamentId", "t1"}, {"sessionId", "s1"},
                                 {"streams", QJsonArray{"game:s1"}}, {"moduleId", "quick-choice"}};
        f.serveDetail(tournament({"ALREADY_REGISTERED"}));
        f.serveActive(active);
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailMain"); }));
        QCOMPARE(f.item("detailMain")->property("label").toString(), QStringLiteral("Вернуться в игру"));
        QVERIFY(f.harness->click(f.item("detailMain")->findChild<QQuickItem *>("r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("liveGameScreen"); }));
        QCOMPARE(f.depth(), 2);
        // The whole answer is compared, so a field dropped on the way to the game page would be
        // noticed.
        QCOMPARE(QJsonObject::fromVariantMap(f.top()->property("launch").toMap()), active);
        QVERIFY(f.top()->property("api").value<QObject *>());
        QCOMPARE(f.top()->property("tokenProvider").value<QObject *>(), &f.controller);
    }

    void opensTheSpectatorPageWhenWatchingIsGranted()
    {
        TournamentPageFixture f;
        f.service.setAnswer("GET", f.spectatorPath, FakeResponse::json(R"({"enabled":true})"));
        // Held open, so that the request for watch access can be counted while it is still waiting
        // and no answer changes the new page.
        f.service.setAnswer("POST", QStringLiteral("/v1/player/tournaments/t1/watch"), FakeResponse::held());
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailSpectator"); }));
        QVERIFY(f.harness->click(f.item("detailSpectator")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("spectatorScreen"); }));
        // The spectator page lies on top of the detail page, which stays underneath, unlike the
        // lobby and the game, which replace it.
        QCOMPARE(f.depth(), 3);
        QCOMPARE(f.top()->property("controller").value<QObject *>(), &f.controller);
        QCOMPARE(f.top()->property("tournamentApi").value<QObject *>(), &f.api);
        QCOMPARE(f.top()->property("tournamentId").toString(), QStringLiteral("t1"));
        // The page asks for watch access at once.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
    }

    void pollsEveryFourSecondsOnlyWhileResumedAndShown()
    {
        TournamentPageFixture f;
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailMain"); }));
        auto *state = f.top()->findChild<TournamentDetailState *>();
        // Waits for the request to be counted and also for the refresh to end, so the next step of
        // the clock does not fall into a poll that is still running.
        const auto pollsDone = [&](int loads) {
            return QmlHarness::waitFor([&] { return f.count(f.detailPath) == loads && !state->refreshing(); });
        };
        QCOMPARE(f.count(f.detailPath), 1);

        // One millisecond short of the interval nothing may be sent; the single step after it
        // completes 4000 and must start the poll.
        f.clock.advance(3999);
        f.settle();
        QCOMPARE(f.count(f.detailPath), 1);
        f.clock.advance(1);
        QVERIFY(pollsDone(2));
        // A poll asks for the active game as well as for the detail, so a game that has just
        // started can change the main button.
        QCOMPARE(f.count(f.activePath), 2);

        // In the background nothing is asked; back in the foreground at once.
        reportState(Qt::ApplicationInactive);
        // Two full intervals pass in the background. No request may be sent, and the return below
        // must cause one load and not make up for both.
        f.clock.advance(8000);
        f.settle();
        QCOMPARE(f.count(f.detailPath), 2);
        // The clock is not moved here, so the third load can only come from the return to the
        // foreground.
        reportState(Qt::ApplicationActive);
        QVERIFY(pollsDone(3));

        // A poll that fails leaves the tournament on the page.
        f.service.enqueue("GET", f.detailPath, FakeResponse::json(500, "{}"));
        f.clock.advance(4000);
        QVERIFY(pollsDone(4));
        QVERIFY(f.shows("detailMain"));

        // Once the page is gone, neither three intervals of the clock nor another round of
        // background and foreground may send anything. The count stays at 4: the opening, one
        // poll, the return and the failed poll.
        const QPointer<QQuickItem> page = f.top();
        Navigator::instance()->pop();
        QTRY_VERIFY(!page);
        f.clock.advance(12000);
        reportState(Qt::ApplicationInactive);
        reportState(Qt::ApplicationActive);
        f.settle();
        QCOMPARE(f.count(f.detailPath), 4);
    }

    void noPollWhileAnEnrolmentRuns()
    {
        TournamentPageFixture f;
        // The held answer keeps the enrolment running for as long as the test needs it.
        f.service.enqueue("POST", f.enrollPath, FakeResponse::held());
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailMain"); }));
        QVERIFY(f.harness->click(f.item("detailMain")->findChild<QQuickItem *>("r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        QVERIFY(!f.item("detailMain")->property("active").toBool());
        // Long enough for two polls, yet the count must stay at the single load from opening the
        // page.
        f.clock.advance(8000);
        f.settle();
        QCOMPARE(f.count(f.detailPath), 1);
        // A refusal without a code: the general sentence, and the button comes back.
        f.service.release(FakeResponse::json(409, R"({"code":"CAPACITY_REACHED"})"));
        // The clock stands still, so this second load comes from the refusal itself, which makes
        // the page fetch the tournament anew.
        QVERIFY(QmlHarness::waitFor([&] { return f.count(f.detailPath) == 2; }));
        QCOMPARE(f.snack(),
                 QStringLiteral("Не удалось записаться. Проверьте условия участия."));
        QVERIFY(QmlHarness::waitFor([&] { return f.item("detailMain")->property("active").toBool(); }));
    }

    void opensTheResultOrSaysItIsNotReady_data()
    {
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<QString>("revision"); // empty: the snack bar instead
        // The entry for t0 comes first, so taking the first entry instead of the matching one
        // would open the wrong result. The revision is a number in the JSON and has to reach the
        // result page as the text "7".
        QTest::newRow("in the history") << QByteArray(R"([{"tournamentId":"t0","resultRevisionId":"r0"},{"tournamentId":"t1","resultRevisionId":7}])")
                                        << "7";
        QTest::newRow("not yet") << QByteArray(R"([{"tournamentId":"t0","resultRevisionId":"r0"}])") << "";
    }

    void opensTheResultOrSaysItIsNotReady()
    {
        QFETCH(QByteArray, history);
        QFETCH(QString, revision);
        TournamentPageFixture f;
        QJsonObject finished = tournament({});
        finished.insert("status", "FINISHED");
        f.serveDetail(finished);
        // The history is set before the page opens but matters only after the click, when the page
        // looks in it for this tournament.
        f.service.setAnswer("GET", QStringLiteral("/v1/player/history"), FakeResponse::json(history));
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailMain"); }));
        QCOMPARE(f.item("detailMain")->property("label").toString(), QStringLiteral("Посмотреть результаты"));
        QVERIFY(f.harness->click(f.item("detailMain")->findChild<QQuickItem *>("r4ActionButton")));
        // The empty revision stands for a result that does not exist yet: the message appears and
        // the detail page stays on top.
        if (revision.isEmpty()) {
            QVERIFY(QmlHarness::waitFor([&] { return !f.snack().isEmpty(); }));
            QCOMPARE(f.snack(), QStringLiteral("Результат турнира ещё формируется"));
            QCOMPARE(f.topName(), QStringLiteral("tournamentDetail"));
        } else {
            QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("historyDetailPage"); }));
            QCOMPARE(f.top()->property("resultRevisionId").toString(), revision);
            QVERIFY(f.top()->property("ratingClient").value<QObject *>());
        }
    }

    void profileThatCannotBeLoadedIsReported()
    {
        TournamentPageFixture f;
        f.serveDetail(tournament({"PROFILE_INCOMPLETE"}));
        f.service.setAnswer("GET", QStringLiteral("/v1/player/profile"), FakeResponse::json(500, "{}"));
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailMain"); }));
        QVERIFY(f.harness->click(f.item("detailMain")->findChild<QQuickItem *>("r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return !f.snack().isEmpty(); }));
        QCOMPARE(f.snack(), QStringLiteral("Не удалось открыть профиль. Попробуйте ещё раз."));

        // With the profile, the editor opens; when it closes the page reloads.
        f.service.setAnswer("GET", QStringLiteral("/v1/player/profile"),
                            FakeResponse::json(R"({"publicProfile":{"displayName":"Ира"},"privateAccount":{"city":"Омск"}})"));
        // The same button works again after the failure, so a failed profile request must not
        // leave the page busy.
        QVERIFY(f.harness->click(f.item("detailMain")->findChild<QQuickItem *>("r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return f.topName() == QStringLiteral("editProfilePage"); }));
        // The city comes from the private part of the profile answer, which shows that the editor
        // was opened with the data just loaded.
        QCOMPARE(f.top()->property("editState").value<QObject *>()->property("city").toString(), QStringLiteral("Омск"));
        // The clock is not moved from here on, so the additional load must come from closing the
        // editor and not from a poll.
        const int loads = f.count(f.detailPath);
        Navigator::instance()->pop();
        QVERIFY(QmlHarness::waitFor([&] { return f.count(f.detailPath) == loads + 1; }));
    }

    void identityPageThenAReload()
    {
        TournamentPageFixture f;
        f.serveDetail(tournament({"TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"}));
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailMain"); }));
        QCOMPARE(f.item("detailMain")->property("label").toString(), QStringLiteral("Проверить данные для турниров"));
        QVERIFY(f.harness->click(f.item("detailMain")->findChild<QQuickItem *>("r4ActionButton")));
        // The new page is recognised by the controller handed to it. The check of f.top() comes
        // first because there may be no page to ask at that moment.
        QVERIFY(QmlHarness::waitFor([&] { return f.top() && f.top()->property("controller").value<QObject *>() == &f.controller; }));
        const int loads = f.count(f.detailPath);
        Navigator::instance()->pop();
        QVERIFY(QmlHarness::waitFor([&] { return f.count(f.detailPath) == loads + 1; }));
    }

    // The page in its main states and the promo sheet, written when VELMORA_SCREENSHOTS is set.
    void screenshots()
    {
        // Without the variable the test is reported as skipped, so ordinary runs spend no time on
        // pictures.
        if (qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS"))
            QSKIP("VELMORA_SCREENSHOTS is not set");
        TournamentPageFixture f;
        QJsonObject open = tournament({}, true);
        const QJsonObject facts{{"authorName", "Анна Соколова"},
                                {"description", "Вопросы по истории, географии и науке."},
                                {"registrationOpensAt", "2026-01-02T09:00:00Z"},
                                {"registrationClosesAt", "2026-01-09T09:00:00Z"},
                                {"startAt", "2026-01-10T15:30:00Z"},
                                {"questionCount", 30},
                                {"registeredCount", 148},
                                {"capacity", 500},
                                {"expectedDurationMinutes", 25},
                                {"gameModeLabel", "individual"},
                                {"trophyKey", "trophy-03"}};
        // The facts are merged in before the other variants are copied from this object, so all
        // four pages show the same details and differ in their state.
        for (auto it = facts.begin(); it != facts.end(); ++it)
            open.insert(it.key(), it.value());
        QJsonObject promo = open;
        promo.insert("eligibility", QJsonObject{{"eligible", false}, {"reasonCodes", QJsonArray{"PROMO_REQUIRED"}}});
        promo.insert("registrationAccess", "PROMO_ONLY");
        QJsonObject full = open;
        // A full tournament with a promo reason gives the disabled button with an explanation, not
        // the promo offer.
        full.insert("eligibility", QJsonObject{{"eligible", false}, {"reasonCodes", QJsonArray{"PROMO_REQUIRED", "CAPACITY_REACHED"}}});
        QJsonObject finished = open;
        finished.insert("status", "FINISHED");
        const QList<std::pair<QString, QJsonObject>> states{
            {"open", open}, {"promo_only", promo}, {"not_eligible", full}, {"finished", finished}};
        for (const auto &[name, detail] : states) {
            f.serveDetail(detail);
            // Set anew in each round, because the answer from the round before would otherwise
            // stay in force. Watching is switched on for the finished tournament alone.
            f.service.setAnswer("GET", f.spectatorPath, FakeResponse::json(name == u"finished" ? R"({"enabled":true})" : R"({"enabled":false})"));
            QVERIFY(f.open(Navigator::Page::TournamentDetail));
            QVERIFY(QmlHarness::waitFor([&] { return f.shows("detailBody"); }));
            f.settle(200);
            f.harness->screenshot(QStringLiteral("tournament_detail_") + name);
            if (name == u"promo_only") {
                QVERIFY(f.harness->click(f.item("detailPromo")->findChild<QQuickItem *>("r4ActionButton")));
                QVERIFY(QmlHarness::waitFor([&] { return f.shows("promoField"); }));
                QVERIFY(f.harness->type(f.item("promoField"), QStringLiteral("ZAGADKA")));
                f.settle(300);
                f.harness->screenshot(QStringLiteral("tournament_detail_promo_sheet"));
                // The sheet is hidden by hand, since no code is submitted here to close it, and it
                // must not be left open over the next page.
                f.popup(QStringLiteral("promoSheet"))->setProperty("visible", false);
            }
            const QPointer<QQuickItem> page = f.top();
            Navigator::instance()->pop();
            QTRY_VERIFY(!page);
        }
        // Comes last, as the held answer is never released and this page stays in its loading
        // state until the fixture goes.
        f.service.enqueue("GET", f.detailPath, FakeResponse::held());
        QVERIFY(f.open(Navigator::Page::TournamentDetail));
        f.settle(200);
        f.harness->screenshot(QStringLiteral("tournament_detail_loading"));
    }
};

// Supplies main() with the application object, which has to exist because reportState() emits its
// signal through qGuiApp. The moc output is included below it because the test class is declared
// in a source file and not in a header.
QTEST_MAIN(TestTournamentDetail)
#include "tst_tournament_detail.moc"

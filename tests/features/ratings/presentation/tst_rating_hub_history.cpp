// The results history and a result's detail against the fake service: the exact sum of scores
// that only add up as fractions, the entry lines, filters, failures, the detail's panels and the
// views.
#include "rating_testing.h"

#include "core/async/load_state.h"
#include "features/ratings/presentation/history_detail_state.h"
#include "features/ratings/presentation/rating_hub_state.h"

#include <QtTest>

using namespace RatingTesting;

namespace {

// The hub's load needs both of these: eitherFailureFailsTheLoad() breaks just the summary and the
// whole load ends as failed. The paths are also the keys for looking up recorded requests, so each
// test can read the query that went out.
const QString kHistory = QStringLiteral("/v1/player/history");
const QString kSummary = QStringLiteral("/v1/player/ratings/summary");

// A third has no finite decimal form, so the exact value and the rounded 0.33 sent beside it lead
// to different sums. Numerator and denominator travel as strings.
QJsonObject third() { return {{"numerator", "1"}, {"denominator", "3"}}; }

// The places 1, 4 and 1 give two wins. The third entry has no score or accuracy at all and must
// add nothing to the points. The second carries a delta of 12 but is still PENDING, so that number
// must not reach the screen.
QJsonArray history()
{
    return {QJsonObject{{"tournamentTitle", "Кубок"}, {"place", 1}, {"totalScore", 0.33}, {"totalScoreExact", third()},
                        {"accuracyBasisPoints", 9000}, {"ratingState", "APPLIED"}, {"ratingDelta", 0}, {"resultRevisionId", "r1"}},
            QJsonObject{{"tournamentTitle", "Осень"}, {"place", 4}, {"totalScore", 0.33}, {"totalScoreExact", third()},
                        {"accuracyBasisPoints", 8750}, {"ratingState", "PENDING"}, {"ratingDelta", 12}, {"resultRevisionId", "r2"}},
            QJsonObject{{"tournamentTitle", "Весна"}, {"place", 1}, {"ratingState", "APPLIED"}, {"ratingDelta", -6},
                        {"resultRevisionId", "r3"}}};
}

// The state is a member of the derived struct, so it is built after everything in Base and
// destroyed before it. The answers are in place before a test calls start() or applyFilters(),
// which send the requests.
struct Hub : Base {
    RatingHubState state;
    explicit Hub(const QJsonArray &entries = history())
    {
        // The year choices count down from this clock, so a fixed date keeps the list in filters()
        // the same in every year. The middle of the year also keeps time zones from shifting it
        // into another year.
        clock.setNowMs(QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        attach(state);
        service.setAnswer("GET", kHistory, FakeResponse::json(json(entries)));
        service.setAnswer("GET", kSummary, FakeResponse::json(json(QJsonArray{
            QJsonObject{{"scopeType", "GLOBAL"}, {"scopeKey", "global"}, {"total", 1480}, {"place", 215}},
            QJsonObject{{"scopeType", "SEASON_LEAGUE"}, {"scopeKey", "s1"}, {"total", 90}}})));
    }
    // True once the load has ended either way, so a test that cares must still check for Ready or
    // Failed. Called right after applyFilters(), it tells something only because the status is
    // already Loading by then; otherwise the old status would end the wait at once.
    bool settled()
    {
        return QmlHarness::waitFor([this] { return state.load()->status() != LoadState::Status::Loading; });
    }
};

} // namespace

// Each test builds its own fixture, so no filters, answers or recorded requests pass from one to
// the next and the order of the slots does not matter.
class TestRatingHubHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overviewAndEntries()
    {
        Hub f;
        f.state.start();
        QVERIFY(f.settled());
        QCOMPARE(f.state.tournamentsText(), "3");
        QCOMPARE(f.state.winsText(), "2");
        QCOMPARE(f.state.pointsText(), "0,67"); // 1/3 + 1/3 exactly, rounded once (0,33 + 0,33 would be 0,66)
        const auto &cards = f.state.entries()->cards();
        // Basis points are hundredths of a percent: 9000 becomes 90.0 and 8750 becomes 87.5. The
        // score is written with a comma, the percentage with a point.
        QCOMPARE(cards[0].value("scoreLine").toString(), "0,33 очков · 90.0% точность");
        QCOMPARE(cards[1].value("scoreLine").toString(), "0,33 очков · 87.5% точность");
        // An applied change of zero still counts as rated and gets a plus sign, while -6 brings
        // its own minus. The text without a rating depends on ratingState, not on the delta being
        // zero.
        QCOMPARE(cards[0].value("ratingLine").toString(), "Рейтинг +0");
        QCOMPARE(cards[1].value("ratingLine").toString(), "Без рейтинга");
        QCOMPARE(cards[2].value("ratingLine").toString(), "Рейтинг -6");
        QCOMPARE(cards[0].value("placeText").toString(), "#1");
        QVERIFY(cards[0].value("first").toBool() && !cards[1].value("first").toBool());
        QCOMPARE(f.state.ratings()->field(0, "label").toString(), "Общий: 1480 · #215");
        // The season entry has no place in the answer, which must show as a dash and not as place
        // 0.
        QCOMPARE(f.state.ratings()->field(1, "label").toString(), "Сезон · лига: 90 · #—");
        QVERIFY(!f.state.emptyShown() && !f.state.noMatchShown());
    }

    void filters()
    {
        // Braces are needed: with round brackets this line would declare a function named f
        // instead of a fixture with an empty history.
        Hub f{QJsonArray()};
        f.state.start();
        QVERIFY(f.settled());
        QVERIFY(f.state.emptyShown());
        QCOMPARE(f.state.filterLabel(), "Фильтры истории");
        QCOMPARE(f.service.requestsTo(kHistory).first().query, "");

        // Year 0 stands for no year, just as a blank text stands for no filter.
        f.state.applyFilters(0, "   ", " ", "");
        QVERIFY(f.settled());
        QVERIFY(!f.state.filtered()); // spaces only count as not set
        QVERIFY(f.state.emptyShown());

        // The arguments are year, season, game mode and league. Three of the four are set, hence
        // the 3 in the label, and the texts lose their outer spaces before they are sent.
        f.state.applyFilters(2025, " s-2025 ", "", " SILVER");
        QVERIFY(f.settled());
        QCOMPARE(f.state.filterLabel(), "Фильтры: 3");
        // The service gives the same empty list as before. Only the filters decide whether the
        // player reads that there is no history yet or that nothing matches.
        QVERIFY(f.state.noMatchShown() && !f.state.emptyShown());
        const RecordedRequest last = f.service.requestsTo(kHistory).last();
        QCOMPARE(queryValue(last, "year"), "2025");
        QCOMPARE(queryValue(last, "seasonId"), "s-2025");
        QCOMPARE(queryValue(last, "leagueCode"), "SILVER");
        // An unset filter is left out of the query altogether, not sent as an empty value.
        QVERIFY(!last.query.contains("gameModeKey"));

        f.state.resetFilters();
        QVERIFY(f.settled());
        QCOMPARE(f.state.filterLabel(), "Фильтры истории");
        QCOMPARE(f.service.requestsTo(kHistory).last().query, "");

        QStringList years;
        for (const QVariant &choice : f.state.yearChoices())
            years << choice.toMap().value("text").toString();
        // The list opens with the choice for all years, then runs from the clock's 2026 down to
        // 2020.
        QCOMPARE(years, QStringList({"Все годы", "2026", "2025", "2024", "2023", "2022", "2021", "2020"}));
    }

    void eitherFailureFailsTheLoad()
    {
        Hub f;
        f.service.setAnswer("GET", kSummary, FakeResponse::json(500, "{}"));
        // No start() comes first: applying filters is enough to send both requests.
        f.state.applyFilters(2024, "", "", "");
        QVERIFY(f.settled());
        QCOMPARE(f.state.load()->shown(), LoadState::Status::Failed);
        QCOMPARE(f.state.year(), 2024); // the filters stay
        // An empty summary is a valid answer, so the repeated load must become Ready although
        // there are no ratings to show.
        f.service.setAnswer("GET", kSummary, FakeResponse::json("[]"));
        f.state.load()->reload();
        QVERIFY(f.settled());
        QCOMPARE(f.state.load()->shown(), LoadState::Status::Ready);
        // The reload takes its query from the stored filters, so the year given before the failure
        // is sent again.
        QCOMPARE(queryValue(f.service.requestsTo(kHistory).last(), "year"), "2024");
    }

    void detail_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("standings");
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("feedback");
        // The exact score 21/2 equals 10.5. The rating change and the wrong answers are left out
        // on purpose, so both rows also cover their fallback to 0.
        const QJsonObject base{{"tournamentTitle", "Кубок"}, {"place", 2}, {"totalScore", 10.5},
                               {"totalScoreExact", QJsonObject{{"numerator", "21"}, {"denominator", "2"}}},
                               {"correctAnswers", 7}, {"accuracyBasisPoints", 7000}};
        QJsonObject full = base;
        full.insert("tournamentId", "t-1");
        // The player's own row has no name and only an exact score, so it must show the substitute
        // name after the "Вы" mark and 1/3 as 0,33.
        full.insert("standings", QJsonArray{QJsonObject{{"place", 1}, {"displayName", "Анна"}, {"totalScore", 12}},
                                            QJsonObject{{"place", 2}, {"own", true}, {"totalScoreExact", third()}}});
        // The second answer lacks an outcome, a selected text and points, and gives the correct
        // option by key only. Each gap has its own fallback, checked in detail().
        full.insert("answerReview", QJsonArray{QJsonObject{{"outcome", "CORRECT"}, {"questionNumber", 1}, {"selectedAnswerText", "Волга"},
                                                           {"correctAnswerText", "Волга"}, {"earnedPoints", 1}},
                                               QJsonObject{{"questionNumber", 2}, {"correctAnswerKey", "B"}}});
        QJsonObject numericId = base;
        // With a number in place of a string as tournament id, no feedback panel is made, while
        // the rest of the detail still loads.
        numericId.insert("tournamentId", 17);
        QTest::newRow("everything") << full << true << true << true;
        QTest::newRow("no lists, numeric tournament id") << numericId << false << false << false;
    }
    void detail()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, standings);
        QFETCH(bool, review);
        QFETCH(bool, feedback);
        Base f;
        HistoryDetailState state;
        f.attach(state);
        // The slash has to be sent as %2F to stay inside one path segment. Unescaped, it would
        // split the id in two and miss the answer set for the encoded path.
        state.setResultRevisionId("r/1");
        f.service.setAnswer("GET", "/v1/player/history/r%2F1", FakeResponse::json(json(answer)));
        state.reload();
        QVERIFY(QmlHarness::waitFor([&] { return state.ready(); }));
        QCOMPARE(state.placeText(), "2 место");
        QCOMPARE(state.scoreText(), "10,5 очков");
        QCOMPARE(state.ratingText(), "0"); // no sign added
        QCOMPARE(state.shareText(), "Я занял(а) 2 место в турнире «Кубок» и набрал(а) 10,5 очков.");
        QCOMPARE(state.shareSubject(), "Результат турнира «Кубок»");
        QCOMPARE(state.stats()->field(0, "value").toString(), "7");
        QCOMPARE(state.stats()->field(1, "value").toString(), "0");
        QCOMPARE(state.stats()->field(3, "value").toString(), "70.0%");
        QCOMPARE(state.standingsShown(), standings);
        QCOMPARE(state.reviewShown(), review);
        QCOMPARE(state.feedback() != nullptr, feedback);
        if (standings) {
            QCOMPARE(state.standings()->field(1, "name").toString(), "Вы · Участник");
            QCOMPARE(state.standings()->field(1, "score").toString(), "0,33");
            QCOMPARE(state.standings()->field(0, "place").toString(), "#1");
        }
        if (review) {
            QCOMPARE(state.review()->field(0, "outcome").toInt(), int(HistoryDetailState::Outcome::Correct));
            QCOMPARE(state.review()->field(1, "outcome").toInt(), int(HistoryDetailState::Outcome::Other));
            QCOMPARE(state.review()->field(1, "selected").toString(), "Ваш ответ: нет ответа");
            QCOMPARE(state.review()->field(1, "correct").toString(), "Правильный ответ: B");
            QCOMPARE(state.review()->field(1, "earned").toString(), "— очков");
        }
        if (feedback) {
            TournamentFeedbackState *panel = state.feedback();
            state.reload(); // a rebuild keeps the panel of the same tournament
            // The second request being recorded does not mean its answer has been handled, so the
            // short wait after it gives the state time to rebuild before the pointers are
            // compared.
            QVERIFY(QmlHarness::waitFor([&] { return f.service.requestsTo("/v1/player/history/r%2F1").size() == 2; }));
            QTest::qWait(30);
            QCOMPARE(state.feedback(), panel);
        }
    }

    void aFailedDetailKeepsLoading()
    {
        Base f;
        HistoryDetailState state;
        f.attach(state);
        state.setResultRevisionId("r1");
        f.service.setAnswer("GET", "/v1/player/history/r1", FakeResponse::json(500, "{}"));
        state.reload();
        // This looks at status(), which does turn to Failed, while ready() stays false, so nothing
        // that waits for ready() shows a half-filled result.
        QVERIFY(QmlHarness::waitFor([&] { return state.load()->status() == LoadState::Status::Failed; }));
        QVERIFY(!state.ready());
    }

    void views()
    {
        Hub f;
        f.service.setAnswer("GET", "/v1/player/history/r1", FakeResponse::json(json(QJsonObject{
            {"tournamentTitle", "Кубок"}, {"place", 1}, {"totalScoreExact", third()}, {"correctAnswers", 8},
            {"incorrectAnswers", 1}, {"skippedAnswers", 1}, {"accuracyBasisPoints", 8000},
            {"standings", QJsonArray{QJsonObject{{"place", 1}, {"own", true}, {"displayName", "Анна"}, {"totalScoreExact", third()}}}},
            {"answerReview", QJsonArray{QJsonObject{{"outcome", "INCORRECT"}, {"questionNumber", 3}, {"questionText", "Столица Перу?"},
                                                    {"selectedAnswerText", "Кито"}, {"correctAnswerText", "Лима"}, {"earnedPoints", 0}}}}})));
        {
            // The harness lives in its own block, so the first page is gone before the second is
            // loaded, while the fixture and its service outlast both.
            QmlHarness harness;
            QQuickItem *page = loadPage(harness, "RatingHub.qml", f.pageProperties());
            QVERIFY2(page, qPrintable(harness.lastErrors()));
            // The checks go through the state the page exposes; the fixture's own state is never
            // started here.
            auto *state = page->property("hubState").value<RatingHubState *>();
            QVERIFY(QmlHarness::waitFor([&] { return state->entries()->count() == 3; }));
            harness.settle();
            harness.screenshot("rating-hub");
            QVERIFY(harness.click(harness.findInScene("hubFilters")));
            QVERIFY(QmlHarness::waitFor([&] { auto *b = harness.findInScene("filterApply"); return b && b->isVisible(); }));
            harness.settle(300);
            QVERIFY(harness.type(harness.findInScene("filterSeason"), " s1 "));
            harness.screenshot("rating-hub-filters");
            QVERIFY(harness.click(harness.findInScene("filterApply")));
            // One request came from opening the page and the second from the apply button, so the
            // count also shows that typing alone sends nothing.
            QVERIFY(QmlHarness::waitFor([&] { return f.service.requestsTo(kHistory).size() == 2; }));
            QCOMPARE(queryValue(f.service.requestsTo(kHistory).last(), "seasonId"), "s1");
            QVERIFY(QmlHarness::waitFor([&] { return state->filterLabel() == "Фильтры: 1"; }));
        }
        {
            QmlHarness harness;
            QVariantMap props = f.pageProperties();
            // The page needs to know which result to ask for, so the id goes in with the
            // properties it is loaded with.
            props.insert("resultRevisionId", "r1");
            QQuickItem *page = loadPage(harness, "HistoryDetailPage.qml", props);
            QVERIFY2(page, qPrintable(harness.lastErrors()));
            auto *state = page->property("detailState").value<HistoryDetailState *>();
            QVERIFY(QmlHarness::waitFor([&] { return state->ready(); }));
            harness.settle(100);
            harness.screenshot("history-detail");
        }
    }
};

// Runs the private slots as tests, pairing detail() with the rows of detail_data(). The class sits
// in a .cpp, so its moc output must be included below or the meta-object would be missing at link
// time.
QTEST_MAIN(TestRatingHubHistory)
#include "tst_rating_hub_history.moc"

// The rating hub's table and the league catalogue against the fake service: scope chips and late
// answers, league cards, applications and withdrawals on two leagues at once, and the views.
#include "rating_testing.h"

#include "core/async/load_state.h"
#include "features/ratings/presentation/leaderboard_page_state.h"
#include "features/ratings/presentation/league_catalog_page_state.h"

#include <QSignalSpy>
#include <QtTest>

using namespace RatingTesting;

namespace {

// The board asks for the summary to learn its scopes and then for the leaderboard of one scope.
// The catalogue asks for the age leagues first and for the ordinary leagues only if those are not
// enabled.
const QString kSummary = QStringLiteral("/v1/player/ratings/summary");
const QString kBoard = QStringLiteral("/v1/player/ratings/leaderboard");
const QString kAges = QStringLiteral("/v1/player/age-leagues");
const QString kLeagues = QStringLiteral("/v1/player/leagues");

// The rating of 420 lies inside Бронза, so the distances are 500 - 420 = 80 and 1000 - 420 = 580.
// The special leagues run through the join policies and application states, and the last league
// has a kind that belongs to neither list. Keep the order: the tests address SCHOOL, CLUB and CITY
// as special cards 0, 1 and 2.
QJsonObject leaguesAnswer()
{
    return {{"ratingTotal", 420},
            {"leagues", QJsonArray{
                 QJsonObject{{"code", "BRONZE"}, {"name", "Бронза"}, {"kind", "STANDARD"}, {"minRating", 0}, {"maxRating", 499},
                             {"membership", QJsonObject{{"since", "2026-01-01"}}}, {"badgeKey", "league-bronze"}},
                 QJsonObject{{"code", "SILVER"}, {"name", "Серебро"}, {"kind", "STANDARD"}, {"minRating", 500}, {"maxRating", 999}},
                 QJsonObject{{"code", "GOLD"}, {"name", "Золото"}, {"kind", "STANDARD"}, {"minRating", 1000}},
                 QJsonObject{{"code", "SCHOOL"}, {"name", "Школа 57"}, {"kind", "SPECIAL"}, {"joinPolicy", "APPLICATION"},
                             {"application", QJsonObject{{"id", "app-1"}, {"status", "REJECTED"}}}},
                 QJsonObject{{"code", "CLUB"}, {"name", "Клуб"}, {"kind", "SPECIAL"}, {"joinPolicy", "APPLICATION"},
                             {"application", QJsonObject{{"id", "app-2"}, {"status", "PENDING"}}}},
                 QJsonObject{{"code", "CITY"}, {"name", "Город"}, {"kind", "SPECIAL"}, {"joinPolicy", "APPLICATION"}},
                 QJsonObject{{"code", "UNI"}, {"name", "Университет"}, {"kind", "SPECIAL"}, {"joinPolicy", "ADMIN_ONLY"}},
                 QJsonObject{{"code", "OPEN"}, {"name", "Открытая"}, {"kind", "SPECIAL"}, {"joinPolicy", "AUTO"}},
                 QJsonObject{{"code", "X"}, {"name", "Иная"}, {"kind", "OTHER"}}}}};
}

// Flattens a card into one line, so a single comparison catches a wrong text, a missing one and
// one that should not be there.
QString describe(const QVariantMap &c)
{
    // Name and range are always included, even when empty; the other texts only when they are set.
    // For special leagues the range text holds the way to join.
    QStringList parts{c.value("name").toString(), c.value("rangeText").toString()};
    for (const char *key : {"remainderText", "pendingText", "actionText"})
        if (!c.value(key).toString().isEmpty())
            parts << c.value(key).toString();
    if (c.value("member").toBool())
        parts << "участник";
    return parts.join(" | ");
}

// By default the age leagues are switched off, which sends the state on to the ordinary leagues.
// Tests that need the official ones pass their own first argument.
struct Catalog : Base {
    LeagueCatalogPageState state;
    Catalog(const QJsonObject &ages = {{"enabled", false}}, const QJsonObject &leagues = leaguesAnswer())
    {
        attach(state);
        service.setAnswer("GET", kAges, FakeResponse::json(json(ages)));
        service.setAnswer("GET", kLeagues, FakeResponse::json(json(leagues)));
    }
    // Waits for Ready alone, so a failed load does not count as loaded. It can also hold at once
    // if the catalogue was Ready before, which is why withdrawals() joins it with a request count.
    bool loaded()
    {
        return QmlHarness::waitFor([this] { return state.load()->status() == LoadState::Status::Ready; });
    }
};

// Only the summary is answered here. Each test sets the leaderboard's answer itself before
// start(), because that is the part that varies.
struct Board : Base {
    LeaderboardPageState state;
    explicit Board(const QJsonArray &summary)
    {
        attach(state);
        service.setAnswer("GET", kSummary, FakeResponse::json(json(summary)));
    }
    // Needs at least one leaderboard request on record, since last() must not be called on an
    // empty list.
    QString lastCall() const
    {
        const auto r = service.requestsTo(kBoard).last();
        return queryValue(r, "scopeType") + u'/' + queryValue(r, "scopeKey");
    }
};

} // namespace

class TestRatingHubLeagues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows cover how the first scope is chosen: the global entry wins even when it is listed
    // second, otherwise the first entry is taken. A star in the expected chips marks the selected
    // one.
    void boardScopes_data()
    {
        QTest::addColumn<QJsonArray>("summary");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("global entry kept")
            << QJsonArray{QJsonObject{{"scopeType", "LEAGUE"}, {"scopeKey", "SILVER"}}, QJsonObject{{"scopeType", "GLOBAL"}, {"scopeKey", "global"}}}
            << "GLOBAL/global" << QStringList({"Лига · SILVER", "*Общий · global"});
        // CITY has no label of its own and falls back to the general "Рейтинг", with its key still
        // shown.
        QTest::newRow("no global entry: the first")
            << QJsonArray{QJsonObject{{"scopeType", "SEASON_LEAGUE"}, {"scopeKey", "s1"}}, QJsonObject{{"scopeType", "CITY"}, {"scopeKey", "Казань"}}}
            << "SEASON_LEAGUE/s1" << QStringList({"*Сезон · лига · s1", "Рейтинг · Казань"});
        // With no entries the board still asks for the global scope, but there is no chip to show
        // for it.
        QTest::newRow("empty summary") << QJsonArray() << "GLOBAL/global" << QStringList();
    }
    void boardScopes()
    {
        QFETCH(QJsonArray, summary);
        QFETCH(QString, call);
        QFETCH(QStringList, chips);
        Board f(summary);
        // The second row carries nothing but a total, to bring out the fallbacks for place, name
        // and number of tournaments.
        f.service.setAnswer("GET", kBoard, FakeResponse::json(json(QJsonObject{
            {"items", QJsonArray{QJsonObject{{"place", 1}, {"displayName", "Анна"}, {"tournamentsPlayed", 12}, {"total", 900}},
                                 QJsonObject{{"total", 10}}}}})));
        f.state.start();
        // The board's request follows the summary, so once the board is Ready the scope has been
        // chosen and the chips can be read.
        QVERIFY(QmlHarness::waitFor([&] { return f.state.board()->status() == LoadState::Status::Ready; }));
        QCOMPARE(f.lastCall(), call);
        QStringList shown;
        for (const QVariantMap &c : f.state.chips()->cards())
            shown << (c.value("selected").toBool() ? "*" : "") + c.value("label").toString();
        QCOMPARE(shown, chips);
        QVERIFY(!f.state.meShown()); // no "me": the list starts with the first row
        const auto &rows = f.state.rows()->rows();
        QCOMPARE(rows[0].detail, "12 турниров");
        QCOMPARE(rows[1].name, "Участник");
        QCOMPARE(rows[1].place, "—");
        // A missing number of tournaments leaves the line empty instead of claiming zero.
        QCOMPARE(rows[1].detail, "");
    }

    void anOvertakenBoardShowsNothing()
    {
        Board f({QJsonObject{{"scopeType", "GLOBAL"}, {"scopeKey", "global"}}, QJsonObject{{"scopeType", "LEAGUE"}, {"scopeKey", "SILVER"}}});
        // Held answers stay open until release() gives them out, oldest first. That lets the test
        // decide when each of the two requests is answered.
        f.service.setAnswer("GET", kBoard, FakeResponse::held());
        f.state.start();
        // The first request must have arrived before the scope changes, or there would be nothing
        // to overtake and the order of the releases would be uncertain.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        f.state.select("LEAGUE", "SILVER");
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 2; }));
        QCOMPARE(f.state.board()->shown(), LoadState::Status::Loading);
        QVERIFY(f.service.release(FakeResponse::json(500, "{}"))); // the first, overtaken: no failure panel
        // Without this pause the next check could pass simply because the late failure had not
        // been delivered yet.
        QTest::qWait(50);
        QCOMPARE(f.state.board()->shown(), LoadState::Status::Loading);
        // This answers the second request, the one for SILVER, so its rows and the player's own
        // line are what must appear.
        QVERIFY(f.service.release(FakeResponse::json(json(QJsonObject{{"items", rows(1, 2)}, {"me", QJsonObject{{"place", 4}, {"total", 77}}}}))));
        QVERIFY(QmlHarness::waitFor([&] { return f.state.board()->status() == LoadState::Status::Ready; }));
        QCOMPARE(f.state.rows()->count(), 2);
        QCOMPARE(f.state.mePlace(), "#4");
        QCOMPARE(f.state.meTotal(), "77 очков");
        QVERIFY(f.state.chips()->field(1, "selected").toBool());

        f.service.setAnswer("GET", kBoard, FakeResponse::json(503, "{}"));
        f.state.select("GLOBAL", "global");
        // The summary and the board have separate load states, so a failing board must leave the
        // scopes Ready and the player free to pick another.
        QVERIFY(QmlHarness::waitFor([&] { return f.state.board()->shown() == LoadState::Status::Failed; }));
        QCOMPARE(f.state.scopes()->shown(), LoadState::Status::Ready); // the chips stay
    }

    void leagueCards()
    {
        Catalog f;
        f.state.start();
        QVERIFY(f.loaded());
        QVERIFY(!f.state.official());
        QCOMPARE(f.state.ratingText(), "Ваш рейтинг — 420");
        QStringList standard, special;
        for (const QVariantMap &c : f.state.standardLeagues()->cards())
            standard << describe(c);
        for (const QVariantMap &c : f.state.specialLeagues()->cards())
            special << describe(c);
        // The league the player belongs to shows no remainder, and without a maximum the range
        // reads "от 1000" instead of having two ends.
        QCOMPARE(standard, QStringList({"Бронза | 0–499 рейтинга | участник", "Серебро | 500–999 рейтинга | Осталось набрать 80",
                                        "Золото | от 1000 рейтинга | Осталось набрать 580"}));
        // The action follows the application: a rejected one can be sent again, a pending one
        // withdrawn, and a league without one applied to. Leagues joined by invitation or
        // automatically offer no action. The league of unknown kind is absent from both lists.
        QCOMPARE(special, QStringList({"Школа 57 | Вступление по заявке | Подать повторно",
                                       "Клуб | Вступление по заявке | Заявка рассматривается | Отозвать",
                                       "Город | Вступление по заявке | Подать заявку",
                                       "Университет | По приглашению организатора | Вступление назначает организатор",
                                       "Открытая | Автоматическое вступление"}));
        // withdraw() needs the id of the application as well as the league's code, so the card has
        // to carry it.
        QCOMPARE(f.state.specialLeagues()->field(1, "applicationId").toString(), "app-2");

        // Being enabled decides, not the number of leagues: even with an empty list the official
        // catalogue is used and the ordinary one is never requested.
        Catalog official({{"enabled", true}, {"leagues", QJsonArray()}});
        official.state.start();
        QVERIFY(official.loaded());
        QVERIFY(official.state.official());
        QVERIFY(official.service.requestsTo(kLeagues).isEmpty());
    }

    void applicationsOnTwoLeaguesAtOnce()
    {
        Catalog f;
        f.state.start();
        QVERIFY(f.loaded());
        const QString school = "/v1/player/leagues/SCHOOL/applications";
        const QString city = "/v1/player/leagues/CITY/applications";
        f.service.setAnswer("POST", school, FakeResponse::held());
        f.service.setAnswer("POST", city, FakeResponse::held());
        f.state.apply("SCHOOL", "  Учусь здесь  ");
        f.state.apply("CITY", "");
        // Both requests have to be open together before the busy marks are checked, as the test is
        // about two applications running side by side.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 2; }));
        QVERIFY(f.state.isBusy("SCHOOL") && f.state.isBusy("CITY"));
        QVERIFY(f.state.specialLeagues()->field(0, "busy").toBool());
        QVERIFY(f.state.specialLeagues()->field(2, "busy").toBool());
        QVERIFY(!f.state.specialLeagues()->field(1, "busy").toBool()); // other leagues stay enabled
        f.state.apply("SCHOOL", "again"); // its button is disabled: nothing more is sent
        QTest::qWait(30);
        QCOMPARE(f.service.requestsTo(school).size(), 1);
        // The comment is sent without its outer spaces, and the text of the refused second attempt
        // appears nowhere.
        QCOMPARE(f.service.requestsTo(school).first().json().value("message").toString(), "Учусь здесь");

        // Forgets the requests so far, so that the count at the end covers only what the two
        // answers set off.
        f.service.clearRequests();
        QVERIFY(f.service.release(FakeResponse::json("{}"))); // the first
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.isBusy("SCHOOL"); }));
        // Busy marks are kept per league: the end of one application must not unlock the button of
        // another that is still waiting.
        QVERIFY(f.state.isBusy("CITY"));
        QVERIFY(QmlHarness::waitFor([&] { return f.loaded(); }));
        QVERIFY(f.state.specialLeagues()->field(2, "busy").toBool()); // still running after the reload
        // Attached only after the first application has succeeded, so the single message counted
        // below comes from the failed one.
        QSignalSpy snack(&f.state, &LeagueCatalogPageState::snackRequested);
        // A refusal with a code in its body still gets the general message, and the league is
        // unlocked so the player can try again.
        QVERIFY(f.service.release(FakeResponse::json(422, R"({"code":"ALREADY"})")));
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.isBusy("CITY"); }));
        QCOMPARE(snack.size(), 1);
        QCOMPARE(snack.first().first().toString(), "Не удалось отправить заявку. Попробуйте ещё раз.");
        QCOMPARE(f.service.requestsTo(kAges).size(), 1); // only the success reloaded
    }

    void withdrawals()
    {
        Catalog f;
        f.state.start();
        QVERIFY(f.loaded());
        const QString path = "/v1/player/league-applications/app-2/withdraw";
        // Each attempt that reaches the service has its own answer queued: first a failure, and
        // after the attempt without a token a success.
        f.service.enqueue("POST", path, FakeResponse::json(500, "{}"));
        QSignalSpy snack(&f.state, &LeagueCatalogPageState::snackRequested);
        f.state.withdraw("app-2", "CLUB");
        // Busy goes by the league's code although the path is built from the application's id. It
        // is set before withdraw() returns, so the wait below cannot end too early.
        QVERIFY(f.state.isBusy("CLUB"));
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.isBusy("CLUB"); }));
        QCOMPARE(snack.size(), 1);
        QCOMPARE(snack.first().first().toString(), "Не удалось отозвать заявку.");
        f.token.fail = true; // no token: nothing said, nothing reloaded
        f.state.withdraw("app-2", "CLUB");
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.isBusy("CLUB"); }));
        QCOMPARE(snack.size(), 1);
        f.token.fail = false;
        f.service.enqueue("POST", path, FakeResponse::json("{}"));
        // Clears the first load and the failed attempt, so the counts of 1 below belong to the
        // successful withdrawal alone.
        f.service.clearRequests();
        f.state.withdraw("app-2", "CLUB");
        // Ready by itself would already hold from the first load, so the wait also asks for a new
        // age league request, which proves that the reload has begun.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.requestsTo(kAges).size() == 1 && f.loaded(); }));
        QCOMPARE(f.service.requestsTo(path).size(), 1);
    }

    void views()
    {
        // One fixture serves both pages: the leaderboard's answers are added to the same service,
        // and the fixture's own state is never started.
        Catalog f;
        f.service.setAnswer("POST", "/v1/player/leagues/CITY/applications", FakeResponse::json("{}"));
        f.service.setAnswer("GET", kSummary, FakeResponse::json(json(QJsonArray{QJsonObject{{"scopeType", "GLOBAL"}, {"scopeKey", "global"}},
                                                                              QJsonObject{{"scopeType", "LEAGUE"}, {"scopeKey", "SILVER"}}})));
        f.service.setAnswer("GET", kBoard, FakeResponse::json(json(QJsonObject{{"items", rows(1, 8)}, {"me", QJsonObject{{"place", 3}, {"total", 4997}}}})));
        {
            QmlHarness harness(QSize(1280, 1500));
            QQuickItem *page = loadPage(harness, "LeagueCatalogPage.qml", f.pageProperties());
            QVERIFY2(page, qPrintable(harness.lastErrors()));
            // The button exists only once the leagues have loaded and CITY turned out to have no
            // application yet.
            QVERIFY(QmlHarness::waitFor([&] { return harness.findInScene("apply_CITY") != nullptr; }));
            harness.settle();
            harness.screenshot("league-catalog");
            QVERIFY(harness.click(harness.findInScene("apply_CITY")));
            // The lookup may find nothing until the dialog is there, so the pointer is checked
            // before its visibility.
            QVERIFY(QmlHarness::waitFor([&] { auto *b = harness.findInScene("applySend"); return b && b->isVisible(); }));
            harness.settle(300);
            QVERIFY(harness.type(harness.findInScene("applyComment"), "Живу тут"));
            harness.screenshot("league-apply");
            QVERIFY(harness.click(harness.findInScene("applySend")));
            // The first two requests are the age leagues and the leagues from opening the page;
            // the third is the application, which must be on record before its message is read.
            QVERIFY(f.service.waitForRequests(3));
            QCOMPARE(f.service.requestsTo("/v1/player/leagues/CITY/applications").first().json().value("message").toString(), "Живу тут");
        }
        {
            QmlHarness harness;
            QQuickItem *page = loadPage(harness, "LeaderboardPage.qml", f.pageProperties());
            QVERIFY2(page, qPrintable(harness.lastErrors()));
            auto *state = page->property("boardState").value<LeaderboardPageState *>();
            // The eight rows arrive only after the summary and then the board have been answered,
            // so this wait covers both steps.
            QVERIFY(QmlHarness::waitFor([&] { return state->rows()->count() == 8; }));
            harness.settle();
            harness.screenshot("hub-leaderboard");
        }
    }
};

// As the test class is declared in a .cpp, the moc output has to be included after it. The _data
// slot is not run as a test but supplies the rows for boardScopes().
QTEST_MAIN(TestRatingHubLeagues)
#include "tst_rating_hub_leagues.moc"

// The season catalogue and the profile's league card against the fake service: grouping and
// texts of seasons, the destination season, table loads, and what the card sums up.
#include "rating_testing.h"

#include "core/async/load_state.h"
#include "features/ratings/presentation/r4_league_summary_state.h"
#include "features/ratings/presentation/r4_season_catalog_state.h"

#include <QtTest>

using namespace RatingTesting;

namespace {

// The season catalogue reads kSeasons and kBoard; the league card reads kAges, kLeagues and also
// kBoard, so one fake answer for the board can serve both.
const QString kSeasons = QStringLiteral("/v1/player/seasons");
const QString kBoard = QStringLiteral("/v1/player/ratings/leaderboard");
const QString kAges = QStringLiteral("/v1/player/age-leagues");
const QString kLeagues = QStringLiteral("/v1/player/leagues");

// Five seasons that each take a different route through the fallbacks: a name that beats its
// title, a title alone, neither of them, a draft with a name, and a name without a state. Dates
// are a valid pair with different offsets, an unreadable start, or absent.
QJsonArray seasonList()
{
    return {QJsonObject{{"id", "s-autumn"}, {"name", "Осень 2026"}, {"title", "x"}, {"startsAt", "2026-09-01T00:00:00+03:00"},
                        {"endsAt", "2026-12-31T12:00:00Z"}, {"state", "ACTIVE"}},
            QJsonObject{{"id", "s-spring"}, {"title", "Весна 2026"}, {"startsAt", "не дата"}, {"state", "CLOSED"}},
            QJsonObject{{"id", "s-2025"}, {"state", "ARCHIVED"}},
            QJsonObject{{"id", "s-next"}, {"name", "Зима"}, {"state", "DRAFT"}},
            QJsonObject{{"id", "s-x"}, {"name", "Без состояния"}}};
}

struct Seasons : Base {
    R4SeasonCatalogState state;
    // Only the season list gets an answer here. A test that makes the state load a table has to
    // give kBoard an answer of its own.
    explicit Seasons(const QJsonArray &list = seasonList())
    {
        attach(state);
        service.setAnswer("GET", kSeasons, FakeResponse::json(json(list)));
    }
    // Flattens each card to "title | period | stateText", so one comparison checks the texts, the
    // number of cards and their order.
    QStringList cards(RatingCardsModel *model) const
    {
        QStringList out;
        for (const QVariantMap &c : model->cards())
            out << c.value("title").toString() + " | " + c.value("period").toString() + " | " + c.value("stateText").toString();
        return out;
    }
};

struct Summary : Base {
    R4LeagueSummaryState state;
    Summary() { attach(state); }
    // Ends on success as well as on failure, so callers still have to check which of the two
    // shown() reports. Call it after start().
    bool settled()
    {
        return QmlHarness::waitFor([this] { return state.load()->status() != LoadState::Status::Loading; });
    }
};

} // namespace

class TestSeasonsLeagueSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seasonGroupsAndTexts()
    {
        // Periods are written in local time, so the zone is fixed before a date is formatted:
        // 2026-09-01T00:00+03:00 is 31.08.2026 21:00 in UTC. Nothing restores the variable, so it
        // stays set for the tests that run later in this process.
        qputenv("TZ", "UTC");
        Seasons f;
        f.state.start();
        QVERIFY(QmlHarness::waitFor([&] { return f.state.load()->hasValue(); }));
        QCOMPARE(f.cards(f.state.activeSeasons()), QStringList({"Осень 2026 | 31.08.2026 · 21:00 — 31.12.2026 · 12:00 | Идёт сезон"}));
        // Whatever is not ACTIVE lands here in the order of the answer. An unreadable date and a
        // missing one read the same, a season without name and title becomes "Сезон", and one
        // without a state gets the same wording as DRAFT.
        QCOMPARE(f.cards(f.state.otherSeasons()),
                 QStringList({"Весна 2026 | Дата уточняется — Дата уточняется | Сезон завершён",
                              "Сезон | Дата уточняется — Дата уточняется | Архив сезона",
                              "Зима | Дата уточняется — Дата уточняется | Подготовка сезона",
                              "Без состояния | Дата уточняется — Дата уточняется | Подготовка сезона"}));
        QVERIFY(!f.state.noActiveShown());
        // Without a destination season nothing is selected after the load, and so no table is
        // requested either.
        QVERIFY(f.state.selectedSeason().isEmpty());
        QVERIFY(f.service.requestsTo(kBoard).isEmpty());

        Seasons onlyActive({QJsonObject{{"id", "a"}, {"state", "ACTIVE"}}});
        onlyActive.state.start();
        QVERIFY(QmlHarness::waitFor([&] { return onlyActive.state.load()->hasValue(); }));
        QCOMPARE(onlyActive.state.otherSeasons()->count(), 0);

        // The notice about no active season goes with the active group alone: it shows here
        // although the other group has a card.
        Seasons none({QJsonObject{{"id", "c"}, {"state", "CLOSED"}}});
        none.state.start();
        QVERIFY(QmlHarness::waitFor([&] { return none.state.load()->hasValue(); }));
        QVERIFY(none.state.noActiveShown());
        QCOMPARE(none.state.otherSeasons()->count(), 1);
    }

    void destinationAndTables()
    {
        Seasons f;
        // Given before start(): when the loaded list contains this id, the state selects it and
        // requests its table without a call to select().
        f.state.setDestinationSeason("s-spring");
        // The empty second object drives the row defaults checked below: "Игрок" for the name, a
        // dash for the place and 0 for the total.
        f.service.enqueue("GET", kBoard, FakeResponse::json(json(QJsonObject{{"items", QJsonArray{
            QJsonObject{{"place", 1}, {"displayName", "Анна"}, {"total", 40}}, QJsonObject{}}}})));
        f.state.start();
        QVERIFY(QmlHarness::waitFor([&] { return f.state.tableRows()->count() == 2; }));
        QCOMPARE(f.state.selectedSeason(), "s-spring");
        const auto first = f.service.requestsTo(kBoard).first();
        QCOMPARE(queryValue(first, "scopeType"), "SEASON_GLOBAL");
        QCOMPARE(queryValue(first, "scopeKey"), "s-spring");
        QCOMPARE(f.state.tableRows()->field(1, "name").toString(), "Игрок");
        QCOMPARE(f.state.tableRows()->field(1, "place").toString(), "—");
        QCOMPARE(f.state.tableRows()->field(1, "total").toString(), "0");

        // Another season: the previous table stays until the answer; a failure replaces it.
        f.service.enqueue("GET", kBoard, FakeResponse::held());
        f.state.select("s-autumn");
        // Three requests in total: the season list, the table of s-spring and now the table of
        // s-autumn.
        QVERIFY(f.service.waitForRequests(3));
        // shown() stays Ready with the two old rows while the new load runs, so the table does not
        // blink empty on a change of season.
        QCOMPARE(f.state.table()->shown(), LoadState::Status::Ready);
        QCOMPARE(f.state.tableRows()->count(), 2);
        QVERIFY(f.service.release(FakeResponse::json(500, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return f.state.table()->shown() == LoadState::Status::Failed; }));
        // Queued before select(), since selecting the season that is already selected must send a
        // new request. If it were ignored as no change, the failed table could not be loaded
        // again.
        f.service.enqueue("GET", kBoard, FakeResponse::json(R"({"items": []})"));
        f.state.select(f.state.selectedSeason()); // "Повторить"
        QVERIFY(QmlHarness::waitFor([&] { return f.state.table()->shown() == LoadState::Status::Ready; }));
        QCOMPARE(f.state.tableRows()->count(), 0);
        QCOMPARE(queryValue(f.service.requestsTo(kBoard).last(), "scopeKey"), "s-autumn");

        Seasons missing;
        missing.state.setDestinationSeason("gone");
        missing.state.start();
        QVERIFY(QmlHarness::waitFor([&] { return missing.state.load()->hasValue(); }));
        // Gives an unwanted table request time to reach the service. Without the pause the check
        // for no requests could pass before the request had arrived.
        QTest::qWait(30);
        QVERIFY(missing.state.selectedSeason().isEmpty());
        QVERIFY(missing.service.requestsTo(kBoard).isEmpty());
    }

    void summaryCard_data()
    {
        QTest::addColumn<QJsonObject>("ages");
        QTest::addColumn<QJsonObject>("leagues");
        QTest::addColumn<bool>("boardFails");
        // The expected texts in the order title, line, nextLine, placeLine, note; an empty string
        // means that the card leaves that text out.
        QTest::addColumn<QStringList>("lines");
        // The "membership" object marks the league as the player's own. In the first row BRONZE
        // comes first in the list but has no membership, so the card takes SILVER.
        const QJsonObject member{{"kind", "STANDARD"}, {"code", "SILVER"}, {"name", "Серебро"}, {"maxRating", 999},
                                 {"membership", QJsonObject{}}, {"badgeKey", "league-silver"}};
        // The next league starts one point above maxRating: 999 + 1 - 990 = 10 points to go.
        QTest::newRow("10 points to the next league")
            << QJsonObject{{"enabled", false}}
            << QJsonObject{{"ratingTotal", 990}, {"leagues", QJsonArray{QJsonObject{{"kind", "STANDARD"}, {"code", "BRONZE"}, {"name", "Бронза"}}, member}}}
            << false << QStringList({"Серебро", "990 очков рейтинга", "До следующей лиги: 10 очков", "Общий рейтинг: 215 место", ""});
        // With 1000 points the remainder is 999 + 1 - 1000 = 0, so the line is dropped. The failed
        // leaderboard costs only the place line; the card as a whole must still be Ready.
        QTest::newRow("at the top: no remainder; no place without a leaderboard")
            << QJsonObject{{"enabled", false}} << QJsonObject{{"ratingTotal", 1000}, {"leagues", QJsonArray{member}}} << true
            << QStringList({"Серебро", "1000 очков рейтинга", "", "", ""});
        // A rating sent as text counts as 0, and without a "leagues" list the title falls back to
        // the general one.
        QTest::newRow("no standard membership")
            << QJsonObject{{"enabled", false}} << QJsonObject{{"ratingTotal", "x"}} << false
            << QStringList({"Мои лиги", "0 очков рейтинга", "", "Общий рейтинг: 215 место", ""});
        // With age leagues enabled the rating comes from "current". Its code AGE_X is not in the
        // list, so there is no name to show and the title asks to determine the league. The place
        // stays empty although the board would answer 215.
        QTest::newRow("age leagues, current code not listed")
            << QJsonObject{{"enabled", true}, {"current", QJsonObject{{"leagueCode", "AGE_X"}, {"ratingTotal", 55}}},
                           {"leagues", QJsonArray{QJsonObject{{"code", "AGE_6_9"}, {"name", "Лига 6–9"}}}}}
            << QJsonObject{} << false << QStringList({"Определить лигу", "55 рейтинговых баллов", "", "", "Возрастная группа и выбор лиги"});
    }
    void summaryCard()
    {
        QFETCH(QJsonObject, ages);
        QFETCH(QJsonObject, leagues);
        QFETCH(bool, boardFails);
        QFETCH(QStringList, lines);
        Summary f;
        f.service.setAnswer("GET", kAges, FakeResponse::json(json(ages)));
        f.service.setAnswer("GET", kLeagues, FakeResponse::json(json(leagues)));
        f.service.setAnswer("GET", kBoard, boardFails ? FakeResponse::json(500, "{}")
                                                      : FakeResponse::json(R"({"items": [], "me": {"place": 215}})"));
        f.state.start();
        QVERIFY(f.settled());
        QCOMPARE(f.state.load()->shown(), LoadState::Status::Ready);
        QCOMPARE(QStringList({f.state.title(), f.state.line(), f.state.nextLine(), f.state.placeLine(), f.state.note()}), lines);
        // The texts alone would not reveal a needless request. An official card must not ask for
        // the ordinary leagues, while the other kind takes its place from the GLOBAL board.
        if (f.state.official())
            QVERIFY(f.service.requestsTo(kLeagues).isEmpty());
        else
            QCOMPARE(queryValue(f.service.requestsTo(kBoard).first(), "scopeType"), "GLOBAL");
    }

    void summaryWhileLoadingAndAfterAFailure()
    {
        Summary f;
        f.service.setAnswer("GET", kAges, FakeResponse::json(R"({"enabled": false})"));
        // Only the leagues request fails, so the failure of the card comes from it. A failed board
        // is tolerated, as summaryCard shows.
        f.service.setAnswer("GET", kLeagues, FakeResponse::json(500, "{}"));
        f.service.setAnswer("GET", kBoard, FakeResponse::json("{}"));
        f.state.start();
        // Read straight after start(), before the event loop has delivered an answer, so these are
        // the texts of a card that is still loading. The same texts must come back after the
        // failure.
        QCOMPARE(f.state.title(), "Мои лиги");
        QCOMPARE(f.state.line(), "Уровень игры и специальные лиги");
        QVERIFY(f.settled());
        QCOMPARE(f.state.load()->shown(), LoadState::Status::Failed);
        QCOMPARE(f.state.title(), "Мои лиги");
        QCOMPARE(f.state.line(), "Уровень игры и специальные лиги");
        QVERIFY(f.state.badgeCode().isEmpty());
    }

    void views()
    {
        Seasons f;
        // One board answer serves both views: the four rows fill the season table, and "me" gives
        // the card its place.
        f.service.setAnswer("GET", kBoard, FakeResponse::json(json(QJsonObject{{"items", rows(1, 4)}, {"me", QJsonObject{{"place", 3}}}})));
        f.service.setAnswer("GET", kAges, FakeResponse::json(R"({"enabled": false})"));
        f.service.setAnswer("GET", kLeagues, FakeResponse::json(json(QJsonObject{{"ratingTotal", 990}, {"leagues", QJsonArray{
            QJsonObject{{"kind", "STANDARD"}, {"code", "SILVER"}, {"name", "Серебро"}, {"maxRating", 999}, {"membership", QJsonObject{}}, {"badgeKey", "league-silver"}}}}})));
        {
            // The harness lives in its own block, so the first page is gone before the second
            // harness is created.
            QmlHarness harness(QSize(1280, 1300));
            QVariantMap props = f.pageProperties();
            props.insert("destinationSeason", "s-autumn");
            QQuickItem *page = loadPage(harness, "R4SeasonCatalog.qml", props);
            QVERIFY2(page, qPrintable(harness.lastErrors()));
            auto *state = page->property("seasonState").value<R4SeasonCatalogState *>();
            QVERIFY(QmlHarness::waitFor([&] { return state->tableRows()->count() == 4; }));
            harness.settle();
            harness.screenshot("seasons");
            // A click on the header of another season has to reach the state through QML, which
            // the change of selectedSeason() proves.
            QVERIFY(harness.click(harness.findInScene("seasonTable_s-spring")));
            QVERIFY(QmlHarness::waitFor([&] { return state->selectedSeason() == "s-spring"; }));
        }
        {
            QmlHarness harness(QSize(560, 200));
            QQuickItem *card = loadPage(harness, "R4LeagueSummary.qml", f.pageProperties());
            QVERIFY2(card, qPrintable(harness.lastErrors()));
            // The card is loaded without a page to size it, so the test does that: 20 + 520 + 20
            // fills the window width of 560.
            card->setWidth(520);
            card->setPosition({20, 20});
            auto *state = card->property("summaryState").value<R4LeagueSummaryState *>();
            QVERIFY(QmlHarness::waitFor([&] { return state->load()->shown() == LoadState::Status::Ready; }));
            harness.settle(100);
            harness.screenshot("league-summary");
        }
    }
};

QTEST_MAIN(TestSeasonsLeagueSummary)
#include "tst_seasons_league_summary.moc"

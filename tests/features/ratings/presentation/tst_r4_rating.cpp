// The Rating section against the fake service: scopes, league chips, paging at page edges,
// late answers of an earlier choice, failures, author rows and the view.
#include "rating_testing.h"

#include "core/async/load_state.h"
#include "features/ratings/presentation/r4_rating_state.h"

#include <QtTest>

using namespace RatingTesting;

namespace {

const QString kSummary = QStringLiteral("/v1/player/ratings/summary");
const QString kAges = QStringLiteral("/v1/player/age-leagues");
const QString kBoard = QStringLiteral("/v1/player/ratings/leaderboard");
const QString kAuthors = QStringLiteral("/v1/player/ratings/authors");

// Answers the summary and the age leagues by default, with SILVER as the player's league, and
// leaves the leaderboard to the test. The constructor starts nothing: loading begins with start()
// or selectScope(), so a test can still replace an answer before that.
struct Fixture : Base {
    R4RatingState state;

    explicit Fixture(const QJsonObject &ages = {{"current", QJsonObject{{"leagueCode", "SILVER"}}},
                                                  {"leagues", QJsonArray{QJsonObject{{"code", "BRONZE"}, {"name", "Бронза"}},
                                                                         QJsonObject{{"code", "SILVER"}, {"name", "Серебро"}}}}},
                     const QJsonArray &summary = {})
    {
        attach(state);
        service.setAnswer("GET", kSummary, FakeResponse::json(json(summary)));
        service.setAnswer("GET", kAges, FakeResponse::json(json(ages)));
    }
    // Waits while the status is Loading and also returns true after a failure, so tests that care
    // check the status themselves. It returns at once if no load is running, so call it after the
    // step that starts one.
    bool settled()
    {
        return QmlHarness::waitFor([this] { return state.load()->status() != LoadState::Status::Loading; });
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto &row : state.rows()->rows())
            out << row.name;
        return out;
    }
    // Writes each leaderboard request as scope/key@offset, for example "LEAGUE/SILVER@0", in the
    // order the service got them. Requests to other paths are left out.
    QStringList boardCalls() const
    {
        QStringList out;
        for (const auto &r : service.requestsTo(kBoard))
            out << queryValue(r, "scopeType") + u'/' + queryValue(r, "scopeKey") + u'@' + queryValue(r, "offset");
        return out;
    }
};

// Both ends are included: playerNames(1, 10) gives ten names. The wording has to match the names
// that rows() puts into the answers.
QStringList playerNames(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("Игрок %1").arg(i);
    return out;
}

} // namespace

class TestR4Rating : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Walks through three pages whose edges overlap. Rows already shown must be dropped, the
    // offset must come from the answer and not from the row count, and a missing next offset must
    // end the paging.
    void pagesJoinWithoutLossOrRepeat()
    {
        Fixture f;
        // Page 2 starts with the last row of page 1 and repeats a row of its own; page 3 ends it.
        QJsonArray second = rows(10, 11);
        // rows(10, 11) holds players 10 to 20. Adding player 12 again at index 3 makes 12 items,
        // of which player 10 is already on page 1 and one 12 is a repeat, so 10 new rows remain
        // and the table ends at 20.
        second.insert(3, rows(12, 1).first());
        f.service.enqueue("GET", kBoard, FakeResponse::json(json(page(rows(1, 10), 10, {{"accountId", "a3"}, {"place", 3}, {"total", 4997}}))));
        // Held so that the second press below really falls into the time when page 2 is still
        // loading.
        f.service.enqueue("GET", kBoard, FakeResponse::held());
        f.service.enqueue("GET", kBoard, FakeResponse::json(json(page(rows(21, 4), std::nullopt))));
        f.state.start();
        QVERIFY(f.settled());
        QCOMPARE(f.names(), playerNames(1, 10));
        QVERIFY(f.state.meShown());
        QCOMPARE(f.state.mePlace(), "3 место");
        // "me" has the account a3, which is the third row, so index 2 is marked as the player's
        // own.
        QVERIFY(f.state.rows()->rows().at(2).own);
        QVERIFY(f.state.moreShown());

        f.state.loadMore();
        QVERIFY(f.state.loadingMore());
        QCOMPARE(f.state.moreText(), "Загружаем…");
        f.state.loadMore(); // a second press while the first runs asks nothing
        // Four requests in all, two of them for the leaderboard as checked below; the others come
        // from the first load.
        QVERIFY(f.service.waitForRequests(4));
        QTest::qWait(30);
        QCOMPARE(f.service.requestsTo(kBoard).size(), 2);
        QVERIFY(f.service.release(FakeResponse::json(json(page(second, 20)))));
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.loadingMore(); }));
        QCOMPARE(f.names(), playerNames(1, 20));

        f.state.loadMore();
        // Waits for the count as well as for the end of loading, so the check cannot pass before
        // the third page was asked for.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.requestsTo(kBoard).size() == 3 && !f.state.loadingMore(); }));
        QCOMPARE(f.names(), playerNames(1, 24));
        QVERIFY(!f.state.moreShown()); // no "nextOffset": the paging ends
        f.state.loadMore();
        QTest::qWait(30);
        // The last loadMore() added no fourth entry. Offsets 10 and 20 are the ones the answers
        // named.
        QCOMPARE(f.boardCalls(), QStringList({"GLOBAL/global@0", "GLOBAL/global@10", "GLOBAL/global@20"}));
        QCOMPARE(f.service.requestsTo(kBoard).last().header("Authorization"), QByteArray("Bearer tok"));
    }

    void leagueChipsAndKeys_data()
    {
        QTest::addColumn<QJsonObject>("ages");
        QTest::addColumn<QJsonArray>("summary");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("calls");
        // Two summary entries, of which the state must take the LEAGUE one and pass over GLOBAL.
        const QJsonArray leagueEntry{QJsonObject{{"scopeType", "GLOBAL"}, {"scopeKey", "global"}},
                                     QJsonObject{{"scopeType", "LEAGUE"}, {"scopeKey", "CITY_KZN"}}};
        // The star marks the selected chip and is added by the test, while " · моя" belongs to the
        // label. SILVER comes second in the list, so picking it shows that the own league beats
        // the order.
        QTest::newRow("own league selected and marked")
            << QJsonObject{{"current", QJsonObject{{"leagueCode", "SILVER"}}},
                           {"leagues", QJsonArray{QJsonObject{{"code", "BRONZE"}, {"name", "Бронза"}},
                                                  QJsonObject{{"code", "SILVER"}, {"name", "Серебро"}}}}}
            << QJsonArray() << QStringList({"Бронза", "*Серебро · моя"}) << QStringList({"LEAGUE/SILVER@0"});
        QTest::newRow("no own league: the first")
            << QJsonObject{{"leagues", QJsonArray{QJsonObject{{"code", "BRONZE"}, {"name", "Бронза"}},
                                                  QJsonObject{{"code", "SILVER"}, {"name", "Серебро"}}}}}
            << QJsonArray() << QStringList({"*Бронза", "Серебро"}) << QStringList({"LEAGUE/BRONZE@0"});
        // Without any leagues there are no chips, but the key from the summary still gives a
        // table, and paging goes on with that same key at offset 10.
        QTest::newRow("no leagues: the summary's league entry") << QJsonObject{} << leagueEntry << QStringList()
                                                                << QStringList({"LEAGUE/CITY_KZN@0", "LEAGUE/CITY_KZN@10"});
        QTest::newRow("no leagues, no entry: nothing asked") << QJsonObject{} << QJsonArray() << QStringList() << QStringList();
    }
    void leagueChipsAndKeys()
    {
        QFETCH(QJsonObject, ages);
        QFETCH(QJsonArray, summary);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, calls);
        Fixture f(ages, summary);
        // Each leaderboard call gets this same page, so the paging step is checked by its request
        // and not by new rows.
        f.service.setAnswer("GET", kBoard, FakeResponse::json(json(page(rows(1, 10), 10))));
        f.state.selectScope(R4RatingState::Scope::League);
        QVERIFY(f.settled());
        QStringList shown;
        for (const QVariant &chip : f.state.leagueChips()) {
            const QVariantMap map = chip.toMap();
            shown << (map.value("selected").toBool() ? "*" : "") + map.value("label").toString();
        }
        QCOMPARE(shown, chips);
        QCOMPARE(f.state.chipsShown(), !chips.isEmpty());
        // No league key means no table to ask for: the section shows its empty text instead of a
        // failure and offers no further page.
        if (calls.isEmpty()) {
            QVERIFY(f.state.emptyShown());
            QCOMPARE(f.state.emptyTitle(), "Рейтинг формируется");
            QVERIFY(!f.state.moreShown());
        } else {
            f.state.loadMore();
            QVERIFY(QmlHarness::waitFor([&] { return !f.state.loadingMore(); }));
        }
        // Compares as many calls as the row lists, so rows that name one call leave the paging
        // request unchecked.
        QCOMPARE(f.boardCalls().mid(0, calls.size()), calls);
        // Paging asks the leaderboard again but not the summary.
        QCOMPARE(f.service.requestsTo(kSummary).size(), 1);
    }

    void choosingALeagueChipAsksOnlyItsTable()
    {
        Fixture f;
        f.service.setAnswer("GET", kBoard, FakeResponse::json(json(page(rows(1, 3), 3))));
        f.state.selectScope(R4RatingState::Scope::League);
        QVERIFY(f.settled());
        // Drops the requests of the first load, so that what follows belongs to the chip alone.
        f.service.clearRequests();
        f.state.selectLeague("BRONZE");
        QVERIFY(f.settled());
        QCOMPARE(f.boardCalls(), QStringList({"LEAGUE/BRONZE@0"}));
        // Picking a chip here just looks at another league. Moving to a league is a POST, so a
        // request with that method would mean the player had been moved.
        for (const auto &r : f.service.requests())
            QCOMPARE(r.method, QByteArray("GET"));
        f.state.selectScope(R4RatingState::Scope::Global);
        QVERIFY(f.settled());
        // The fixture's own league is SILVER, so a state that forgot the choice would ask for
        // SILVER here.
        f.state.selectScope(R4RatingState::Scope::League);
        QVERIFY(f.settled());
        QCOMPARE(f.boardCalls().last(), "LEAGUE/BRONZE@0"); // the choice survives scope changes
    }

    // The League request is left hanging while Global is chosen and answered, and then the old
    // answer arrives. It must change neither the rows nor the offset for the next page.
    void anEarlierChoiceAnswersLate()
    {
        Fixture f;
        f.service.setHandler("GET", kBoard, [](const RecordedRequest &r) {
            if (queryValue(r, "scopeType") == "LEAGUE") {
                FakeResponse held = FakeResponse::held();
                return held;
            }
            return FakeResponse::json(json(page(rows(100, 5), 5)));
        });
        f.state.selectScope(R4RatingState::Scope::League);
        // The League request must have reached the service before the scope changes, otherwise
        // there would be no late answer to release.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        f.state.selectScope(R4RatingState::Scope::Global);
        QVERIFY(f.settled());
        // The late page differs in both parts from the Global one: players 1 to 10 with next
        // offset 10, against players 100 to 104 with next offset 5.
        QVERIFY(f.service.release(FakeResponse::json(json(page(rows(1, 10), 10)))));
        QTest::qWait(50);
        QCOMPARE(f.state.scope(), R4RatingState::Scope::Global);
        QCOMPARE(f.names(), playerNames(100, 104));
        f.state.loadMore();
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.loadingMore(); }));
        // Offset 5 comes from the Global answer; 10 would mean that the late one had overwritten
        // the paging.
        QCOMPARE(f.boardCalls().last(), "GLOBAL/global@5");
    }

    void failures()
    {
        Fixture f;
        f.service.enqueue("GET", kBoard, FakeResponse::json(500, "{}"));
        f.state.start();
        QVERIFY(f.settled());
        QCOMPARE(f.state.load()->shown(), LoadState::Status::Failed);
        QCOMPARE(f.state.rows()->count(), 0);
        // Three answers in order: the reload succeeds, the next page fails with 503, and its retry
        // brings the last two rows.
        f.service.enqueue("GET", kBoard, FakeResponse::json(json(page(rows(1, 10), 10))));
        f.service.enqueue("GET", kBoard, FakeResponse::json(503, "{}"));
        f.service.enqueue("GET", kBoard, FakeResponse::json(json(page(rows(11, 2), std::nullopt))));
        f.state.load()->reload(); // "Повторить"
        QVERIFY(f.settled());
        QCOMPARE(f.state.rows()->count(), 10);
        f.state.loadMore();
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.loadingMore(); }));
        // A failed further page has its own text and leaves the loaded rows and the button in
        // place, unlike a failed first load, which shows no rows.
        QCOMPARE(f.state.loadMoreError(), "Не удалось загрузить участников. Попробуйте ещё раз.");
        QCOMPARE(f.state.rows()->count(), 10);
        QVERIFY(f.state.moreShown());
        f.state.loadMore();
        QVERIFY(f.state.loadMoreError().isEmpty()); // cleared by the next try
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.loadingMore(); }));
        QCOMPARE(f.state.rows()->count(), 12);
        // The retry repeats offset 10: a failed page does not move the paging on, so no
        // participants are skipped.
        QCOMPARE(f.boardCalls(), QStringList({"GLOBAL/global@0", "GLOBAL/global@0", "GLOBAL/global@10", "GLOBAL/global@10"}));

        Fixture ages;
        // Replaces the answer set by the fixture. The age leagues are part of the first load, so
        // their failure fails the whole section.
        ages.service.setAnswer("GET", kAges, FakeResponse::json(500, "{}"));
        ages.state.start();
        QVERIFY(ages.settled());
        QCOMPARE(ages.state.load()->shown(), LoadState::Status::Failed); // also in the global scope
    }

    void rowsAsDrawn()
    {
        Fixture f;
        // Three rows for three cases: one with all fields, one with nearly nothing, and one with
        // an avatar key. The first has both names and a padded city; the second has a city made of
        // blanks.
        f.service.setAnswer("GET", kBoard, FakeResponse::json(json(QJsonObject{
            {"items", QJsonArray{QJsonObject{{"accountId", 7}, {"place", 1}, {"fullName", "Анна Котова"}, {"displayName", "anna"},
                                             {"city", " Казань "}, {"total", 1200}},
                                 QJsonObject{{"accountId", "x"}, {"city", "  "}},
                                 QJsonObject{{"accountId", "y"}, {"place", 3}, {"displayName", "Лев"}, {"avatarKey", "avatar-fox"}}}},
            {"me", QJsonObject{{"accountId", 7}, {"place", 1}, {"total", 1200}}}})));
        f.state.start();
        QVERIFY(f.settled());
        // A reference into the model, so these checks must come before anything that reloads the
        // rows.
        const auto &r = f.state.rows()->rows();
        QCOMPARE(r.size(), 3);
        // fullName is preferred to displayName, which is used when there is no full name.
        QCOMPARE(r[0].name, "Анна Котова");
        QCOMPARE(r[0].detail, "Казань");
        QVERIFY(r[0].own);
        QCOMPARE(r[0].tone, RatingRowsModel::Tone::Gold); // first place wins over own
        QCOMPARE(r[1].name, "Участник");
        // A missing place is shown as a dash and a missing total as 0; the blank city is trimmed
        // to nothing, so there is no detail text.
        QCOMPARE(r[1].place, "—");
        QCOMPARE(r[1].total, "0");
        QCOMPARE(r[1].detail, "");
        QCOMPARE(r[1].avatarKey, "avatar-neon-bird");
        QCOMPARE(r[1].tone, RatingRowsModel::Tone::Plain);
        QCOMPARE(r[2].avatarKey, "avatar-fox");
        QVERIFY(!f.state.moreShown());

        Fixture a;
        a.service.setAnswer("GET", kAuthors, FakeResponse::json(json(QJsonObject{{"items", QJsonArray{
            QJsonObject{{"place", 1}, {"displayName", "Анна"}, {"average", 8.5}, {"voteCount", 12}},
            QJsonObject{{"displayName", "Илья"}}}}})));
        a.state.selectScope(R4RatingState::Scope::Authors);
        QVERIFY(a.settled());
        QCOMPARE(a.state.heading(), "Авторы пакетов");
        QCOMPARE(a.state.caption(), "Оценка / 10 · голосов");
        const auto &ar = a.state.rows()->rows();
        // The average is written with a decimal comma. Without an average the text says so, while
        // a missing vote count reads as 0.
        QCOMPARE(ar[0].total, "8,5");
        QCOMPARE(ar[0].detail, "Голосов: 12");
        QCOMPARE(ar[1].total, "Нет оценок");
        QCOMPARE(ar[1].detail, "Голосов: 0");
        QCOMPARE(ar[1].place, "—");
        // The authors scope loads without the summary, which the player scopes do ask for.
        QVERIFY(a.service.requestsTo(kSummary).isEmpty());
        QVERIFY(!a.state.moreShown());
    }

    // Season is not a table of this section: choosing it emits a signal and leaves the scope, the
    // rows and the service untouched.
    void seasonsTabOpensTheCatalogue()
    {
        Fixture f;
        f.service.setAnswer("GET", kBoard, FakeResponse::json(json(page(rows(1, 10), 10))));
        f.state.start();
        QVERIFY(f.settled());
        QSignalSpy opened(&f.state, &R4RatingState::seasonsRequested);
        f.service.clearRequests();
        f.state.selectScope(R4RatingState::Scope::Season);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(f.state.scope(), R4RatingState::Scope::Global);
        QCOMPARE(f.state.rows()->count(), 10);
        // Leaves time for a stray request to arrive before the list is checked.
        QTest::qWait(30);
        QVERIFY(f.service.requests().isEmpty());
    }

    void view()
    {
        Fixture f;
        // Makes a page from the requested offset: 0 gives rows 1 to 10 with next offset 10, and 10
        // gives rows 11 to 20 with next offset 20. The paging never ends, so the button stays.
        f.service.setHandler("GET", kBoard, [](const RecordedRequest &r) {
            const int offset = queryValue(r, "offset").toInt();
            QJsonArray items = rows(offset + 1, 10);
            return FakeResponse::json(json(page(items, offset + 10, {{"accountId", "a2"}, {"place", 2}, {"total", 4998}})));
        });
        QmlHarness harness;
        // From here on the name page hides the helper page(), so the handler that calls it has to
        // stay above this line. The QML page has its own state; f.state takes no part.
        QQuickItem *page = loadPage(harness, "R4Rating.qml", f.pageProperties());
        QVERIFY2(page, qPrintable(harness.lastErrors()));
        auto *state = page->property("ratingState").value<R4RatingState *>();
        QVERIFY(state);
        // The button shows up once a first page with a next offset is in, so it also tells that
        // loading is over.
        QVERIFY(QmlHarness::waitFor([&] { return harness.find("ratingMore") && harness.find("ratingMore")->isVisible(); }));
        harness.screenshot("rating-global");
        // The button comes after the participants, so the list is scrolled to its end before the
        // click.
        scrollToEnd(harness, "rating-participants-scroll");
        QVERIFY(harness.click(harness.find("ratingMore")));
        QVERIFY(QmlHarness::waitFor([&] { return state->rows()->count() == 20; }));
        QVERIFY(harness.click(harness.findInScene("ratingTab_Лиги")));
        // A change of scope starts again at offset 0, so the count falls from 20 to 10; adding to
        // the old rows would give more. The SILVER chip comes from the fixture's age leagues.
        QVERIFY(QmlHarness::waitFor([&] { return harness.findInScene("leagueChip_SILVER") != nullptr && state->rows()->count() == 10; }));
        harness.settle();
        harness.screenshot("rating-league");
    }
};

QTEST_MAIN(TestR4Rating)
#include "tst_r4_rating.moc"

// The favourites record, the heart, the favourites page and the filter sheet against the fake
// service and the in-memory keychain.
#include "../../product_fixture.h"

#include "presentation_v4/features/tournaments/favorite_tournaments_screen_state.h"
#include "presentation_v4/features/tournaments/r4_favorite_store.h"
#include "presentation_v4/features/tournaments/tournament_filter_sheet_state.h"

#include <QtTest>

namespace {

const QString catalogPath = QStringLiteral("/v1/player/tournaments");

// Reads the stored text straight from the fake keychain, past the store, so a test sees what was
// really written. An absent entry comes back as an empty optional and so differs from an entry
// that holds text.
std::optional<QString> record(ProductFixture &f)
{
    return f.platform.keychain.value(KeychainChannel::setGuest, R4FavoriteStore::recordKey);
}

} // namespace

// Each slot builds its own ProductFixture, so the keychain and the fake service start afresh,
// while the favourites store is reached through shared(). That is why a slot that needs a certain
// record writes it to the keychain before anything reads it.
class TestFavoritesAndFilterSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rapidTogglesOnTwoTournamentsKeepBoth()
    {
        ProductFixture f;
        f.platform.keychain.setValue(KeychainChannel::setGuest, R4FavoriteStore::recordKey, QStringLiteral("t-old"));
        R4FavoriteStore &store = R4FavoriteStore::shared();
        QList<bool> answers;
        // A coroutine that runs until its first suspension and then returns, so three calls in a
        // row overlap. The id is taken by value because the coroutine frame has to own it after
        // the caller's temporary is gone. Answers are appended in the order in which the toggles
        // finish.
        auto toggle = [&](QString id) -> QCoro::Task<void> { answers.append(co_await store.toggle(id)); };
        toggle(QStringLiteral("t-a"));
        toggle(QStringLiteral("t-b"));
        toggle(QStringLiteral("t-old"));
        QVERIFY(QmlHarness::waitFor([&] { return answers.size() == 3; }));
        // True means the id is now a favourite, false that it was removed. Starting from "t-old",
        // adding t-a and t-b and removing t-old must leave "t-a|t-b". If two toggles read the same
        // old record, the later write would wipe out the earlier one and an id would be missing.
        QCOMPARE(answers, (QList<bool>{true, true, false}));
        QCOMPARE(record(f), QStringLiteral("t-a|t-b"));

        // Twice: gone again; an emptied record is written as the empty text and loads as nothing.
        waitTask(store.toggle(QStringLiteral("t-a")));
        QCOMPARE(waitTask(store.toggle(QStringLiteral("t-b"))), false);
        QCOMPARE(record(f), QString());
        QVERIFY(waitTask(store.load()).isEmpty());

        // A failed write does not stop the toggles behind it.
        f.platform.keychain.failNext(KeychainChannel::methodWrite, QStringLiteral("OtherError"));
        // Set inside the coroutine below and checked after the toggle behind it has finished,
        // which proves that the error reached its own caller and not the next one.
        bool failed = false;
        auto failing = [&]() -> QCoro::Task<void> {
            try { co_await store.toggle(QStringLiteral("t-x")); } catch (const KeychainError &) { failed = true; }
        };
        // Started without waiting, so the toggle of t-y lines up behind one that is about to fail.
        // The prepared failure covers one write, and the toggle that comes first has to use it up.
        failing();
        QVERIFY(waitTask(store.toggle(QStringLiteral("t-y"))));
        QVERIFY(failed);
        // t-x is absent as well: the toggle whose write failed leaves nothing behind for the next
        // one to save along with its own id.
        QCOMPARE(record(f), QStringLiteral("t-y"));

        // Parts split on "|" and empty parts are dropped.
        f.platform.keychain.setValue(KeychainChannel::setGuest, R4FavoriteStore::recordKey, QStringLiteral("|a||b|a|"));
        // Split, the text gives "", a, "", b, a, "". Without the empty parts that is a, b, a, and
        // the repeated a is dropped too, which leaves a, b in the order of first appearance.
        QCOMPARE(waitTask(store.load()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void heartShowsAndTogglesTheRecord()
    {
        ProductFixture f;
        f.platform.keychain.setValue(KeychainChannel::setGuest, R4FavoriteStore::recordKey, QStringLiteral("t-2"));
        QmlHarness harness(QSize(300, 120));
        // Only heart1 has a changed callback, so the list "seen" records the toggles of that heart
        // and nothing from heart2.
        QVERIFY2(harness.loadText(R"(import QtQuick
import Velmora
Row {
    property var seen: []
    R4FavoriteButton { objectName: "heart1"; tournamentId: "t-1"; changed: function(now) { seen.push(now) } }
    R4FavoriteButton { objectName: "heart2"; tournamentId: "t-2" }
})"), qPrintable(harness.lastErrors()));
        auto *heart1 = harness.find<QQuickItem>(QStringLiteral("heart1"));
        auto *heart2 = harness.find<QQuickItem>(QStringLiteral("heart2"));
        // The hearts learn their state from the keychain after they are created, so the filled one
        // has to be waited for. Checking heart1 before that would prove little, since an unloaded
        // heart could look empty as well.
        QVERIFY(QmlHarness::waitFor([&] { return heart2->property("favorite").toBool(); }));
        QVERIFY(!heart1->property("favorite").toBool());
        auto *icon = heart2->findChild<QQuickItem *>(QStringLiteral("favoriteIcon"));
        QCOMPARE(icon->property("text").toString(), QStringLiteral("favorite"));

        // Two quick taps on the two hearts: both land in the record.
        QVERIFY(harness.click(heart1));
        QVERIFY(harness.click(heart2));
        // One wait covers both hearts because the taps overlap. From "t-2", the first tap adds t-1
        // and the second removes t-2, so the record must end as "t-1" whatever the hearts show in
        // between.
        QVERIFY(QmlHarness::waitFor([&] {
            return heart1->property("favorite").toBool() && !heart2->property("favorite").toBool();
        }));
        QCOMPARE(record(f), QStringLiteral("t-1"));
        QCOMPARE(harness.root()->property("seen").toList(), QVariantList{true});

        // A keychain failure leaves the heart as it was.
        f.platform.keychain.failNext(KeychainChannel::methodRead, QStringLiteral("OtherError"));
        QVERIFY(harness.click(heart1));
        // The expected outcome is that nothing changes, so there is no condition to wait for. The
        // fixed pause gives the failed read time to reach the heart before its state is checked.
        harness.settle(100);
        QVERIFY(heart1->property("favorite").toBool());
        QCOMPARE(record(f), QStringLiteral("t-1"));
    }

    void favoritesPageListsFavoritesOfTheFirstPage()
    {
        ProductFixture f;
        // The three ids cover different cases: t-3 and t-1 are on the page that the service
        // returns, in the opposite order, and t-elsewhere is not on it. The last one must not be
        // listed, yet must not be lost from the record either.
        f.platform.keychain.setValue(KeychainChannel::setGuest, R4FavoriteStore::recordKey,
                                     QStringLiteral("t-3|t-1|t-elsewhere"));
        // Holding the answer back keeps the page in its loading state until release() below, so
        // the loading title can be checked without a race.
        f.service.enqueue("GET", catalogPath, FakeResponse::held());
        QmlHarness harness(QSize(1280, 820));
        QVERIFY2(harness.loadText("import Velmora\nR4FavoriteTournamentsScreen { property string openedId; "
                                  "onTournamentOpened: (id) => { openedId = id } }\n",
                                  {{QStringLiteral("clients"), QVariant::fromValue(f.clients.get())}}),
                 qPrintable(harness.lastErrors()));
        QVERIFY(f.service.waitForRequests(1));
        QCOMPARE(itemText(harness, QStringLiteral("stateTitle")), QStringLiteral("Загружаем избранное"));
        QCOMPARE(f.service.requests().first().header("authorization"), QByteArray("Bearer A1"));
        QCOMPARE(f.service.requests().first().query, QStringLiteral("includePreviews=true")); // the first page, no cursor

        const QJsonArray all{
            ProductFixture::tournament(QStringLiteral("t-1"), QStringLiteral("Осенний кубок"), {{"trophyKey", "trophy-04"}}),
            ProductFixture::tournament(QStringLiteral("t-2"), QStringLiteral("Не избранный")),
            ProductFixture::tournament(QStringLiteral("t-3"), QStringLiteral("Космическая викторина"), {{"trophyKey", "trophy-07"}})};
        QVERIFY(f.service.release(FakeResponse::json(ProductFixture::page(all))));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("favoritesList")); }));
        auto *state = harness.root()->findChild<FavoriteTournamentsScreenState *>();
        // Three tournaments are served and three ids are stored, but they share two: t-2 is not a
        // favourite and t-elsewhere is not on the page.
        QCOMPARE(state->model()->rowCount(), 2);
        QCOMPARE(state->model()->cards().at(0).title, QStringLiteral("Осенний кубок")); // the catalogue's order
        QCOMPARE(state->model()->cards().at(1).tournamentId, QStringLiteral("t-3"));
        // The number in the object name is the row, so favoriteCard_1 is the second card, t-3.
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("favoriteCard_1"))));
        QCOMPARE(harness.root()->property("openedId").toString(), QStringLiteral("t-3"));
        harness.settle(50);
        harness.screenshot(QStringLiteral("favorites_page"));

        // Unliking one reloads the page; with nothing left the empty panel shows.
        f.service.setAnswer("GET", catalogPath, FakeResponse::json(ProductFixture::page(all)));
        // Row 0 is t-1 here. Its removal leaves t-3, which moves up to row 0, so the second click
        // below uses the same object name for another tournament.
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("favoriteHeart_0"))));
        QVERIFY(QmlHarness::waitFor([&] { return state->model()->rowCount() == 1; }));
        // One request from opening the page and one from the reload after the first unlike.
        QCOMPARE(f.service.requestsTo(catalogPath).size(), 2);
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("favoriteHeart_0"))));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("favoritesPanel")); }));
        QCOMPARE(itemText(harness, QStringLiteral("stateTitle")), QStringLiteral("Пока ничего не добавлено"));
        QCOMPARE(itemText(harness, QStringLiteral("stateMessage")),
                 QStringLiteral("Нажмите на сердце в карточке турнира — он появится здесь."));
        // Both unlikes rewrote the record, and each took out its own id alone, so the favourite
        // that the page could not show is still there.
        QCOMPARE(record(f), QStringLiteral("t-elsewhere"));
    }

    // Pins down what a failed request looks like here: the panel goes on showing the loading title
    // and offers no action button. A change that adds an error state has to change this test.
    void failedFavoritesLoadKeepsTheLoadingPanel()
    {
        ProductFixture f;
        f.service.setAnswer("GET", catalogPath, FakeResponse::json(500, "{}"));
        QmlHarness harness;
        QVERIFY(harness.loadModuleFile(QStringLiteral("presentation_v4/features/tournaments/R4FavoriteTournamentsScreen.qml"),
                                       {{QStringLiteral("clients"), QVariant::fromValue(f.clients.get())}}));
        QVERIFY(f.service.waitForRequests(1));
        harness.settle(100);
        QVERIFY(shownItem(harness, QStringLiteral("favoritesPanel")));
        QCOMPARE(itemText(harness, QStringLiteral("stateTitle")), QStringLiteral("Загружаем избранное"));
        QVERIFY(!shownItem(harness, QStringLiteral("stateAction")));
    }

    void filterSheetEditsItsOwnCopy()
    {
        ProductFixture f;
        QmlHarness harness(QSize(1280, 820));
        QVERIFY(harness.loadText("import QtQuick\nItem { anchors.fill: parent }\n"));
        R4TournamentFilters start;
        start.league = QStringLiteral("JUNIOR");
        start.availableOnly = true;
        // Each pair is a code and its label. The code goes into the object name of the chip, as in
        // leagueChip_JUNIOR, and into the chosen filters.
        const FilterChoices leagues{{QStringLiteral("all"), QStringLiteral("Любая")},
                                    {QStringLiteral("open"), QStringLiteral("Открытые всем")},
                                    {QStringLiteral("JUNIOR"), QStringLiteral("Юниоры")},
                                    {QStringLiteral("PRO"), QStringLiteral("Профи")}};

        // The outer optional is empty while the sheet is open. Once it closes, the inner one holds
        // the chosen filters, or is empty if the sheet was dismissed, so "still open" and "closed
        // without a choice" stay apart.
        std::optional<std::optional<R4TournamentFilters>> outcome;
        auto open = [&]() -> QCoro::Task<void> { outcome = co_await showR4TournamentFilters(harness.root(), start, leagues); };
        open();
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("filterApply")); }));
        QQuickItem *junior = harness.findInScene(QStringLiteral("leagueChip_JUNIOR"));
        QVERIFY(junior);
        QVERIFY(junior->property("checked").toBool());
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("periodChip_week"))));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("formatChip_команд"))));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("formatChip_команд")))); // the selected chip stays
        QVERIFY(harness.findInScene(QStringLiteral("formatChip_команд"))->property("checked").toBool());
        QVERIFY(!harness.findInScene(QStringLiteral("formatChip_all"))->property("checked").toBool());
        auto *state = harness.root()->findChild<TournamentFilterSheetState *>();
        QVERIFY(state);
        // Fractions like those of a slider are rounded to whole questions: 9.6 becomes 10 and 70.4
        // becomes 70. Cutting off the fraction would give 9.
        state->setQuestions(9.6, 70.4);
        harness.settle(50);
        QCOMPARE(harness.findInScene(QStringLiteral("questionsLow"))->property("text").toString(), QStringLiteral("10"));
        harness.screenshot(QStringLiteral("filter_sheet"));

        QVERIFY(harness.click(harness.findInScene(QStringLiteral("filterApply")) ->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(QmlHarness::waitFor([&] { return outcome.has_value(); }));
        QVERIFY(outcome->has_value());
        const R4TournamentFilters chosen = **outcome;
        QCOMPARE(chosen.period, QStringLiteral("week"));
        // Nobody touched the league or the availability switch, so both must come through from the
        // filters the sheet was opened with.
        QCOMPARE(chosen.league, QStringLiteral("JUNIOR"));
        QCOMPARE(chosen.format, QStringLiteral("команд"));
        QVERIFY(chosen.availableOnly);
        QCOMPARE(chosen.minQuestions, 10);
        QCOMPARE(chosen.maxQuestions, 70);

        // "Сбросить" keeps the sheet open with everything back to the default; escape gives nothing.
        outcome.reset();
        // Opened again with the same start filters, JUNIOR and available only, so that the reset
        // has something to undo.
        open();
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("filterReset")); }));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("filterReset"))));
        harness.settle(50);
        QVERIFY(harness.findInScene(QStringLiteral("leagueChip_all"))->property("checked").toBool());
        QVERIFY(!harness.findInScene(QStringLiteral("availableOnlySwitch"))->property("checked").toBool());
        QCOMPARE(harness.findInScene(QStringLiteral("questionsHigh"))->property("text").toString(), QStringLiteral("80"));
        QVERIFY(!outcome.has_value());
        // Escape closes the sheet after a reset that was not applied. The wait is for the outer
        // optional, and the inner one must then be empty, not filled with the default filters.
        harness.pressKey(Qt::Key_Escape);
        QVERIFY(QmlHarness::waitFor([&] { return outcome.has_value(); }));
        QVERIFY(!outcome->has_value());
    }
};

QTEST_MAIN(TestFavoritesAndFilterSheet)
#include "tst_favorites_and_filter_sheet.moc"

// The Tournaments section against the fake service: the cards, the tabs with their cached
// answers, search and filters, the 10 s refresh only while the section is visible, an overtaken
// refresh, the way into a tournament and back, and the league failure of the filters.
#include "../../product_fixture.h"

#include "app/navigator.h"
#include "presentation_v4/features/tournaments/tournaments_section_state.h"

#include <QUrlQuery>
#include <QtTest>

namespace {

const QString catalogPath = QStringLiteral("/v1/player/tournaments");
const QString leaguesPath = QStringLiteral("/v1/player/leagues");

// The section in a page stack, as the shell shows it.
const QByteArray sectionInStack = R"(
import QtQuick
import QtQuick.Controls.Basic
import Velmora
Item {
    id: root
    property alias clients: section.clients
    property alias sectionVisible: section.sectionVisible
    property alias section: section
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: R4Background {
            R4Tournaments { id: section; anchors.fill: parent }
        }
        Component.onCompleted: Navigator.stack = stack
    }
}
)";

// A request without a status gives an empty string, and that is the key under which the tests file
// the answer to the plain request.
QString statusOf(const RecordedRequest &request)
{
    return QUrlQuery(request.query).queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded);
}

QJsonObject t(const QString &id, const QString &title, QJsonObject more = {})
{
    return ProductFixture::tournament(id, title, std::move(more));
}

} // namespace

class TestTournamentsSection : public QObject {
    Q_OBJECT
private:
    // Owns the fake service, the clock and the clients. The QML section gets a raw pointer to the
    // clients, so this has to outlive the harness.
    std::unique_ptr<ProductFixture> f;
    std::unique_ptr<QmlHarness> harness;
    // Belongs to the QML tree inside the harness: set by load(), and not to be used once cleanup()
    // has dropped that tree.
    TournamentsSectionState *state = nullptr;

    // Answers every catalogue request by its status from the table.
    void answerCatalog(const QHash<QString, QJsonArray> &byStatus)
    {
        // The table is captured by copy because the handler outlives this call. A status it lacks
        // gives an empty page, not an error. Answers queued with enqueue() go ahead of the
        // handler, which is how tests hold or fail a single request.
        f->service.setHandler("GET", catalogPath, [byStatus](const RecordedRequest &request) {
            return FakeResponse::json(ProductFixture::page(byStatus.value(statusOf(request))));
        });
    }
    bool load(bool visible = true, QSize size = QSize(1280, 820))
    {
        harness = std::make_unique<QmlHarness>(size);
        if (!harness->loadText(sectionInStack, {{QStringLiteral("clients"), QVariant::fromValue(f->clients.get())},
                                                {QStringLiteral("sectionVisible"), visible}})) {
            // QVERIFY(load()) would say only that it was false, so the QML errors are printed
            // here.
            qWarning().noquote() << harness->lastErrors();
            return false;
        }
        // Found by type anywhere below the root; null means that the section did not come up, and
        // load() then fails.
        state = harness->root()->findChild<TournamentsSectionState *>();
        return state != nullptr;
    }
    int catalogRequests() const { return int(f->service.requestsTo(catalogPath).size()); }
    // The ids of the selected tab as the model holds them, after search and filters, in list order
    // and with repeats kept.
    QStringList listedIds() const
    {
        QStringList ids;
        for (const TournamentListModel::Card &card : state->model(state->selected())->cards())
            ids.append(card.tournamentId);
        return ids;
    }
    bool click(const char *name) { return harness->click(harness->findInScene(QString::fromLatin1(name))); }
    // Replaces the text of a field instead of adding to it: select all, delete, then type. Without
    // this a second search in the same test would be appended to the first.
    bool type(const char *name, const QString &text)
    {
        QQuickItem *field = harness->findInScene(QString::fromLatin1(name));
        if (!field)
            return false;
        // Key events sent to the window go to its focus item, so the field needs the focus before
        // the clearing keys.
        field->forceActiveFocus();
        QTest::keyClick(&harness->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&harness->window(), Qt::Key_Backspace);
        return harness->type(field, text);
    }
    // Waits for the state's panel, not for its items. Delegates may appear later, so a test that
    // touches a card waits for that card as well.
    bool waitForPanel(TournamentsSectionState::Panel panel)
    {
        return QmlHarness::waitFor([&] { return state->panel() == panel; });
    }

private Q_SLOTS:
    // Leagues get a good answer for every test; the catalogue gets none, so each test has to set
    // its own before load().
    void init()
    {
        f = std::make_unique<ProductFixture>();
        f->service.setAnswer("GET", leaguesPath,
                             FakeResponse::json(R"({"leagues":[{"code":"JUNIOR","name":"Юниоры"},{"code":"PRO","name":"Профи"}]})"));
    }
    void cleanup()
    {
        // The QML tree goes first, as it still points to the clients that the fixture owns.
        harness.reset();
        f.reset();
    }

    void cardsOfTheUpcomingTab()
    {
        // Relative to the manual clock, so the card stays upcoming whatever the real date is.
        const QString soon = IsoDateTime::format(f->clock.now().addDays(2));
        answerCatalog({{QString(), QJsonArray{
            t("t-1", "Осенний кубок", {{"tournamentNumber", "101"}, {"startAt", "2026-03-05T06:07:00Z"}, {"status", "REGISTRATION_OPEN"},
                                       {"registrationAccess", "SUBSCRIPTION_OR_PROMO"}, {"authorName", "Анна Соколова"},
                                       {"gameModeLabel", "quick-choice"}, {"allowedLeagueCodes", QJsonArray{"JUNIOR", "PRO"}},
                                       {"registeredCount", 148}, {"capacity", 500}, {"trophyKey", "trophy-03"}}),
            t("t-done", "Летний финал", {{"status", "FINISHED"}}),
            t("t-2", "Космос", {{"tournamentNumber", 102}, {"status", "LOBBY_OPEN"}, {"registrationStatus", "REGISTERED"}, {"startAt", soon}}),
            t("t-off", "Отменён", {{"status", "CANCELLED"}}),
            t("t-3", "Зимний марафон", {{"previewOnly", true}, {"previewDescription", "Регистрация откроется позже."},
                                        {"registeredCount", 3}, {"capacity", 10}}),
            t("t-4", "Вечер загадок", {{"status", "RUNNING"}, {"registeredCount", 7}}),
            "not a tournament"}}});
        QVERIFY(load());
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::List));
        // Seven entries leave four: the finished and the cancelled tournament and the string are
        // dropped, and the rest keep the order of the answer.
        QCOMPARE(listedIds(), (QStringList{"t-1", "t-2", "t-3", "t-4"}));
        const QList<TournamentListModel::Card> &cards = state->model(0)->cards();
        QCOMPARE(cards.at(0).titleLine, QStringLiteral("№ 101 · Осенний кубок"));
        QCOMPARE(cards.at(0).access, QStringLiteral("По абонементу или промокоду"));
        QCOMPARE(cards.at(0).author, QStringLiteral("Автор: Анна Соколова"));
        QCOMPARE(cards.at(0).format, QStringLiteral("Быстрый выбор"));
        // The catalogue carries only the codes JUNIOR and PRO; the names come from the leagues
        // answer set in init().
        QCOMPARE(cards.at(0).league, QStringLiteral("Юниоры · Профи"));
        QCOMPARE(cards.at(0).count, QStringLiteral("148/500"));
        QCOMPARE(cards.at(0).status, QStringLiteral("РЕГИСТРАЦИЯ"));
        QCOMPARE(cards.at(1).titleLine, QStringLiteral("Космос")); // a number that is no text is left out
        // Being registered puts its own words before the tournament's status and does not replace
        // it.
        QCOMPARE(cards.at(1).status, QStringLiteral("Вы участвуете · ЛОББИ ОТКРЫТО"));
        // This entry has no status; previewOnly alone decides the line.
        QCOMPARE(cards.at(2).status, QStringLiteral("Скоро · Регистрация ещё не открыта"));
        QCOMPARE(cards.at(2).description, QStringLiteral("Регистрация откроется позже."));
        // The entry does carry 3 of 10, but a preview leaves the count empty.
        QCOMPARE(cards.at(2).count, QString());
        // Without a capacity the count still shows, with a dash after the slash.
        QCOMPARE(cards.at(3).count, QStringLiteral("7/—"));
        // An entry without a trophyKey falls back to the first trophy.
        QCOMPARE(cards.at(3).trophy, QStringLiteral("assets/production_visuals/v4/trophies/trophy-01.webp"));

        // Gold, blue, violet, then gold again; a preview shows neither heart nor count.
        QVERIFY(harness->waitFor([&] { return harness->findInScene(QStringLiteral("tournamentCard_3")) != nullptr; }));
        const QColor gold(0xFFE8B873);
        QCOMPARE(harness->findInScene(QStringLiteral("tournamentCard_0"))->property("accent").value<QColor>(), gold);
        QCOMPARE(harness->findInScene(QStringLiteral("tournamentCard_1"))->property("accent").value<QColor>(), QColor(0xFF82B9ED));
        QCOMPARE(harness->findInScene(QStringLiteral("tournamentCard_2"))->property("accent").value<QColor>(), QColor(0xFFB29AE9));
        QCOMPARE(harness->findInScene(QStringLiteral("tournamentCard_3"))->property("accent").value<QColor>(), gold);
        QVERIFY(!harness->findInScene(QStringLiteral("cardHeart_2"))->isVisible());
        QVERIFY(harness->findInScene(QStringLiteral("cardHeart_1"))->isVisible());
        // A preview cannot be opened either, so its card must not respond to taps.
        QVERIFY(!harness->findInScene(QStringLiteral("tournamentCard_2"))->property("tappable").toBool());
        harness->settle(50);
        harness->screenshot(QStringLiteral("catalogue_cards"));

        // The search compares the title only, in any case; reset brings everything back.
        QVERIFY(type("tournamentSearch", QStringLiteral("КОС")));
        // Only "Космос" contains the typed letters. The list is read with no wait, so the search
        // has to apply as the text changes, without a request.
        QCOMPARE(listedIds(), QStringList{"t-2"});
        QVERIFY(shownItem(*harness, QStringLiteral("tournamentsReset")));
        QVERIFY(type("tournamentSearch", QStringLiteral("xyz")));
        // The tab still holds four tournaments here. Empty means that nothing passes the search,
        // and the message therefore speaks of search and filters, unlike the one for a tab with no
        // tournaments.
        QCOMPARE(state->panel(), TournamentsSectionState::Panel::Empty);
        QCOMPARE(state->emptyTitle(), QStringLiteral("Турниры не найдены"));
        QCOMPARE(state->emptyMessage(), QStringLiteral("Измените поиск или фильтры."));
        // The clock stands still from here to the comparison, so no timed refresh can raise the
        // number and a reload could only come from the reset.
        const int requests = catalogRequests();
        harness->settle(30); // the button has just been laid out
        QVERIFY(click("tournamentsReset"));
        QCOMPARE(listedIds().size(), 4);
        // The field has to be cleared along with the state, or the old term would stay on screen
        // over an unfiltered list.
        QCOMPARE(harness->findInScene(QStringLiteral("tournamentSearch"))->property("text").toString(), QString());
        QVERIFY(!shownItem(*harness, QStringLiteral("tournamentsReset")));
        QCOMPARE(catalogRequests(), requests); // nothing is reloaded

        // The league "open" keeps tournaments without a league limit. Of the four, only t-1 names
        // allowed league codes, so it alone drops out.
        R4TournamentFilters team;
        team.league = QStringLiteral("open");
        state->setFilters(team);
        QCOMPARE(listedIds(), (QStringList{"t-2", "t-3", "t-4"}));
        QVERIFY(state->filtersActive());
    }

    void myTabMergesFourAnswersAndTabsKeepTheirLists()
    {
        // Sent in both the plain and the RUNNING answer, to show what the merge does with a
        // tournament it meets twice.
        const QJsonObject mine = t("t-mine", "Моя игра", {{"registrationStatus", "REGISTERED"}, {"status", "RUNNING"}});
        answerCatalog({{QString(), QJsonArray{t("t-a", "Первый"), mine, t("t-not", "Чужой", {{"registrationStatus", "NOT_REGISTERED"}})}},
                       {QStringLiteral("RUNNING"), QJsonArray{mine}},
                       {QStringLiteral("FINALIZING"), QJsonArray{}},
                       {QStringLiteral("FINISHED"), QJsonArray{t("t-f", "Финал", {{"status", "FINISHED"}, {"registrationStatus", "REGISTERED"}})}}});
        QVERIFY(load());
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::List));
        QCOMPARE(listedIds(), (QStringList{"t-a", "t-mine", "t-not"}));

        // Leaves only the requests that the tab change makes, so the statuses can be compared as a
        // complete set.
        f->service.clearRequests();
        QVERIFY(click("tournamentTab_1"));
        QVERIFY(QmlHarness::waitFor([&] { return listedIds().size() == 3; }));
        QStringList statuses;
        for (const RecordedRequest &request : f->service.requestsTo(catalogPath))
            statuses.append(statusOf(request));
        // The four requests may arrive in any order. The empty entry is the one sent without a
        // status.
        statuses.sort();
        QCOMPARE(statuses, (QStringList{"", "FINALIZING", "FINISHED", "RUNNING"}));
        // The plain answer comes first, then the others by status, with repeats kept. t-a has no
        // registrationStatus and t-not is NOT_REGISTERED, so neither belongs here.
        QCOMPARE(listedIds(), (QStringList{"t-mine", "t-mine", "t-f"})); // the same tournament twice

        // Tab 2 has no status test; back on tab 0 its list shows at once while its load is held,
        // and stays when that load fails.
        QVERIFY(click("tournamentTab_2"));
        QVERIFY(QmlHarness::waitFor([&] { return listedIds() == QStringList{"t-f"}; }));
        // Queued ahead of the table, so the next catalogue request, the load of tab 0, stays open
        // while the cached list is checked.
        f->service.enqueue("GET", catalogPath, FakeResponse::held());
        QVERIFY(click("tournamentTab_0"));
        // Checked without a wait: a loading panel, even a brief one, would fail here.
        QCOMPARE(state->panel(), TournamentsSectionState::Panel::List);
        QCOMPARE(listedIds(), (QStringList{"t-a", "t-mine", "t-not"}));
        QVERIFY(QmlHarness::waitFor([&] { return f->service.heldCount() == 1; }));
        QVERIFY(f->service.release(FakeResponse::json(500, "{}")));
        // The panel stays on the list throughout, so it cannot tell when the failure has arrived;
        // the load's own status can.
        QVERIFY(QmlHarness::waitFor([&] { return state->data()->status() == LoadState::Status::Failed; }));
        QCOMPARE(state->panel(), TournamentsSectionState::Panel::List);
    }

    void failedFirstLoadOffersRetry()
    {
        f->service.setAnswer("GET", catalogPath, FakeResponse::json(503, "{}"));
        QVERIFY(load());
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::Failed));
        QVERIFY(shownItem(*harness, QStringLiteral("tournamentsFailed")));
        // Takes the place of the standing 503 before the press, so the retry is the first request
        // to succeed.
        answerCatalog({{QString(), QJsonArray{}}});
        // The name r4ActionButton is not unique, as the filter sheet's apply button holds one too;
        // the search therefore starts inside the failed panel.
        QVERIFY(harness->click(harness->findInScene(QStringLiteral("tournamentsFailed"))->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::Empty));
        QCOMPARE(state->emptyTitle(), QStringLiteral("Турниры не найдены"));
        // With no search or filters set, an empty tab promises new games and does not ask the
        // player to change them.
        QCOMPARE(state->emptyMessage(), QStringLiteral("Новые игры появятся здесь."));
        // The table knows only the plain request, so the other statuses of this tab get empty
        // pages and the merged list is empty too.
        state->selectTab(1);
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::Empty));
        QCOMPARE(state->emptyTitle(), QStringLiteral("Вы пока не записаны на турниры"));
        harness->settle(50);
        harness->screenshot(QStringLiteral("catalogue_empty_mine"));
    }

    void pollsOnlyWhileVisible()
    {
        answerCatalog({{QString(), QJsonArray{t("t-1", "Один")}}});
        QVERIFY(load(false));
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::List)); // the first load runs hidden too
        const int first = catalogRequests();
        // Enough for three refreshes if the timer ran while hidden; settling then gives a stray
        // request time to be recorded.
        f->clock.advance(35'000);
        harness->settle(50);
        QCOMPARE(catalogRequests(), first);

        // Becoming visible refreshes at once, then every 10 s.
        harness->root()->setProperty("sectionVisible", true);
        // Waiting for busy() to end matters: a tick that falls into a running refresh is dropped,
        // and the next count would come out one short.
        QVERIFY(QmlHarness::waitFor([&] { return catalogRequests() == first + 1 && !state->busy(); }));
        f->clock.advance(10'000);
        QVERIFY(QmlHarness::waitFor([&] { return catalogRequests() == first + 2 && !state->busy(); }));

        // A refresh is single-flight: ticks while one is held start nothing.
        f->service.enqueue("GET", catalogPath, FakeResponse::held());
        f->clock.advance(10'000);
        QVERIFY(QmlHarness::waitFor([&] { return f->service.heldCount() == 1; }));
        f->clock.advance(10'000);
        harness->settle(50);
        // Three since the first load: one on becoming visible, one at the first tick and the held
        // one. The tick that came while it was held adds nothing.
        QCOMPARE(catalogRequests(), first + 3);
        QVERIFY(f->service.release(FakeResponse::json(ProductFixture::page({t("t-2", "Два")}))));
        QVERIFY(QmlHarness::waitFor([&] { return listedIds() == QStringList{"t-2"}; }));
        // shown() is what the player sees, and it stays Ready through a refresh because the old
        // list remains in place.
        QCOMPARE(state->data()->shown(), LoadState::Status::Ready); // no loading panel on the way

        // The return to the foreground refreshes at once, only while the section is visible.
        const int beforeBackground = catalogRequests();
        // The signals are emitted by hand and the window is not really hidden, so the section has
        // to go by the state passed in the signal.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // The clock has not moved, so the one extra request comes from the return to the
        // foreground.
        QVERIFY(QmlHarness::waitFor([&] { return catalogRequests() == beforeBackground + 1 && !state->busy(); }));

        harness->root()->setProperty("sectionVisible", false);
        // Neither three missed ticks nor a return to the foreground may raise this number while
        // the section is hidden.
        const int hidden = catalogRequests();
        f->clock.advance(30'000);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        harness->settle(50);
        QCOMPARE(catalogRequests(), hidden);
    }

    void overtakenRefreshIsDropped()
    {
        answerCatalog({{QString(), QJsonArray{t("t-1", "Один")}}, {QStringLiteral("FINISHED"), QJsonArray{t("t-f", "Финал")}}});
        QVERIFY(load());
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::List));
        // Keeps the refresh of tab 0 under way while the player moves on to another tab.
        f->service.enqueue("GET", catalogPath, FakeResponse::held());
        state->refresh();
        QVERIFY(QmlHarness::waitFor([&] { return f->service.heldCount() == 1; }));
        QVERIFY(click("tournamentTab_2"));
        // Tab 2 loads although the refresh of tab 0 is still held: a refresh blocks another
        // refresh, not a change of tab.
        QVERIFY(QmlHarness::waitFor([&] { return listedIds() == QStringList{"t-f"}; }));
        // The refresh of tab 0 answers late: neither shown nor cached.
        QVERIFY(f->service.release(FakeResponse::json(ProductFixture::page({t("t-late", "Поздний")}))));
        QVERIFY(QmlHarness::waitFor([&] { return !state->busy(); }));
        QCOMPARE(listedIds(), QStringList{"t-f"});
        // The new load of tab 0 is held as well, so the list seen next can come only from the
        // cache. It would read t-late had the overtaken answer been stored.
        f->service.enqueue("GET", catalogPath, FakeResponse::held());
        QVERIFY(click("tournamentTab_0"));
        QCOMPARE(listedIds(), QStringList{"t-1"});
    }

    void cardOpensTheTournamentAndTheReturnRefreshes()
    {
        answerCatalog({{QString(), QJsonArray{t("t-1", "Один", {{"capacity", 10}})}}});
        QVERIFY(load());
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::List));
        QVERIFY(QmlHarness::waitFor([&] { return harness->findInScene(QStringLiteral("tournamentCard_0")) != nullptr; }));
        const int before = catalogRequests();
        QVERIFY(click("tournamentCard_0"));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(*harness, QStringLiteral("tournamentDetail")); }));
        QCOMPARE(harness->findInScene(QStringLiteral("tournamentDetail"))->property("tournamentId").toString(),
                 QStringLiteral("t-1"));
        // Opening a tournament does not reload the catalogue by itself; only the return does.
        QCOMPARE(catalogRequests(), before);
        // Works on the StackView of the QML text above, which registers itself with Navigator once
        // it is complete.
        Navigator::instance()->pop();
        // The clock has not moved since the load, so this request comes from the return and not
        // from the ten-second timer.
        QVERIFY(QmlHarness::waitFor([&] { return catalogRequests() == before + 1; }));
    }

    void filtersWithoutLeaguesShowTheSnackBar()
    {
        answerCatalog({{QString(), QJsonArray{}}});
        QVERIFY(load());
        QVERIFY(waitForPanel(TournamentsSectionState::Panel::Empty));
        // Set only after the section has loaded, so the failure meets the request that opening the
        // filters makes.
        f->service.setAnswer("GET", leaguesPath, FakeResponse::json(500, "{}"));
        // Connected before the click, so that the message cannot be missed.
        QSignalSpy messages(state, &TournamentsSectionState::message);
        QVERIFY(click("tournamentsFilters"));
        QVERIFY(QmlHarness::waitFor([&] { return messages.size() == 1; }));
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Не удалось загрузить лиги. Попробуйте ещё раз."));
        QVERIFY(!state->filtersActive());

        // With leagues, the sheet opens; an unknown league in the filters opens it on the default.
        f->service.setAnswer("GET", leaguesPath, FakeResponse::json(R"({"leagues":[{"code":"JUNIOR","name":"Юниоры"}]})"));
        // GONE is not among the leagues answered above, as happens when a league disappears while
        // a filter still names it.
        R4TournamentFilters gone;
        gone.league = QStringLiteral("GONE");
        gone.period = QStringLiteral("week");
        state->setFilters(gone);
        // The icon reflects the filters as set, even though their league no longer exists.
        QCOMPARE(harness->findInScene(QStringLiteral("tournamentsFilters"))->property("icon").toString(), QStringLiteral("filter_alt"));
        state->openFilters(harness->root());
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(*harness, QStringLiteral("filterApply")); }));
        // The filters asked for a week, yet the sheet starts on all: a league that is gone resets
        // the whole set and not just the league.
        QVERIFY(harness->findInScene(QStringLiteral("periodChip_all"))->property("checked").toBool());
        QVERIFY(harness->findInScene(QStringLiteral("leagueChip_JUNIOR")) != nullptr);
        // Applying the sheet untouched writes the defaults back, which is what clears the stale
        // filters.
        QVERIFY(harness->click(harness->findInScene(QStringLiteral("filterApply"))->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(QmlHarness::waitFor([&] { return !state->filtersActive(); }));
    }
};

QTEST_MAIN(TestTournamentsSection)
#include "tst_tournaments_section.moc"

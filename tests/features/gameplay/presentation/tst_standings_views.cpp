// The three standings panels loaded as the live game page places them, driven by a person's
// clicks, with their screenshots.
#include "qml_harness.h"
#include "standings_fixtures.h"

#include "features/gameplay/presentation/game_live_standings_state.h"
#include "features/gameplay/presentation/game_package_progress_state.h"
#include "features/gameplay/presentation/tournament_standings_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace StandingsFixtures;

namespace {

// One doc property feeds both panels, so replacing it updates them together: the grid takes the
// whole document, the standings take single fields. A document without leagueStandings yields an
// empty list instead of undefined. When wide, the column narrows to 390 and the standings fill the
// height left below the grid; otherwise they use their implicit height.
const QByteArray livePage = R"(
import QtQuick
import Velmora
R4Background {
    property var doc: ({})
    property bool compact: false
    property bool wide: false
    Column {
        x: 24; y: 24
        width: parent.wide ? 390 : parent.width - 48
        spacing: 18
        GamePackageProgress { objectName: 'grid'; width: parent.width; state: doc; compact: root.compact }
        GameLiveStandings {
            objectName: 'live'
            width: parent.width
            height: root.wide ? root.height - 48 - y : implicitHeight
            standings: doc.standings
            ownPlace: doc.ownPlace
            leagueStandings: doc.leagueStandings === undefined ? [] : doc.leagueStandings
            participantCount: doc.participantCount
            compact: root.compact
            wide: root.wide
        }
    }
    id: root
}
)";

// The table starts 200 below the top of the scrolled content and gets the Flickable as its
// viewport, so choosing the cards to make has to allow for that offset. The content ends exactly
// where the table does, which the scrolling test relies on.
const QByteArray finalPage = R"(
import QtQuick
import Velmora
R4Background {
    property var rows: []
    Flickable {
        id: page
        objectName: 'page'
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: table.implicitHeight + 200
        clip: true
        Text { text: 'Итоговая таблица'; color: 'white'; font.pixelSize: 22; y: 80 }
        TournamentStandings { id: table; objectName: 'final'; y: 200; width: parent.width; standings: rows; viewport: page }
    }
}
)";

// Extends the fixture's standings with places from 4 on, scoring 9, 8.5, 8 and so on; nine extra
// rows end at place 12 with 5 points. The progress part comes from a second fixture, so that one
// document serves both panels.
QVariantMap liveDocument(int extraRows)
{
    QJsonObject document = parse(liveState).toObject();
    QJsonArray standings = document.value("standings").toArray();
    for (int i = 0; i < extraRows; ++i)
        standings.append(QJsonObject{{"place", 4 + i}, {"displayName", QStringLiteral("Игрок %1").arg(4 + i)},
                                     {"city", "Тверь"}, {"totalScore", 9 - i * 0.5}});
    document.insert("standings", standings);
    const QJsonObject progress = parse(progressState).toObject();
    document.insert("progress", progress.value("progress"));
    return document.toVariantMap();
}

// A missing item gives a marker text, so the comparison fails with a readable message instead of a
// null dereference.
QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }

} // namespace

// Each test opens its own window, and its size matters: the expected row counts, heights and
// widths follow from it.
class TestStandingsViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void liveStandingsAndGrid()
    {
        QmlHarness harness(QSize(960, 820));
        QQuickItem *root = harness.loadText(livePage, {{"doc", liveDocument(9)}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QQuickItem *live = harness.find(QStringLiteral("live"));
        // The state object is reached through a property of the QML item. The cast yields null if
        // the property is missing or of another type, hence the check before use.
        auto *state = live->property("standingsState").value<GameLiveStandingsState *>();
        QVERIFY(state);
        // Three rows from the fixture and nine added ones.
        QCOMPARE(state->rows()->count(), 12);
        // The 40 is not the number of rows, which is 12 here: the title can count more
        // participants than the list holds.
        QCOMPARE(textOf(harness.findInScene("liveStandingsTitle")), QStringLiteral("Все лиги · 40"));
        QCOMPARE(textOf(harness.findInScene("liveStandingsOwnPlace")), QStringLiteral("Вы: 2 место"));
        // 820 high: ten rows of 29 at once.
        QCOMPARE(harness.findInScene("liveStandingsList")->height(), 290.0);
        auto *grid = harness.find(QStringLiteral("grid"))->property("progressState").value<GamePackageProgressState *>();
        // The window's 960 less the page's margin of 24 on either side.
        QCOMPARE(grid->availableWidth(), 912.0);
        QCOMPARE(textOf(harness.findInScene("packageProgressCount")), QStringLiteral("5/12"));
        harness.settle();
        harness.screenshot(QStringLiteral("live-standings-and-grid"));

        QVERIFY(harness.click(harness.findInScene("leagueChip_school")));
        QCOMPARE(state->selectedLeague(), QStringLiteral("school"));
        // The title takes both the name and the count of the chosen league, so 40 gives way to 7.
        QCOMPARE(textOf(harness.findInScene("liveStandingsTitle")), QStringLiteral("Школьная лига · 7"));
        QCOMPARE(harness.findInScene("leagueChip_school")->property("checked").toBool(), true);
        QCOMPARE(harness.findInScene("leagueChip_all")->property("checked").toBool(), false);
        harness.settle();
        harness.screenshot(QStringLiteral("live-standings-league"));
        QVERIFY(harness.click(harness.findInScene("leagueChip_all")));
        QCOMPARE(state->selectedLeague(), QString());

        // A new state read keeps the list and its delegates; the rows follow.
        QVariantMap next = liveDocument(9);
        QVariantList standings = next.value("standings").toList();
        QVariantMap first = standings.first().toMap();
        first.insert("totalScore", 99);
        // The exact score has to go as well, so that the plain 99 is the only score left to show.
        first.remove("totalScoreExact");
        standings[0] = first;
        next.insert("standings", standings);
        // Remembered before the document is replaced. Finding the same pointer afterwards shows
        // that the row was updated in place and not built again.
        QQuickItem *firstRow = harness.findInScene("liveStandingsRow_0");
        root->setProperty("doc", next);
        QCOMPARE(state->rows()->value(0, "score").toString(), QStringLiteral("99"));
        QCOMPARE(harness.findInScene("liveStandingsRow_0"), firstRow);
    }

    void compactAndWide()
    {
        QmlHarness harness(QSize(560, 700));
        QQuickItem *root = harness.loadText(livePage, {{"doc", liveDocument(9)}, {"compact", true}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        // 700 high: at most eight compact rows of 24.
        QCOMPARE(harness.findInScene("liveStandingsList")->height(), 8 * 24.0);
        harness.settle();
        harness.screenshot(QStringLiteral("live-standings-compact"));

        harness.resize(QSize(1280, 820));
        // The loaded page is switched over without a reload, so this also covers the bindings
        // reacting to a resize and a change of layout. The list is looked up only after settling.
        root->setProperty("compact", false);
        root->setProperty("wide", true);
        harness.settle();
        QQuickItem *list = harness.findInScene("liveStandingsList");
        auto *state = harness.find(QStringLiteral("live"))->property("standingsState").value<GameLiveStandingsState *>();
        QCOMPARE(state->rowHeight(), 23.0);
        // The list takes the rest of the side panel.
        QVERIFY(list->height() > 10 * 23.0);
        harness.screenshot(QStringLiteral("live-standings-wide"));
    }

    void emptyStandings()
    {
        QmlHarness harness(QSize(600, 300));
        // The document holds nothing but an empty list: no participant count, leagues or own
        // place, so the panel has to cope with undefined values as well.
        QQuickItem *root = harness.loadText(livePage, {{"doc", QVariantMap{{"standings", QVariantList()}}}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QQuickItem *empty = harness.findInScene("liveStandingsEmpty");
        QVERIFY(empty->isVisible());
        // As high as one ordinary row.
        QCOMPARE(empty->height(), 29.0);
        QVERIFY(!harness.findInScene("liveStandingsList")->isVisible());
        QVERIFY(!harness.findInScene("liveStandingsChips")->isVisible());
        QCOMPARE(textOf(harness.findInScene("liveStandingsTitle")), QStringLiteral("Участники · 0"));
        // No "progress": the grid draws nothing.
        QVERIFY(!harness.find(QStringLiteral("grid"))->isVisible());
    }

    void finalStandingsWithFilter()
    {
        QmlHarness harness(QSize(720, 820));
        QQuickItem *root = harness.loadText(finalPage, {{"rows", parse(result).toArray().toVariantList()}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        auto *state = harness.find(QStringLiteral("final"))->property("standingsState").value<TournamentStandingsState *>();
        QCOMPARE(textOf(harness.findInScene("standingsCount")), QStringLiteral("Участников: 5"));
        // Rows are named from zero, so this is the last of the five.
        QVERIFY(harness.findInScene("standingsRow_4"));
        harness.settle();
        harness.screenshot(QStringLiteral("final-standings"));

        // Choose "Юношеская лига" in the drop-down as a person would.
        QQuickItem *filter = harness.findInScene("standingsFilter");
        QCOMPARE(filter->property("displayText").toString(), QStringLiteral("Общий зачёт"));
        QVERIFY(harness.click(filter));
        harness.settle(200);
        harness.screenshot(QStringLiteral("final-standings-filter-open"));
        // One step down from the overall standings, selected at the start, reaches the youth
        // league; Return confirms it. The keys go to the window, so the drop-down must have been
        // opened by the click and have settled first.
        QTest::keyClick(&harness.window(), Qt::Key_Down);
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        // The filter is awaited rather than read at once, and the texts below are compared only
        // after it has changed.
        QVERIFY(QmlHarness::waitFor([&] { return state->filter() == QStringLiteral("youth"); }));
        QCOMPARE(filter->property("displayText").toString(), QStringLiteral("Юношеская лига"));
        QCOMPARE(textOf(harness.findInScene("standingsCount")), QStringLiteral("Участников: 1"));
        QQuickItem *notice = harness.findInScene("standingsNotice");
        QVERIFY(notice->isVisible());
        QCOMPARE(textOf(notice), QStringLiteral("В этой лиге один участник. Отдельный зачёт не проводится."));
        harness.settle(200);
        harness.screenshot(QStringLiteral("final-standings-one-league"));
    }

    // Hundreds of players: only the cards in sight (and a screen around them) are made, and
    // scrolling the page brings the others.
    void longFinalStandingsMakeOnlyTheCardsInSight()
    {
        // Places rise from 1 to 400 while scores fall from 400 to 1, so there are no ties and card
        // i belongs to player i + 1.
        QVariantList rows;
        for (int i = 0; i < 400; ++i)
            rows.append(QVariantMap{{"place", i + 1}, {"displayName", QStringLiteral("Игрок %1").arg(i + 1)}, {"totalScore", 400 - i}});
        QmlHarness harness(QSize(720, 820));
        QQuickItem *root = harness.loadText(finalPage, {{"rows", rows}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        // Counts the cards that exist now by trying all 400 names; a card that was not made is
        // simply not found. It is called again after scrolling to get a fresh count.
        const auto made = [&] {
            int count = 0;
            for (int i = 0; i < 400; ++i)
                count += harness.findInScene(QStringLiteral("standingsRow_%1").arg(i)) ? 1 : 0;
            return count;
        };
        QVERIFY(harness.findInScene("standingsRow_0"));
        // A loose limit, far below 400, so that a modest change in card height or in the margin
        // around the view does not break the test.
        QVERIFY(made() < 40);
        auto *page = harness.find<QQuickItem>(QStringLiteral("page"));
        // The largest contentY: at this offset the lower edge of the content meets the lower edge
        // of the view.
        const qreal end = page->property("contentHeight").toReal() - page->height();
        page->setProperty("contentY", end);
        harness.settle();
        QQuickItem *last = harness.findInScene("standingsRow_399");
        QVERIFY(last);
        // Still under the limit after the jump, so cards left behind are released and do not pile
        // up.
        QVERIFY(made() < 40);
        // The last card stands at the bottom of the page, in sight.
        const QPointF lastInPage = last->mapToItem(page, QPointF(0, 0));
        // Both edges are checked in the page's coordinates. The extra pixel allows for fractional
        // positions, and the message prints where the card really stood.
        QVERIFY2(lastInPage.y() > 0 && lastInPage.y() + last->height() <= page->height() + 1, qPrintable(QString::number(lastInPage.y())));
        // Back at the top, the first card stands where the rows begin.
        page->setProperty("contentY", 0);
        harness.settle();
        QVERIFY(harness.findInScene("standingsRow_0"));
        // Both positions are mapped to the page, so the comparison holds whatever stands above the
        // rows. A card placed with a stale scroll offset would differ here.
        QCOMPARE(harness.findInScene("standingsRow_0")->mapToItem(page, QPointF(0, 0)).y(),
                 harness.findInScene("standingsRows")->mapToItem(page, QPointF(0, 0)).y());
        harness.screenshot(QStringLiteral("final-standings-long"));
    }
};

QTEST_MAIN(TestStandingsViews)
#include "tst_standings_views.moc"

// The standings panels' states on the server's documents: the live standings with leagues, the
// package grid and the final standings with the league filter; and how their rows are updated.
#include "standings_fixtures.h"

#include "features/gameplay/presentation/game_live_standings_state.h"
#include "features/gameplay/presentation/game_package_progress_state.h"
#include "features/gameplay/presentation/tournament_standings_state.h"
#include "features/gameplay/presentation/view_rows_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace StandingsFixtures;

namespace {

// Builds rows with places counting up from 1 and scores counting down from 10, so liveRows(12)
// ends with place 12 and score -1. The rows carry no league and no own mark, which suits the tests
// about sizes and defaults.
QJsonArray liveRows(int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{{"place", i + 1}, {"displayName", QStringLiteral("Игрок %1").arg(i + 1)}, {"totalScore", 10 - i}});
    return rows;
}

// Reads one role from all rows as text, so that a whole column can be compared in one check.
// Booleans come out as "true" and "false", which the striping checks rely on.
QStringList column(const ViewRowsModel &model, const QString &role)
{
    QStringList values;
    for (int i = 0; i < model.count(); ++i)
        values.append(model.value(i, role).toString());
    return values;
}

// Hands the parts of one server document to the state's separate setters. A key that is absent
// arrives as an undefined QJsonValue, so the state has to treat that as "not given".
void setLive(GameLiveStandingsState &state, const QJsonObject &document)
{
    state.setStandings(document.value("standings"));
    state.setOwnPlace(document.value("ownPlace"));
    state.setLeagueStandings(document.value("leagueStandings"));
    state.setParticipantCount(document.value("participantCount"));
}

} // namespace

// The tests build their states on the stack and read the results right after calling a setter.
// There is no network and no waiting, so every derived value has to be up to date when the setter
// returns.
class TestLiveStandings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new state read changes rows in place, so the list keeps its delegates and scroll position;
    // only another list (another league) starts afresh.
    void rowsUpdateInPlace()
    {
        ViewRowsModel model({"name"});
        // The spies are attached before the first rows are set, so their counts cover the model's
        // whole life. Each check below therefore compares running totals.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setRows({{{"name", "a"}}, {{"name", "b"}}, {{"name", "c"}}});
        // Three new rows are announced as one inserted range, not as three signals.
        QCOMPARE(inserted.size(), 1);
        model.setRows({{{"name", "a"}}, {{"name", "B"}}, {{"name", "c"}}});
        QCOMPARE(changed.size(), 1);
        // The first two arguments of dataChanged are the top-left and bottom-right index. Both
        // name row 1, so the unchanged neighbours are not redrawn.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
        model.setRows({{{"name", "a"}}, {{"name", "B"}}, {{"name", "c"}}});
        QCOMPARE(changed.size(), 1); // the same rows again: nothing
        // The first row is the same, so only the two rows behind it go, again as one range.
        model.setRows({{{"name", "a"}}});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(column(model, "name"), QStringList({"a"}));
        // The second argument marks this as a different list and makes the model reset. Without it
        // the new values would be written over the old rows in place.
        model.setRows({{{"name", "x"}}, {{"name", "y"}}}, true);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(column(model, "name"), QStringList({"x", "y"}));
    }

    void liveRowsAndHeader()
    {
        GameLiveStandingsState state;
        setLive(state, parse(liveState).toObject());
        const ViewRowsModel &rows = *state.rows();
        QCOMPARE(column(rows, "placeText"), QStringList({"1.", "2.", "3."}));
        // The own row is marked with "вы" in the visible name, and the third row shows a general
        // word where a name would stand.
        QCOMPARE(column(rows, "name"), QStringList({"Мария · Казань", "Тимур · вы", "Участник · Уфа"}));
        QCOMPARE(column(rows, "score"), QStringList({"12,5", "11", "0"}));
        // The medal belongs to first place: the row right behind it has none.
        QCOMPARE(rows.value(0, "medal").toBool(), true);
        QCOMPARE(rows.value(1, "medal").toBool(), false);
        QCOMPARE(rows.value(1, "accessibleName").toString(), QStringLiteral("2 место, Тимур, 11 очков, это вы"));
        QCOMPARE(rows.value(0, "accessibleName").toString(), QStringLiteral("1 место, Мария · Казань, 12,5 очков"));
        QCOMPARE(state.title(), QStringLiteral("Все лиги"));
        QCOMPARE(state.countText(), QStringLiteral("40"));
        QCOMPARE(state.ownPlaceText(), QStringLiteral("Вы: 2 место"));
        // Striped only in the wide layout, on odd positions.
        QCOMPARE(column(rows, "striped"), QStringList({"false", "false", "false"}));
        // The layout change alone has to refresh the rows, since no new standings are set.
        // Positions count from 0, so the second row is the striped one.
        state.setWide(true);
        QCOMPARE(column(rows, "striped"), QStringList({"false", "true", "false"}));
    }

    void withoutLeagues()
    {
        GameLiveStandingsState state;
        // Only the rows are set. Own place, leagues and participant count keep their initial
        // values, so this also shows what the panel looks like before those arrive.
        state.setStandings(liveRows(3));
        QVERIFY(!state.showsChips());
        QVERIFY(state.chips().isEmpty());
        QCOMPARE(state.title(), QStringLiteral("Участники"));
        QCOMPARE(state.countText(), QStringLiteral("3")); // no count given: the rows
        QCOMPARE(state.ownPlaceText(), QStringLiteral("Вы: —"));
    }

    void leagueChipsAndSelection()
    {
        GameLiveStandingsState state;
        setLive(state, parse(liveState).toObject());
        // Attached after the document is loaded, so both spies count only what the league
        // selections cause.
        QSignalSpy reset(state.rows(), &QAbstractItemModel::modelReset);
        QSignalSpy toTop(&state, &GameLiveStandingsState::scrollToTop);
        QStringList labels;
        QStringList selected;
        for (const QVariant &chip : state.chips()) {
            labels.append(chip.toMap().value("label").toString());
            selected.append(chip.toMap().value("selected").toString());
        }
        // The entry without a text code has no chip; a code outside the table is its own label.
        QCOMPARE(labels, QStringList({"Все лиги", "ШЛ", "ЮЛ", "platinum"}));
        QCOMPARE(selected, QStringList({"true", "false", "false", "false"}));

        // Choosing a league swaps title, count, own place and rows together. The count of 7 comes
        // from the league and not from its rows, as only one row is listed.
        state.selectLeague("school");
        QCOMPARE(reset.size(), 1);
        QCOMPARE(toTop.size(), 1);
        QCOMPARE(state.title(), QStringLiteral("Школьная лига"));
        QCOMPARE(state.countText(), QStringLiteral("7"));
        QCOMPARE(state.ownPlaceText(), QStringLiteral("Вы: 1 место"));
        QCOMPARE(column(*state.rows(), "name"), QStringList({"Тимур · вы"}));
        // Index 1 is the school chip, because the chip for all leagues always comes first in this
        // list.
        QCOMPARE(state.chips().at(1).toMap().value("selected").toBool(), true);

        // No "ownPlace" in the league: none, though the overall place is known; the count falls
        // back to the overall one.
        state.selectLeague("youth");
        QCOMPARE(state.ownPlaceText(), QStringLiteral("Вы: —"));
        QCOMPARE(state.countText(), QStringLiteral("40"));
        // "rows" that is not a list: the overall rows, under the league's name.
        state.selectLeague("platinum");
        QCOMPARE(state.title(), QStringLiteral("Лига"));
        QCOMPARE(state.rows()->count(), 3);
        // Tapping the chosen chip again only scrolls back.
        state.selectLeague("platinum");
        // The four selections were school, youth, platinum and platinum again. Each one scrolls to
        // the top, but only the first three change the list and reset the model.
        QCOMPARE(toTop.size(), 4);
        QCOMPARE(reset.size(), 3);
        // A null code leads back to all leagues, and the overall own place returns with it.
        state.selectLeague(QString());
        QCOMPARE(state.title(), QStringLiteral("Все лиги"));
        QCOMPARE(state.ownPlaceText(), QStringLiteral("Вы: 2 место"));
    }

    void liveMeasures_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<qreal>("windowHeight");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("visibleRows");
        QTest::addColumn<qreal>("rowHeight");
        // The limit of visible rows changes from 8 to 10 at a window height of 820, which is why
        // 819 and 820 are both listed. Shorter lists show what they have, but an empty one still
        // keeps the height of one row.
        QTest::newRow("12 rows, 800 high") << 12 << 800.0 << false << false << 8 << 29.0;
        QTest::newRow("12 rows, 819 high") << 12 << 819.0 << false << false << 8 << 29.0;
        QTest::newRow("12 rows, 820 high") << 12 << 820.0 << false << false << 10 << 29.0;
        QTest::newRow("12 rows, 900 high, compact") << 12 << 900.0 << true << false << 10 << 24.0;
        QTest::newRow("one row") << 1 << 900.0 << false << false << 1 << 29.0;
        QTest::newRow("no rows") << 0 << 900.0 << false << false << 1 << 29.0;
        // Both flags are set, and the row height is 23 rather than the compact 24, so wide takes
        // precedence.
        QTest::newRow("wide") << 12 << 900.0 << true << true << 10 << 23.0;
    }
    void liveMeasures()
    {
        QFETCH(int, rows);
        QFETCH(qreal, windowHeight);
        QFETCH(bool, compact);
        QFETCH(bool, wide);
        QFETCH(int, visibleRows);
        QFETCH(qreal, rowHeight);
        GameLiveStandingsState state;
        state.setStandings(liveRows(rows));
        state.setWindowHeight(windowHeight);
        state.setCompact(compact);
        state.setWide(wide);
        QCOMPARE(state.visibleRows(), visibleRows);
        QCOMPARE(state.rowHeight(), rowHeight);
        // The list is exactly as high as its visible rows: 8 rows of 29 give 232, and 10 rows of
        // 23 give 230.
        QCOMPARE(state.listHeight(), visibleRows * rowHeight);
        QCOMPARE(state.empty(), rows == 0);
    }

    void progressTopicsAndCells()
    {
        GamePackageProgressState state;
        // The width is shared among the columns after the label and the gaps are taken off. With
        // nine items in the longest topic, that is (600 - 150 - 9 × 4) / 9 = 46 for each cell.
        state.setAvailableWidth(600);
        state.setState(parse(progressState));
        QVERIFY(state.hasItems());
        const ViewRowsModel &topics = *state.topics();
        QCOMPARE(column(topics, "topic"), QStringList({"Атомы", "Битвы", "Вулканы", "Без темы"}));
        // Done: every item but the upcoming and current ones.
        QCOMPARE(state.countText(), QStringLiteral("5/12"));

        const QVariantList atoms = topics.value(0, "cells").toList();
        QCOMPARE(atoms.size(), 9);
        const QVariantMap correct = atoms.at(0).toMap();
        QCOMPARE(correct.value("mark").toString(), QStringLiteral("✓"));
        QCOMPARE(correct.value("toolTip").toString(), QStringLiteral("Верно · 10 очков"));
        QCOMPARE(correct.value("accessibleName").toString(), QStringLiteral("Атомы, вопрос 1, 10 очков, Верно"));
        const QVariantMap noAnswer = atoms.at(2).toMap();
        QCOMPARE(noAnswer.value("value").toString(), QStringLiteral("—"));
        QCOMPARE(noAnswer.value("label").toString(), QStringLiteral("Без ответа"));
        // An upcoming cell is only a faint outline with no fill, while the current one below has a
        // strong border and a light fill. Neither carries a mark, so these opacities are what
        // tells them apart.
        const QVariantMap upcoming = atoms.at(3).toMap();
        QCOMPARE(upcoming.value("borderOpacity").toReal(), 0.35);
        QCOMPARE(upcoming.value("fillOpacity").toReal(), 0.0);
        const QVariantMap current = topics.value(2, "cells").toList().at(0).toMap();
        // Values in the grid keep the decimal point, unlike the scores in the standings, which use
        // a comma.
        QCOMPARE(current.value("value").toString(), QStringLiteral("2.5"));
        QCOMPARE(current.value("mark").toString(), QString());
        QCOMPARE(current.value("borderOpacity").toReal(), 0.8);
        QCOMPARE(current.value("fillOpacity").toReal(), 0.15);
        const QVariantMap untitled = topics.value(3, "cells").toList().at(0).toMap();
        // Question numbers run through the whole package and do not restart with each topic, so
        // the only cell shown here for the untitled topic is question 12.
        QCOMPARE(untitled.value("accessibleName").toString(), QStringLiteral("Без темы, вопрос 12, 40 очков, Впереди"));

        // Nine items in one topic: nine columns.
        QCOMPARE(state.cellWidth(), (600 - 150 - 4 * 9) / 9.0);
        // An entry that is not an object is dropped. Nothing remains then, and the topics of the
        // earlier document have to go as well.
        state.setState(QJsonObject{{"progress", QJsonArray{"x"}}});
        QVERIFY(!state.hasItems());
        QCOMPARE(state.topics()->count(), 0);
    }

    void progressStatuses_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::newRow("current") << "CURRENT" << "" << "Сейчас" << QColor(0xFFE8B873);
        QTest::newRow("correct") << "CORRECT" << "✓" << "Верно" << QColor(0xFF9BF5D0);
        QTest::newRow("incorrect") << "INCORRECT" << "×" << "Ошибка" << QColor(0xFFFF4F78);
        // SKIPPED and NO_ANSWER are two server codes with the same mark, label and colour, so the
        // player sees no difference.
        QTest::newRow("skipped") << "SKIPPED" << "–" << "Без ответа" << QColor(0xFFE8B873);
        QTest::newRow("no answer") << "NO_ANSWER" << "–" << "Без ответа" << QColor(0xFFE8B873);
        QTest::newRow("upcoming") << "UPCOMING" << "" << "Впереди" << QColor(0xFF98A5BB);
        // Codes are compared with their case, so "correct" is not CORRECT. An unknown code gets
        // the look of an upcoming question rather than a false result.
        QTest::newRow("unknown") << "correct" << "" << "Впереди" << QColor(0xFF98A5BB);
    }
    void progressStatuses()
    {
        QFETCH(QString, status);
        QFETCH(QString, mark);
        QFETCH(QString, label);
        QFETCH(QColor, color);
        const GamePackageProgressState::Status s = GamePackageProgressState::status(status);
        QCOMPARE(s.mark, mark);
        QCOMPARE(s.label, label);
        QCOMPARE(s.color, color);
    }

    void progressMeasures_data()
    {
        QTest::addColumn<int>("topics");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("windowHeight");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("visibleRows");
        QTest::addColumn<qreal>("labelWidth");
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<qreal>("cellWidth");
        // Every topic here has one item, yet the width is divided by 8, the smallest number of
        // columns. That makes (800 - 150 - 8 × 4) / 8 = 77.25.
        QTest::newRow("wide") << 7 << 800.0 << 820.0 << false << 6 << 150.0 << 4.0 << (800 - 150 - 32) / 8.0;
        QTest::newRow("low window") << 7 << 800.0 << 649.0 << false << 4 << 150.0 << 4.0 << (800 - 150 - 32) / 8.0;
        QTest::newRow("compact 340") << 7 << 340.0 << 700.0 << true << 5 << 116.0 << 2.5 << (340 - 116 - 20) / 8.0;
        // One pixel under 340 narrows both the label and the gap: (339 - 96 - 8 × 1.5) / 8 =
        // 28.875. With only two topics, two rows are shown whatever the height would allow.
        QTest::newRow("compact 339") << 2 << 339.0 << 700.0 << true << 2 << 96.0 << 1.5 << (339 - 96 - 12) / 8.0;
        // The formula would give (200 - 150 - 32) / 8 = 2.25, so the lower limit of 16 applies.
        QTest::newRow("never under 16") << 1 << 200.0 << 700.0 << false << 1 << 150.0 << 4.0 << 16.0;
    }
    void progressMeasures()
    {
        QFETCH(int, topics);
        QFETCH(qreal, width);
        QFETCH(qreal, windowHeight);
        QFETCH(bool, compact);
        QFETCH(int, visibleRows);
        QFETCH(qreal, labelWidth);
        QFETCH(qreal, gap);
        QFETCH(qreal, cellWidth);
        QJsonArray progress;
        // Each item gets its own topic name, so the number of grid rows equals the number of
        // items.
        for (int i = 0; i < topics; ++i)
            progress.append(QJsonObject{{"topic", QString::number(i)}, {"status", "UPCOMING"}});
        GamePackageProgressState state;
        state.setState(QJsonObject{{"progress", progress}});
        state.setAvailableWidth(width);
        state.setWindowHeight(windowHeight);
        state.setCompact(compact);
        QCOMPARE(state.visibleRows(), visibleRows);
        // The grid is as high as its visible rows: 6 × 36 = 216 in the normal layout and 5 × 34 =
        // 170 in the compact one.
        QCOMPARE(state.gridHeight(), visibleRows * (compact ? 34.0 : 36.0));
        QCOMPARE(state.labelWidth(), labelWidth);
        QCOMPARE(state.gap(), gap);
        QCOMPARE(state.cellWidth(), cellWidth);
        QCOMPARE(state.cellHeight(), compact ? 26.0 : 30.0);
    }

    void finalStandingsAll()
    {
        TournamentStandingsState state;
        state.setStandings(parse(result));
        QVERIFY(state.showsFilter());
        QStringList texts;
        QStringList values;
        for (const QVariant &option : state.filterOptions()) {
            texts.append(option.toMap().value("text").toString());
            values.append(option.toMap().value("value").toString());
        }
        // The leagues follow the order in which they first appear in the rows, and the own league
        // is marked. A code without a known name gets the general word, and the row without a
        // league adds no option.
        QCOMPARE(texts, QStringList({"Общий зачёт", "Юношеская лига", "Школьная лига · моя", "Лига"}));
        QCOMPARE(values, QStringList({"all", "youth", "school", "platinum"}));
        QCOMPARE(state.filterIndex(), 0);
        QCOMPARE(state.countText(), QStringLiteral("Участников: 5"));
        QCOMPARE(state.notice(), QString());
        const ViewRowsModel &rows = *state.rows();
        QCOMPARE(column(rows, "placeText"), QStringList({"1", "2", "9", "12", "—"}));
        // The seed is not simply the place: places 9 and 12 give 1 and 4, and a missing place
        // gives 0.
        QCOMPARE(column(rows, "seed"), QStringList({"1", "2", "1", "4", "0"}));
        QCOMPARE(column(rows, "name"), QStringList({"Мария · Казань", "Тимур · вы", "Соня", "Лев", "Ева"}));
        QCOMPARE(column(rows, "leagueName"), QStringList({"Юношеская лига", "Школьная лига", "Школьная лига", "Лига", ""}));
        // Scores keep up to two decimals with a comma, as in 30,33. A missing score is a dash and
        // not a zero.
        QCOMPARE(column(rows, "score"), QStringList({"31,5", "30,33", "—", "3", "1"}));
        QCOMPARE(column(rows, "avatarKey"), QStringList({"avatar-gamer", "", "", "", ""}));
    }

    void finalStandingsByLeague()
    {
        TournamentStandingsState state;
        state.setStandings(parse(result));
        state.setFilter("school");
        // The index follows the order of the options: all, youth, school.
        QCOMPARE(state.filterIndex(), 2);
        QCOMPARE(state.countText(), QStringLiteral("Участников: 2"));
        QCOMPARE(state.notice(), QString());
        // Under a league filter the place within the league is shown. The same two players stand
        // at 2 and 9 in the overall list.
        QCOMPARE(column(*state.rows(), "placeText"), QStringList({"1", "2"}));
        state.setFilter("youth");
        QCOMPARE(state.countText(), QStringLiteral("Участников: 1"));
        // A league with a single participant still shows its row and count, and the notice
        // explains why there is no separate ranking.
        QCOMPARE(state.notice(), QStringLiteral("В этой лиге один участник. Отдельный зачёт не проводится."));
        // Without "leaguePlace" the hexagon shows a dash.
        state.setFilter("platinum");
        QCOMPARE(column(*state.rows(), "placeText"), QStringList({"—"}));
        // A league that leaves the standings no longer filters.
        state.setStandings(QJsonArray{QJsonObject{{"place", 1}, {"leagueCode", "school"}}});
        // The filter was on platinum, which the new rows no longer contain. Falling back to "all"
        // keeps the one remaining row visible instead of leaving an empty list.
        QCOMPARE(state.filter(), QStringLiteral("all"));
        QCOMPARE(state.rows()->count(), 1);
        // Without any league there is no filter field.
        state.setStandings(QJsonArray{QJsonObject{{"place", 1}}});
        QVERIFY(!state.showsFilter());
    }
};

QTEST_MAIN(TestLiveStandings)
#include "tst_live_standings.moc"

// The catalogue filter's test of one tournament, on a table, in a zone three hours east of UTC.
#include "presentation_v4/features/tournaments/r4_tournament_filters.h"

#include <QJsonDocument>
#include <QtTest>

#include <ctime>

namespace {

// Tuesday 2026-03-10, 12:00 local (09:00 UTC).
const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime);

// Starts from a freshly built filter and lets the caller change single fields, so a row names just
// what matters to it. The parameter is a plain function pointer, so the lambdas passed in cannot
// capture anything.
R4TournamentFilters with(void (*change)(R4TournamentFilters &))
{
    R4TournamentFilters f;
    change(f);
    return f;
}

} // namespace

class TestTournamentFilters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void active()
    {
        QVERIFY(!R4TournamentFilters::defaults.active());
        // Limits wider than the default range narrow nothing, so -10 to 120 must count as
        // inactive, while 10 or 70 at either end counts as active.
        QVERIFY(!with([](R4TournamentFilters &f) { f.minQuestions = -10; f.maxQuestions = 120; }).active());
        QVERIFY(with([](R4TournamentFilters &f) { f.period = QStringLiteral("week"); }).active());
        QVERIFY(with([](R4TournamentFilters &f) { f.availableOnly = true; }).active());
        QVERIFY(with([](R4TournamentFilters &f) { f.minQuestions = 10; }).active());
        QVERIFY(with([](R4TournamentFilters &f) { f.maxQuestions = 70; }).active());
        QVERIFY(with([](R4TournamentFilters &f) { f.format = QStringLiteral("команд"); }).active());
    }

    // The values of a row must follow the order of the columns: the filters, the tournament as
    // JSON text and the expected answer. The text is parsed later, in accepts().
    void accepts_data()
    {
        QTest::addColumn<R4TournamentFilters>("filters");
        QTest::addColumn<QString>("tournament");
        QTest::addColumn<bool>("accepted");
        const auto today = with([](R4TournamentFilters &f) { f.period = QStringLiteral("today"); });
        const auto week = with([](R4TournamentFilters &f) { f.period = QStringLiteral("week"); });
        const auto month = with([](R4TournamentFilters &f) { f.period = QStringLiteral("month"); });
        const auto open = with([](R4TournamentFilters &f) { f.league = QStringLiteral("open"); });
        const auto junior = with([](R4TournamentFilters &f) { f.league = QStringLiteral("JUNIOR"); });
        const auto team = with([](R4TournamentFilters &f) { f.format = QStringLiteral("команд"); });
        const auto tenOrMore = with([](R4TournamentFilters &f) { f.minQuestions = 10; });
        const auto available = with([](R4TournamentFilters &f) { f.availableOnly = true; });
        const R4TournamentFilters all = R4TournamentFilters::defaults;

        QTest::addRow("default, 80 questions") << all << R"({"questionCount":80})" << true;
        // The default upper limit of 80 still applies although such a filter reports itself as
        // inactive. A tournament without a count passes here but fails a minimum of 10, just as a
        // count of 0 would.
        QTest::addRow("default, 81 questions") << all << R"({"questionCount":81})" << false;
        QTest::addRow("default, nothing known") << all << R"({})" << true;
        // The day is the local one. 20:30 UTC is 23:30 on 10 March, still today, while 21:10 UTC
        // in the next row is 00:10 on 11 March.
        QTest::addRow("today, 23:30 local") << today << R"({"startAt":"2026-03-10T20:30:00Z"})" << true;
        QTest::addRow("today, 00:10 local tomorrow") << today << R"({"startAt":"2026-03-10T21:10:00Z"})" << false;
        QTest::addRow("today, no start") << today << R"({})" << false;
        // A start that has already passed is not refused, so the week limits how far ahead a
        // tournament may be and does not begin at the present moment.
        QTest::addRow("week, started yesterday") << week << R"({"startAt":"2026-03-09T10:00:00Z"})" << true;
        // Whole days are counted from 09:00 UTC on 10 March. 08:00 on 18 March is 7 full days and
        // 23 hours away and passes as 7; one hour later it is 8 and fails. The month rows do the
        // same with 31 and 32.
        QTest::addRow("week, in 7 days 23 hours") << week << R"({"startAt":"2026-03-18T08:00:00Z"})" << true;
        QTest::addRow("week, in 8 days") << week << R"({"startAt":"2026-03-18T09:00:00Z"})" << false;
        QTest::addRow("week, unparsable start") << week << R"({"startAt":"скоро"})" << false;
        QTest::addRow("month, in 31 days") << month << R"({"startAt":"2026-04-10T09:00:00Z"})" << true;
        QTest::addRow("month, in 32 days") << month << R"({"startAt":"2026-04-11T09:00:00Z"})" << false;
        QTest::addRow("open, no leagues") << open << R"({"allowedLeagueCodes":[]})" << true;
        // A value that is not a list is treated like no list at all, so the tournament counts as
        // open.
        QTest::addRow("open, not a list") << open << R"({"allowedLeagueCodes":"JUNIOR"})" << true;
        QTest::addRow("open, one league") << open << R"({"allowedLeagueCodes":["JUNIOR"]})" << false;
        QTest::addRow("league listed") << junior << R"({"allowedLeagueCodes":["PRO","JUNIOR"]})" << true;
        QTest::addRow("league not listed") << junior << R"({"allowedLeagueCodes":["PRO"]})" << false;
        // Open to everyone is not the same as listing the league: a filter for JUNIOR wants the
        // code itself in the list.
        QTest::addRow("league, open tournament") << junior << R"({})" << false;
        QTest::addRow("format in any case") << team << R"({"format":"Командный"})" << true;
        QTest::addRow("format from the mode label") << team << R"({"gameModeLabel":"КОМАНДНАЯ игра"})" << true;
        // The mode label is a fallback for a missing format. Once a format is given, a matching
        // label no longer helps.
        QTest::addRow("format wins over the label") << team << R"({"format":"individual","gameModeLabel":"команда"})" << false;
        QTest::addRow("format missing") << team << R"({})" << false;
        QTest::addRow("no question count, minimum 10") << tenOrMore << R"({})" << false;
        QTest::addRow("question count as text") << tenOrMore << R"({"questionCount":"20"})" << true;
        QTest::addRow("question count as map") << tenOrMore << R"({"questionCount":{"n":20}})" << false;
        QTest::addRow("available, no capacity") << available << R"({"registeredCount":500})" << true;
        QTest::addRow("available, full") << available << R"({"registeredCount":30,"capacity":30})" << false;
        // 29.9 is below 30 whether or not the fraction is cut off; rounding it up to 30 would
        // wrongly make the tournament full.
        QTest::addRow("available, one place") << available << R"({"registeredCount":29.9,"capacity":30})" << true;
        QTest::addRow("full but not asked") << all << R"({"registeredCount":30,"capacity":30})" << true;
    }
    // The present moment is passed in as an argument, so the outcome of a row does not depend on
    // the day the test runs.
    void accepts()
    {
        QFETCH(R4TournamentFilters, filters);
        QFETCH(QString, tournament);
        QFETCH(bool, accepted);
        QCOMPARE(filters.accepts(QJsonDocument::fromJson(tournament.toUtf8()).object(), now), accepted);
    }
};

int main(int argc, char **argv)
{
    // The sign in a POSIX TZ value is reversed: "UTC-3" is three hours ahead of UTC. The rows for
    // today rely on this zone, and tzset() makes the C library take up the new value.
    qputenv("TZ", "UTC-3");
    tzset();
    QCoreApplication app(argc, argv);
    TestTournamentFilters test;
    // The result of qExec() becomes the exit code, and it is zero when no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_r4_tournament_filters.moc"

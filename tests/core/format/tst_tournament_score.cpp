/*
 * Checks the text shown for tournament scores and for public player names, with the decimal comma
 * the site uses. QtTest pairs each _data function with the test of the same name, so the score
 * rows run through formatTournamentScore() and the name rows through publicPlayerName(). A score
 * arrives as a plain JSON number, as an exact numerator and denominator, or as both, and the rows
 * fix which one is used. Two further tests go around the formatter and check TournamentScore
 * itself: reading, reduction, addition and display.
 */
#include "core/format/public_player_name.h"
#include "core/format/tournament_score.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// Both parts go in as JSON strings, so a numerator longer than a double can hold arrives digit for
// digit.
QJsonValue exact(const QString &numerator, const QString &denominator)
{
    return QJsonObject{{QStringLiteral("numerator"), numerator}, {QStringLiteral("denominator"), denominator}};
}
// A JSON document is parsed here as an array, so the text is wrapped in brackets and its first
// element taken: "100.0" is read from "[100.0]".
QJsonValue json(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}
} // namespace

class TestTournamentScore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<QJsonValue>("plain");
        QTest::addColumn<QJsonValue>("exactScore");
        QTest::addColumn<QString>("shown");
        const QJsonValue none;
        QTest::newRow("25/2") << none << exact("25", "2") << "12,5";
        QTest::newRow("1/3") << none << exact("1", "3") << "0,33";
        QTest::newRow("2/3") << none << exact("2", "3") << "0,67";
        // 1/8 is 0.125: the half goes away from zero, and the negative row below mirrors it.
        QTest::newRow("1/8 half up") << none << exact("1", "8") << "0,13";
        QTest::newRow("-1/8") << none << exact("-1", "8") << "-0,13";
        // -0.0033 rounds to zero at two places, and the sign has to go with the digits.
        QTest::newRow("-1/300 no minus on zero") << none << exact("-1", "300") << "0";
        QTest::newRow("1/200") << none << exact("1", "200") << "0,01";
        QTest::newRow("10/4") << none << exact("10", "4") << "2,5";
        QTest::newRow("6/3") << none << exact("6", "3") << "2";
        QTest::newRow("0/5") << none << exact("0", "5") << "0";
        QTest::newRow("-0/1") << none << exact("-0", "1") << "0";
        QTest::newRow("-7/2") << none << exact("-7", "2") << "-3,5";
        // 0.995 rounds to 1.00, so the carry reaches the whole part and the empty decimals are
        // dropped.
        QTest::newRow("199/200 carries") << none << exact("199", "200") << "1";
        QTest::newRow("huge") << none << exact("123456789012345678901234567890", "1") << "123456789012345678901234567890";
        QTest::newRow("exact wins") << QJsonValue(0.33) << exact("1", "3") << "0,33";
        QTest::newRow("plain 12.25") << QJsonValue(12.25) << none << "12,25";
        QTest::newRow("plain 0.1+0.2") << QJsonValue(0.1 + 0.2) << none << "0,3";
        // The number is written out in full, without an exponent.
        QTest::newRow("plain 1e21") << QJsonValue(1e21) << none << "1000000000000000000000";
        QTest::newRow("plain 1.5e-7") << QJsonValue(1.5e-7) << none << "0";
        // The double nearest 2.005 lies slightly below it, so rounding the binary value would give
        // -2; rounding the shortest decimal gives -2,01.
        QTest::newRow("plain -2.005") << QJsonValue(-2.005) << none << "-2,01";
        QTest::newRow("plain 100.0") << json("100.0") << none << "100";
        // From here down to the 8193 digits, the exact part is malformed in a different way per
        // row, and the plain number is shown instead.
        QTest::newRow("leading zero falls back") << QJsonValue(7) << exact("007", "1") << "7";
        QTest::newRow("denominator 0 falls back") << QJsonValue(1.5) << exact("1", "0") << "1,5";
        QTest::newRow("denominator -2 falls back") << QJsonValue(1.5) << exact("1", "-2") << "1,5";
        QTest::newRow("numbers not texts") << QJsonValue(2) << json(R"({"numerator":1,"denominator":2})") << "2";
        QTest::newRow("missing denominator") << QJsonValue(3) << json(R"({"numerator":"1"})") << "3";
        QTest::newRow("plus sign") << QJsonValue(4) << exact("+1", "2") << "4";
        QTest::newRow("spaces") << QJsonValue(4) << exact(" 1", "2") << "4";
        // One digit over the accepted length; the next row has exactly 8192 digits in both parts
        // and reduces to 2.
        QTest::newRow("8193 digits") << QJsonValue(5) << exact(QString(8193, u'1'), "1") << "5";
        QTest::newRow("8192 digits read") << none << exact(QStringLiteral("2") + QString(8191, u'0'), QStringLiteral("1") + QString(8191, u'0'))
                                          << "2";
        // A plain score given as text does not count as a number, so with an unreadable exact part
        // nothing is left to show but the dash.
        QTest::newRow("neither") << QJsonValue(QStringLiteral("12")) << exact("x", "1") << "—";
        QTest::newRow("bool and list") << QJsonValue(true) << json("[1,2]") << "—";
        QTest::newRow("absent") << none << none << "—";
    }

    void format()
    {
        QFETCH(QJsonValue, plain);
        QFETCH(QJsonValue, exactScore);
        QFETCH(QString, shown);
        QCOMPARE(formatTournamentScore(plain, exactScore), shown);
    }

    void plainNumbersReadByTheirShortestDecimal()
    {
        const auto read = [](double value) { return TournamentScore::tryRead(QJsonValue(value)); };
        QCOMPARE(read(0.1), TournamentScore(1, 10));
        QCOMPARE(read(12.5), TournamentScore(25, 2));
        // 1.5e-7 is 15/100000000, which reduces by 5 to 3/20000000.
        QCOMPARE(read(1.5e-7), TournamentScore(3, 20000000));
        QCOMPARE(read(-1e21)->numerator().get_str(), std::string("-1000000000000000000000"));
        // The smallest positive double prints as 5e-324 at its shortest, hence 5 over a one with
        // 324 zeros.
        QCOMPARE(read(5e-324), TournamentScore(5, mpz_class("1" + std::string(324, '0'))));
        QVERIFY(!read(std::numeric_limits<double>::infinity()));
    }

    void reducedAndAdded()
    {
        // 4/-6 is divided by 2 and the sign moves to the numerator, which leaves -2/3 with a
        // positive denominator.
        const TournamentScore score(mpz_class(4), mpz_class(-6));
        QCOMPARE(score.numerator(), mpz_class(-2));
        QCOMPARE(score.denominator(), mpz_class(3));
        QCOMPARE(TournamentScore(0, -5).denominator(), mpz_class(1));
        // The constructor throws on a zero denominator, whereas the same pair read from JSON falls
        // back to the plain score.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TournamentScore(1, 0));
        const TournamentScore sum = *TournamentScore::tryRead(exact("1", "3")) + *TournamentScore::tryRead(exact("1", "6"));
        QCOMPARE(sum, TournamentScore(1, 2));
        QCOMPARE(sum.display(), QStringLiteral("0,5"));
    }

    void publicNames_data()
    {
        QTest::addColumn<QByteArray>("player");
        QTest::addColumn<QString>("name");
        // A name of spaces counts as missing and gives the default name; the city is trimmed
        // before it is joined on.
        QTest::newRow("blank name, padded city") << QByteArray(R"({"displayName":"  ","city":"  Казань "})") << "Участник · Казань";
        QTest::newRow("name only") << QByteArray(R"({"displayName":" Маша "})") << "Маша";
        QTest::newRow("numeric city ignored") << QByteArray(R"({"displayName":"Маша","city":42})") << "Маша";
        QTest::newRow("blank city") << QByteArray(R"({"displayName":"Маша","city":" "})") << "Маша";
        // A number is accepted as a name but not as a city, as the row with 42 shows.
        QTest::newRow("numeric name as text") << QByteArray(R"({"displayName":7,"city":"Омск"})") << "7 · Омск";
        QTest::newRow("null name") << QByteArray(R"({"displayName":null})") << "Участник";
        QTest::newRow("empty") << QByteArray("{}") << "Участник";
    }

    void publicNames()
    {
        QFETCH(QByteArray, player);
        QFETCH(QString, name);
        QCOMPARE(publicPlayerName(QJsonDocument::fromJson(player).object()), name);
    }
};

QTEST_GUILESS_MAIN(TestTournamentScore)
#include "tst_tournament_score.moc"

// The product's tolerant readers and shared labels, on tables. Dates are read in a zone three
// hours east of UTC, set before the application starts.
#include "presentation_v4/product_sections/product_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <ctime>

namespace {

// The brackets let a bare scalar parse: 7.9 becomes [7.9], and element 0 is the number. Empty text
// gives Undefined, the same value QJsonObject returns for an absent key, so "missing" rows fit in
// the same tables. Text that does not parse also ends as Undefined, because at(0) is then out of
// range; a typo in a row therefore looks like a missing value.
QJsonValue json(const char *text)
{
    if (QByteArray(text).isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Text that is not a JSON object comes back as an empty object, so a mistyped row would behave
// like the {} rows.
QJsonObject object(const char *text) { return QJsonDocument::fromJson(text).object(); }

} // namespace

// A slot with a _data partner runs once per table row, and the row's name appears in a failure.
// The class has no data members, so rows do not depend on one another and can be added or
// reordered.
class TestProductFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data()
    {
        QTest::addColumn<QString>("value"); // JSON text; empty: missing
        QTest::addColumn<qint64>("integer");
        QTest::addRow("positive fraction") << "7.9" << qint64(7);
        // The fraction is cut toward zero; rounding down would give -8 here.
        QTest::addRow("negative fraction") << "-7.9" << qint64(-7);
        QTest::addRow("text") << "\"12\"" << qint64(12);
        QTest::addRow("text with blanks and sign") << "\" -12 \"" << qint64(-12);
        // The 0x prefix selects base 16: 1 * 16 + 15 = 31.
        QTest::addRow("hexadecimal text") << "\"0x1F\"" << qint64(31);
        // Text has to be a whole number throughout: "12.5" gives 0, not 12, although the JSON
        // number 7.9 above gives 7.
        QTest::addRow("fraction text") << "\"12.5\"" << qint64(0);
        QTest::addRow("word") << "\"twelve\"" << qint64(0);
        QTest::addRow("empty text") << "\"\"" << qint64(0);
        QTest::addRow("boolean") << "true" << qint64(0);
        QTest::addRow("map") << "{\"a\":1}" << qint64(0);
        QTest::addRow("missing") << "" << qint64(0);
    }
    void readers()
    {
        QFETCH(QString, value);
        QFETCH(qint64, integer);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid while json() parses it.
        QCOMPARE(ProductFormat::toInt(json(value.toUtf8().constData())), integer);
    }

    // A ratio stays between 0 and 1: 15 / 10 = 1.5 is cut to 1, -3 / 10 is raised to 0, and a zero
    // divisor gives 0 instead of infinity. Numeric text counts as a number, so "3" and "4" give
    // 0.75.
    void ratioAndCollections()
    {
        QCOMPARE(ProductFormat::ratio(5, 0), 0.0);
        QCOMPARE(ProductFormat::ratio(15, 10), 1.0);
        QCOMPARE(ProductFormat::ratio(-3, 10), 0.0);
        QCOMPARE(ProductFormat::ratio(QStringLiteral("3"), QStringLiteral("4")), 0.75);

        // Of the five elements the two objects survive, in their original order, which puts
        // {"b":2} at index 1.
        const QList<QJsonObject> rows = ProductFormat::maps(json(R"([{"a":1}, 2, "x", null, {"b":2}])"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).value(QStringLiteral("b")).toInt(), 2);
        // A container of the wrong kind gives an empty result: a lone object is not turned into a
        // list of one, nor is an array searched for an object.
        QVERIFY(ProductFormat::maps(json(R"({"a":1})")).isEmpty());
        QVERIFY(ProductFormat::map(json("[1]")).isEmpty());
        QCOMPARE(ProductFormat::map(json(R"({"a":1})")).value(QStringLiteral("a")).toInt(), 1);
    }

    // The expected hours hold in the zone that main() sets; under another zone the two rows with
    // an explicit offset would fail.
    void dates_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("brief");
        // 06:07 UTC plus three hours is 09:07 on the same day.
        QTest::addRow("utc instant") << "\"2026-03-05T06:07:00Z\"" << "05.03.2026 · 09:07" << "5 мар · 09:07";
        // 23:30 at +02:00 is 21:30 UTC, which is 00:30 on the next day three hours east, so the
        // day, month and year all change. The six-digit fraction must not make the text
        // unreadable.
        QTest::addRow("offset and long fraction") << "\"2026-12-31T23:30:00.123456+02:00\"" << "01.01.2027 · 00:30"
                                                  << "1 янв · 00:30";
        // Without an offset the text is already local time and is not shifted.
        QTest::addRow("local time as written") << "\"2026-05-09T18:45:00\"" << "09.05.2026 · 18:45" << "9 май · 18:45";
        QTest::addRow("date alone") << "\"2026-11-20\"" << "20.11.2026 · 00:00" << "20 ноя · 00:00";
        QTest::addRow("no date") << "\"скоро\"" << "Дата уточняется" << "Дата скоро";
        // A JSON number is not taken for a timestamp; it gets the same fallback labels as
        // unreadable text.
        QTest::addRow("number") << "1767225600" << "Дата уточняется" << "Дата скоро";
        QTest::addRow("missing") << "" << "Дата уточняется" << "Дата скоро";
    }
    void dates()
    {
        QFETCH(QString, value);
        QFETCH(QString, full);
        QFETCH(QString, brief);
        const QJsonValue v = json(value.toUtf8().constData());
        QCOMPARE(ProductFormat::date(v), full);
        QCOMPARE(ProductFormat::shortDate(v), brief);
    }

    void monthAbbreviations()
    {
        const QStringList expected{QStringLiteral("янв"), QStringLiteral("фев"), QStringLiteral("мар"), QStringLiteral("апр"),
                                   QStringLiteral("май"), QStringLiteral("июн"), QStringLiteral("июл"), QStringLiteral("авг"),
                                   QStringLiteral("сен"), QStringLiteral("окт"), QStringLiteral("ноя"), QStringLiteral("дек")};
        for (int month = 1; month <= 12; ++month) {
            // The month is padded to two digits, so 3 gives 2026-03-15T12:00:00. With no offset in
            // the text the hour stays 12 in whatever zone the test runs.
            const QString at = QStringLiteral("2026-%1-15T12:00:00").arg(month, 2, 10, QLatin1Char('0'));
            QCOMPARE(ProductFormat::shortDate(at), QStringLiteral("15 ") + expected.at(month - 1) + QStringLiteral(" · 12:00"));
        }
    }

    // The label comes from "status", or from "state" when "status" is absent or null. A value
    // without a label of its own reads as "СКОРО".
    void statuses_data()
    {
        QTest::addColumn<QString>("tournament");
        QTest::addColumn<QString>("badge");
        QTest::addRow("live in lower case") << R"({"status":"live"})" << "СЕЙЧАС В ЭФИРЕ";
        QTest::addRow("running") << R"({"status":"RUNNING"})" << "СЕЙЧАС В ЭФИРЕ";
        QTest::addRow("in progress") << R"({"status":"IN_PROGRESS"})" << "СЕЙЧАС В ЭФИРЕ";
        QTest::addRow("completed") << R"({"status":"COMPLETED"})" << "ЗАВЕРШЁН";
        QTest::addRow("state when status is missing") << R"({"state":"FINISHED"})" << "ЗАВЕРШЁН";
        QTest::addRow("state when status is null") << R"({"status":null,"state":"LOBBY_OPEN"})" << "ЛОББИ ОТКРЫТО";
        // An empty string counts as a present status, so the FINISHED state beside it is not
        // consulted.
        QTest::addRow("empty status is not missing") << R"({"status":"","state":"FINISHED"})" << "СКОРО";
        QTest::addRow("registration") << R"({"status":"REGISTRATION_OPEN"})" << "РЕГИСТРАЦИЯ";
        QTest::addRow("anything else") << R"({"status":"SCHEDULED"})" << "СКОРО";
        QTest::addRow("nothing") << R"({})" << "СКОРО";
    }
    void statuses()
    {
        QFETCH(QString, tournament);
        QFETCH(QString, badge);
        QCOMPARE(ProductFormat::tournamentStatus(object(tournament.toUtf8().constData())), badge);
    }

    // Labels match regardless of case, and the two-word modes accept a hyphen or an underscore. An
    // unknown label is shown in lower case, while a missing one gives the product's name.
    void gameModes_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::addRow("individual") << "\"individual\"" << "Личный зачёт";
        QTest::addRow("team in capitals") << "\"TEAM\"" << "Командный";
        QTest::addRow("marathon, hyphen") << "\"erudit-marathon\"" << "Dozura-лото (марафон)";
        QTest::addRow("marathon, underscore") << "\"erudit_marathon\"" << "Dozura-лото (марафон)";
        QTest::addRow("quick choice, mixed case") << "\"Quick-Choice\"" << "Быстрый выбор";
        QTest::addRow("quick choice, underscore") << "\"quick_choice\"" << "Быстрый выбор";
        QTest::addRow("unknown: lower-cased") << "\"Blitz\"" << "blitz";
        QTest::addRow("missing") << "" << "Dozura";
    }
    void gameModes()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(ProductFormat::gameMode(json(label.toUtf8().constData())), name);
    }

    // The codes reach the function as an unordered set, so the choice between several has to come
    // from its own precedence. The rows with two codes pin parts of that precedence.
    void eligibility_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("promo");
        QTest::addColumn<QString>("sentence");
        const QString profile = QStringLiteral("Для участия заполните в профиле имя, фамилию, город и дату рождения");
        QTest::addRow("author first") << QStringList{"AGE_RESTRICTED", "AUTHOR_PARTICIPATION_FORBIDDEN"} << true
                                      << "Вы автор этого турнира. Участие может разрешить администратор.";
        QTest::addRow("upgrade") << QStringList{"UPGRADE_REQUIRED", "PROFILE_INCOMPLETE"} << true
                                 << "Для этого турнира обновите Вельмору до последней версии";
        // The profile sentence wins although the capacity code is listed first.
        QTest::addRow("profile before capacity") << QStringList{"CAPACITY_REACHED", "PROFILE_INCOMPLETE"} << true << profile;
        QTest::addRow("closed") << QStringList{"PROMO_REQUIRED", "REGISTRATION_CLOSED"} << true << "Регистрация закрыта";
        QTest::addRow("capacity") << QStringList{"CAPACITY_REACHED"} << true << "Все места заняты";
        QTest::addRow("promo available") << QStringList{"PROMO_REQUIRED"} << true
                                         << "Для участия нужен промокод этого турнира или активный абонемент";
        // The flag changes the wording for the same code: without it the promo code is not
        // mentioned as a way in.
        QTest::addRow("promo not available") << QStringList{"PROMO_REQUIRED"} << false << "Для участия нужен активный абонемент";
        QTest::addRow("age") << QStringList{"AGE_RESTRICTED"} << true << "Турнир недоступен для вашей возрастной группы";
        QTest::addRow("unknown") << QStringList{"SOMETHING"} << true << "Участие сейчас недоступно";
        QTest::addRow("none") << QStringList{} << false << "Участие сейчас недоступно";
    }
    void eligibility()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, promo);
        QFETCH(QString, sentence);
        QCOMPARE(ProductFormat::eligibility(QSet<QString>(codes.cbegin(), codes.cend()), promo), sentence);
    }

    // The key must match exactly, from trophy-01 to trophy-10 in the rows here; the other values
    // fall back to the first picture, so the result is a complete asset path in each case.
    void trophies_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("picture");
        QTest::addRow("first") << "\"trophy-01\"" << "trophy-01";
        QTest::addRow("tenth") << "\"trophy-10\"" << "trophy-10";
        QTest::addRow("eleventh") << "\"trophy-11\"" << "trophy-01";
        QTest::addRow("upper case") << "\"TROPHY-02\"" << "trophy-01";
        QTest::addRow("one digit") << "\"trophy-2\"" << "trophy-01";
        // The JSON escape decodes to a real newline. A regular expression ending in $ would accept
        // it, so this row requires the match to cover the whole key.
        QTest::addRow("trailing newline") << "\"trophy-02\\n\"" << "trophy-01";
        QTest::addRow("number") << "2" << "trophy-01";
        QTest::addRow("missing") << "" << "trophy-01";
    }
    void trophies()
    {
        QFETCH(QString, key);
        QFETCH(QString, picture);
        QCOMPARE(tournamentTrophyAsset(json(key.toUtf8().constData())),
                 QStringLiteral("assets/production_visuals/v4/trophies/") + picture + QStringLiteral(".webp"));
    }

    // Missing fields are listed in the order name, city, date of birth, and a complete profile
    // gives an empty line. The default name "Игрок" counts as no name, and a city of blanks as no
    // city.
    void profileReadiness_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("line");
        QTest::addRow("default name, blank city")
            << R"({"publicProfile":{"displayName":"Игрок"},"privateAccount":{"city":"  ","dateOfBirth":"2015-04-01"}})"
            << "Укажите имя, город";
        // The name is trimmed before it is measured: three characters become one letter, which is
        // too short.
        QTest::addRow("one letter") << R"({"publicProfile":{"displayName":" Я "},"privateAccount":{"city":"Тверь","dateOfBirth":"2015-04-01"}})"
                                    << "Укажите имя";
        QTest::addRow("nothing known") << R"({})" << "Укажите имя, город, дату рождения";
        QTest::addRow("complete") << R"({"publicProfile":{"displayName":"Соня"},"privateAccount":{"city":"Тверь","dateOfBirth":"2015-04-01"}})"
                                  << "";
    }
    void profileReadiness()
    {
        QFETCH(QString, profile);
        QFETCH(QString, line);
        QCOMPARE(ProductFormat::profileReadinessLine(object(profile.toUtf8().constData())), line);
    }
};

// The hand-written main leaves room to set the zone first. A core application is enough because
// the tests here create no window.
int main(int argc, char **argv)
{
    qputenv("TZ", "UTC-3"); // POSIX: three hours east of UTC, no daylight saving
    // Makes the C library read the changed TZ variable at once.
    tzset();
    QCoreApplication app(argc, argv);
    TestProductFormat test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_product_format.moc"

/*
 * Checks the conversion between ISO 8601 text and instants, counted in microseconds since the
 * epoch. Accepted texts go through the UTF-16 and the UTF-8 form of parseUs and through parse,
 * which is compared in milliseconds. Rejected texts must fail in all three. Most expected values
 * are written as a distance from one fixed New Year instant.
 */
#include "core/format/iso_date_time.h"

#include <QtTest>

namespace {
constexpr qint64 kNewYearUs = 1'767'225'600'000'000; // 2026-01-01T00:00:00Z
constexpr qint64 kHourUs = 3'600'000'000;
} // namespace

class TestIsoDateTime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesServerForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("us");
        QTest::newRow("Z") << "2026-01-01T00:00:00Z" << kNewYearUs;
        QTest::newRow("lower-case z and t") << "2026-01-01t00:00:00z" << kNewYearUs;
        QTest::newRow("milliseconds") << "2026-01-01T00:00:00.123Z" << kNewYearUs + 123'000;
        QTest::newRow("microseconds") << "2026-01-01T00:00:00.123456Z" << kNewYearUs + 123'456;
        // Digits beyond the sixth are cut off, not rounded: .123456789 gives 123,456 and not
        // 123,457.
        QTest::newRow("nanoseconds truncated") << "2026-01-01T00:00:00.123456789Z" << kNewYearUs + 123'456;
        // The digits are a decimal fraction, not a count: .5 is half a second, 500,000
        // microseconds.
        QTest::newRow("one digit") << "2026-01-01T00:00:00.5Z" << kNewYearUs + 500'000;
        QTest::newRow("comma fraction") << "2026-01-01T00:00:00,25Z" << kNewYearUs + 250'000;
        QTest::newRow("+03:00") << "2026-01-01T03:00:00+03:00" << kNewYearUs;
        QTest::newRow("+0330") << "2026-01-01T03:30:00+0330" << kNewYearUs;
        // The offset is taken away from the local time: 19:00 minus -5 hours is midnight UTC, on
        // the next day.
        QTest::newRow("-05") << "2025-12-31T19:00:00-05" << kNewYearUs;
        QTest::newRow("offset with fraction") << "2026-01-01T02:00:00.000001+02:00" << kNewYearUs + 1;
        // 01:30 is one and a half hours. Multiplying before dividing keeps the integer result
        // exact, at 5,400,000,000.
        QTest::newRow("space, no seconds") << "2026-01-01 01:30Z" << kNewYearUs + kHourUs * 3 / 2;
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << qint64(1'709'164'800'000'000);
        // The fraction runs forward even before 1970: one second before the epoch plus half a
        // second is -500,000.
        QTest::newRow("before the epoch") << "1969-12-31T23:59:59.5Z" << qint64(-500'000);
    }

    void parsesServerForms()
    {
        QFETCH(QString, text);
        QFETCH(qint64, us);
        QCOMPARE(IsoDateTime::parseUs(text), std::optional<qint64>(us));
        QCOMPARE(IsoDateTime::parseUs(QByteArrayView(text.toUtf8())), std::optional<qint64>(us));
        // Division in C++ rounds towards zero, so negative values are shifted by 999 first to
        // round down: -1 becomes -1000 / 1000 = -1 instead of 0.
        QCOMPARE(IsoDateTime::parse(text)->toMSecsSinceEpoch(), us >= 0 ? us / 1000 : (us - 999) / 1000);
    }

    void formatRoundTrips()
    {
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1'767'225'600'007, Qt::UTC);
        // Milliseconds are padded to three digits, so 7 becomes .007; as .7 it would read back as
        // 700.
        QCOMPARE(IsoDateTime::format(instant), QStringLiteral("2026-01-01T00:00:00.007Z"));
        QCOMPARE(IsoDateTime::parse(IsoDateTime::format(instant))->toMSecsSinceEpoch(), instant.toMSecsSinceEpoch());
    }

    void withoutZoneIsLocalTime()
    {
        // The expected value is built in the machine's own zone too, so the test holds wherever it
        // runs. A date alone means midnight there.
        const QDateTime local(QDate(2026, 7, 1), QTime(12, 0), Qt::LocalTime);
        QCOMPARE(IsoDateTime::parseUs(u"2026-07-01T12:00:00"), local.toMSecsSinceEpoch() * 1000);
        QCOMPARE(IsoDateTime::parseUs(u"2026-07-01"), QDateTime(QDate(2026, 7, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
    }

    void rejectsWhatIsNoDateTime_data()
    {
        QTest::addColumn<QString>("text");
        // Each text breaks one rule: 2026 has no 29 February, unlike 2024 above, spaces at the
        // ends aren't trimmed, a fraction needs a digit after the point, and digits must be ASCII.
        for (const char *text : {"", "soon", "2026-13-01T00:00:00Z", "2026-02-29T00:00:00Z", "2026-01-32", "2026-1-01",
                                 "2026-01-01T24:00:00Z", "2026-01-01T10:60Z", "2026-01-01T10:00:61Z", "2026-01-01T",
                                 "2026-01-01T10:00:00.Z", "2026-01-01T10:00:00+24:00", "2026-01-01T10:00:00+03:7",
                                 " 2026-01-01T00:00:00Z", "2026-01-01T00:00:00Z ", "2026-01-01T00:00:00ZZ",
                                 "١٩٧٠-01-01"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void rejectsWhatIsNoDateTime()
    {
        QFETCH(QString, text);
        QVERIFY(!IsoDateTime::parseUs(text));
        QVERIFY(!IsoDateTime::parseUs(QByteArrayView(text.toUtf8())));
        QVERIFY(!IsoDateTime::parse(text));
    }
};

QTEST_GUILESS_MAIN(TestIsoDateTime)
#include "tst_iso_date_time.moc"

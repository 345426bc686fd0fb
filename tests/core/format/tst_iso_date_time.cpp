#include "core/format/iso_date_time.h"

#include <QtTest>

class TestIsoDateTime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // expected: ms since the epoch, or -1 when the text must be refused
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        const qint64 base = 1767225600000; // 2026-01-01T00:00:00Z
        QTest::newRow("Z") << "2026-01-01T00:00:00Z" << base;
        QTest::newRow("millis") << "2026-01-01T00:00:00.250Z" << base + 250;
        QTest::newRow("micros cut to millis") << "2026-01-01T00:00:00.123987Z" << base + 123;
        QTest::newRow("nanos") << "2026-01-01T00:00:00.000000001Z" << base;
        QTest::newRow("one digit fraction") << "2026-01-01T00:00:00.5Z" << base + 500;
        QTest::newRow("plus offset") << "2026-01-01T03:00:00+03:00" << base;
        QTest::newRow("minus offset no colon") << "2025-12-31T19:30:00-0430" << base;
        QTest::newRow("no seconds") << "2026-01-01T00:00Z" << base;
        QTest::newRow("lower-case z") << "2026-01-01t00:00:00z" << base;
        QTest::newRow("no zone is UTC") << "2026-01-01T00:00:00" << base;
        QTest::newRow("offset out of range") << "2026-01-01T00:00:00+24:00" << qint64(-1);
        QTest::newRow("bad month") << "2026-13-01T00:00:00Z" << qint64(-1);
        QTest::newRow("bad hour") << "2026-01-01T25:00:00Z" << qint64(-1);
        QTest::newRow("date only") << "2026-01-01" << qint64(-1);
        QTest::newRow("number") << "1767225600" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        const std::optional<QDateTime> parsed = IsoDateTime::parse(text);
        QCOMPARE(parsed ? parsed->toMSecsSinceEpoch() : qint64(-1), expected);
    }

    void formatRoundTrips()
    {
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1767225600007, Qt::OffsetFromUTC, 3 * 3600);
        QCOMPARE(IsoDateTime::format(instant), QStringLiteral("2026-01-01T00:00:00.007Z"));
        QCOMPARE(IsoDateTime::parse(IsoDateTime::format(instant))->toMSecsSinceEpoch(), instant.toMSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(TestIsoDateTime)
#include "tst_iso_date_time.moc"

/*
 * Checks the two kinds of request id and the helpers that build request URLs, with no network
 * involved. Ids are made in bulk, to test their shape together with uniqueness or order. The URL
 * tests follow a text from its encoding by ApiUrl or QueryBuilder into a resolved QUrl, where the
 * encoding must survive unchanged.
 */
#include "core/network/api_url.h"
#include "core/network/request_ids.h"
#include "manual_clock.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TestRequestIdsAndUrls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void uuidIdsAreVersionFourAndDistinct()
    {
        // The fixed 4 is the UUID version digit, and the 8, 9, a or b that opens the fourth group
        // holds the variant bits. Upper-case hex would fail.
        static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString id = newRequestId();
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        QCOMPARE(seen.size(), 1000);
    }

    void timestampIdsStrictlyIncreaseEvenWhenTheClockStandsOrStepsBack()
    {
        ManualClock clock;
        clock.install();
        // Sixteen digits without a leading zero is the width of a microsecond count since 1970 for
        // dates from 2001 to 2286.
        static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{15}$"));
        qint64 last = 0;
        // Nothing advances the clock in this loop, so the time alone would give equal ids. Halfway
        // through it also drops by a minute, and the ids must go on rising.
        for (int i = 0; i < 1000; ++i) {
            if (i == 500)
                clock.setNowMs(clock.nowMs() - 60'000); // the wall clock steps back
            const QString id = newTimestampRequestId();
            QVERIFY2(digits.match(id).hasMatch(), qPrintable(id));
            QVERIFY(id.toLongLong() > last);
            last = id.toLongLong();
        }
        // Takes the manual clock out again; the order must hold across a change of clock as well.
        Clock::setCurrent(nullptr);
        QVERIFY(newTimestampRequestId().toLongLong() > last);
    }

    void segmentsAndComponents_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("ordinary") << "t-42_Ab.c~" << "t-42_Ab.c~";
        QTest::newRow("slash") << "a/b" << "a%2Fb";
        QTest::newRow("query and fragment") << "x?y#z" << "x%3Fy%23z";
        // A space becomes %20 and not a plus, and a real plus becomes %2B, so the two can't be
        // confused.
        QTest::newRow("plus and space") << "a+b c" << "a%2Bb%20c";
        // Encoding works on UTF-8 bytes, so each Cyrillic letter gives two escapes: the first one
        // becomes %D1%82.
        QTest::newRow("cyrillic") << "турнир" << "%D1%82%D1%83%D1%80%D0%BD%D0%B8%D1%80";
    }

    void segmentsAndComponents()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        QCOMPARE(ApiUrl::segment(id), segment);
    }

    void resolvedAndAppendedDifferOnlyForABaseWithAPath()
    {
        // With its slashes encoded the id is a single segment, so its dots can't climb out of the
        // tournaments path.
        const QString path = QStringLiteral("/v1/player/tournaments/") + ApiUrl::segment(QStringLiteral("../../auth/logout"));
        const QUrl plainBase(QStringLiteral("http://127.0.0.1:8787"));
        QCOMPARE(ApiUrl::resolve(plainBase, path).toEncoded(), ApiUrl::append(plainBase, path).toEncoded());
        QCOMPARE(ApiUrl::resolve(plainBase, path).toEncoded(),
                 QByteArray("http://127.0.0.1:8787/v1/player/tournaments/..%2F..%2Fauth%2Flogout"));

        // The path starts with a slash, so resolve() replaces the base's "/api" while append()
        // puts the path after it.
        const QUrl pathBase(QStringLiteral("https://h.example/api"));
        QCOMPARE(ApiUrl::resolve(pathBase, QStringLiteral("/v1/a")).toEncoded(), QByteArray("https://h.example/v1/a"));
        QCOMPARE(ApiUrl::append(pathBase, QStringLiteral("/v1/a")).toEncoded(), QByteArray("https://h.example/api/v1/a"));

        // Dot-only ids cannot travel in a path at all.
        for (const char *id : {".", ".."}) {
            // segment() lets a lone "." or ".." through without throwing, so the refusal has to
            // come from resolve() and append().
            const QString path = QStringLiteral("/v1/x/") + ApiUrl::segment(QString::fromLatin1(id));
            QVERIFY_THROWS_EXCEPTION(ApiUrl::UnsafePathError, ApiUrl::resolve(plainBase, path));
            QVERIFY_THROWS_EXCEPTION(ApiUrl::UnsafePathError, ApiUrl::append(plainBase, path));
        }
        // Resolving does not undo encoded separators.
        QCOMPARE(ApiUrl::resolve(pathBase, QStringLiteral("/v1/x/a%2F..%2Fb")).path(QUrl::FullyEncoded),
                 QStringLiteral("/v1/x/a%2F..%2Fb"));
    }

    void queryKeepsOrderAndEncodesValues()
    {
        QueryBuilder query;
        query.add(QStringLiteral("limit"), QStringLiteral("20")).add(QStringLiteral("cursor"), QStringLiteral("a+b/c=d&e"));
        query.addIf(false, QStringLiteral("skipped"), QStringLiteral("x"));
        QCOMPARE(query.toString(), QStringLiteral("?limit=20&cursor=a%2Bb%2Fc%3Dd%26e"));
        // An empty builder gives no "?", so its result can be added to a path without a check.
        QCOMPARE(QueryBuilder().toString(), QString());
        // toString() brings its own "?", and the escapes must not be encoded a second time on the
        // way into the URL.
        const QUrl url = ApiUrl::resolve(QUrl("http://h.example"), QStringLiteral("/v1/list") + query.toString());
        QCOMPARE(url.query(QUrl::FullyEncoded), QStringLiteral("limit=20&cursor=a%2Bb%2Fc%3Dd%26e"));
    }
};

QTEST_GUILESS_MAIN(TestRequestIdsAndUrls)
#include "tst_request_ids_and_urls.moc"

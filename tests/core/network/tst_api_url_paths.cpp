/*
 * Checks that an id encoded by ApiUrl::segment() comes through both ways of joining a path to the
 * base: resolve() replaces the base's own path, append() keeps it. Ids that would act as dot
 * segments must raise UnsafePathError while the address is built. The last part repeats this
 * through GameplayApi to show that the error reaches the caller and that nothing is sent.
 */
#include "api_client_testing.h"
#include "core/network/api_url.h"
#include "features/gameplay/data/gameplay_api.h"

#include <QtTest>

// Ids from the server must stay one segment whichever way a client builds its URL.
class TestApiUrlPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodedSegmentsSurvive_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<QString>("appended");
        QTest::newRow("plain") << "t-1_A.b~" << "http://h.example:8/v1/t/t-1_A.b~/x"
                               << "http://h.example:8/api/v1/t/t-1_A.b~/x";
        // With its slashes written as %2F the id stays one segment, and the dots inside it are not
        // collapsed as parent steps.
        QTest::newRow("slash and dots") << "../../auth" << "http://h.example:8/v1/t/..%2F..%2Fauth/x"
                                        << "http://h.example:8/api/v1/t/..%2F..%2Fauth/x";
        QTest::newRow("query and fragment") << "a?b=1#c" << "http://h.example:8/v1/t/a%3Fb%3D1%23c/x"
                                            << "http://h.example:8/api/v1/t/a%3Fb%3D1%23c/x";
        // Letters beyond ASCII go out as their UTF-8 bytes, ё as %D1%91, and a space as %20, so it
        // cannot be confused with the plus.
        QTest::newRow("plus, space, Cyrillic") << "a+b c/ё" << "http://h.example:8/v1/t/a%2Bb%20c%2F%D1%91/x"
                                               << "http://h.example:8/api/v1/t/a%2Bb%20c%2F%D1%91/x";
    }

    void encodedSegmentsSurvive()
    {
        QFETCH(QString, id);
        QFETCH(QString, resolved);
        QFETCH(QString, appended);
        const QUrl base(QStringLiteral("http://h.example:8/api"));
        const QString path = "/v1/t/" + ApiUrl::segment(id) + "/x";
        // The encoded form is compared because QUrl's default text form decodes some escapes and
        // could hide a difference.
        QCOMPARE(QString::fromLatin1(ApiUrl::resolve(base, path).toEncoded()), resolved);
        QCOMPARE(QString::fromLatin1(ApiUrl::append(base, path).toEncoded()), appended);
    }

    void resolvedKeepsQueryAndDropsBaseQuery()
    {
        const QUrl base(QStringLiteral("http://h.example/api?x=1"));
        // The plus in the value has to become %2B, since form decoding reads a bare plus as a
        // space.
        QCOMPARE(ApiUrl::resolve(base, "/v1/a" + QueryBuilder().add("c", "a+b").toString()).toEncoded(),
                 QByteArray("http://h.example/v1/a?c=a%2Bb"));
    }

    // QUrl turns "%2E%2E" back into "..", which would lead the request, token included, elsewhere.
    void dotSegmentIdsAreRefused()
    {
        const QUrl base(QStringLiteral("http://h.example"));
        for (const QString id : {QStringLiteral(".."), QStringLiteral(".")}) {
            // The id is the last segment for resolve() and a middle one for append(), so both
            // positions are covered.
            const QString path = "/v1/player/game-runtime/sessions/" + ApiUrl::segment(id);
            QVERIFY_THROWS_EXCEPTION(ApiUrl::UnsafePathError, ApiUrl::resolve(base, path));
            QVERIFY_THROWS_EXCEPTION(ApiUrl::UnsafePathError, ApiUrl::append(base, path + "/result"));
        }
        // Dots inside a longer name are ordinary characters and pass unchanged.
        QCOMPARE(ApiUrl::append(base, "/v1/t/" + ApiUrl::segment("a..b")).toEncoded(), QByteArray("http://h.example/v1/t/a..b"));
        // A relative reference is held to the same rule.
        QVERIFY_THROWS_EXCEPTION(ApiUrl::UnsafePathError, ApiUrl::resolve(base, "t/" + ApiUrl::segment(".a") + "/r"));
        QCOMPARE(ApiUrl::resolve(base, "t/" + ApiUrl::segment("a.") + "/r").toEncoded(), QByteArray("http://h.example/t/a./r"));

        FakeService service;
        const AppConfig config = ApiClientTesting::configFor(service);
        GameplayApi api(config);
        // The call fails through its task with the original exception type, not wrapped in a
        // general API error.
        QVERIFY(ApiClientTesting::failureOf<ApiUrl::UnsafePathError>(api.state("..", "tok")));
        QVERIFY(service.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestApiUrlPaths)
#include "tst_api_url_paths.moc"

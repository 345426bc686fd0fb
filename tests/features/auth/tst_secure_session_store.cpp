/*
 * Checks the session store against an in-memory keychain, planting and inspecting raw records so
 * that the stored format is tested along with the answers. A session is kept in two forms, one
 * JSON record and separate older records; a write fills both, and a read can use either. The same
 * set also holds an install id and the id of a refresh attempt. Bad records are treated
 * differently: some wipe the whole session set, one is simply replaced, and the guest set stays as
 * it was.
 */
#include "memory_keychain.h"
#include "task_wait.h"

#include "features/auth/data/secure_session_store.h"
#include "platform/keychain_channel.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QString kSession = KeychainChannel::setSession;
const QString kGuest = KeychainChannel::setGuest;
using Records = QMap<QString, QString>;
} // namespace

class TestSecureSessionStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeKeepsEveryFormInStep()
    {
        // Declared before the store, so it is destroyed after it; the store's records land in this
        // platform's keychain.
        TestPlatform platform;
        SecureSessionStore store;
        // 1767225600000 ms since the epoch is midnight UTC on 1 January 2026, the date expected in
        // both stored forms below.
        AuthTokens tokens{QStringLiteral("A"), QStringLiteral("R"),
                          QDateTime::fromMSecsSinceEpoch(1767225600000, Qt::UTC), std::nullopt};
        waitTask(store.write(tokens));

        // Compared as exact text, so key order, the milliseconds in the date and an explicit null
        // for a missing session id are all part of the format.
        QCOMPARE(platform.keychain.value(kSession, QStringLiteral("a2_session_v2")),
                 std::optional<QString>(QStringLiteral("{\"accessToken\":\"A\",\"refreshToken\":\"R\","
                                                       "\"accessExpiresAt\":\"2026-01-01T00:00:00.000Z\",\"sessionId\":null}")));
        QCOMPARE(platform.keychain.value(kSession, QStringLiteral("a2_access")), std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(platform.keychain.value(kSession, QStringLiteral("a2_refresh")), std::optional<QString>(QStringLiteral("R")));
        QCOMPARE(platform.keychain.value(kSession, QStringLiteral("a2_expiry")),
                 std::optional<QString>(QStringLiteral("2026-01-01T00:00:00.000Z")));

        // The older records have no place for a session id, so getting s-9 back shows that the
        // read used the JSON record.
        tokens.sessionId = QStringLiteral("s-9");
        waitTask(store.write(tokens));
        const std::optional<AuthTokens> read = waitTask(store.read());
        QVERIFY(read);
        QCOMPARE(read->sessionId, std::optional<QString>(QStringLiteral("s-9")));
        QCOMPARE(read->accessExpiresAt, tokens.accessExpiresAt);
    }

    // wiped: every session record gone afterwards; the guest set is never touched.
    void read_data()
    {
        QTest::addColumn<Records>("records");
        QTest::addColumn<QString>("access"); // empty: nothing read
        QTest::addColumn<bool>("wiped");

        const QString expiry = QStringLiteral("2026-01-01T00:00:00Z");
        // The two forms disagree on purpose: the result must be A from the JSON record, not "old"
        // from the separate one.
        QTest::newRow("current record")
            << Records{{"a2_session_v2", "{\"accessToken\":\"A\",\"refreshToken\":\"R\",\"accessExpiresAt\":\"" + expiry + "\",\"sessionId\":\"s\"}"},
                       {"a2_access", "old"}}
            << "A" << false;
        QTest::newRow("older records only")
            << Records{{"a2_access", "A2"}, {"a2_refresh", "R2"}, {"a2_expiry", expiry}} << "A2" << false;
        // A missing expiry means no session, but it is not damage: nothing is read, and all three
        // records stay, the install id included.
        QTest::newRow("no expiry") << Records{{"a2_access", "A2"}, {"a2_refresh", "R2"}, {"a2_install_id", "x"}} << "" << false;
        QTest::newRow("nothing") << Records{} << "" << false;
        // An expiry that is present but unreadable counts as damage, and the unrelated install id
        // goes with the rest.
        QTest::newRow("expiry not a date")
            << Records{{"a2_session_v2", "{\"accessToken\":\"A\",\"refreshToken\":\"R\",\"accessExpiresAt\":\"tomorrow\"}"},
                       {"a2_install_id", "x"}}
            << "" << true;
        QTest::newRow("not JSON") << Records{{"a2_session_v2", "{"}, {"a2_refresh_retry", "{}"}} << "" << true;
        QTest::newRow("wrong type inside")
            << Records{{"a2_session_v2", "{\"accessToken\":5,\"refreshToken\":\"R\",\"accessExpiresAt\":\"" + expiry + "\"}"}}
            << "" << true;
        QTest::newRow("older expiry not a date")
            << Records{{"a2_access", "A2"}, {"a2_refresh", "R2"}, {"a2_expiry", "0"}} << "" << true;
    }

    void read()
    {
        QFETCH(Records, records);
        QFETCH(QString, access);
        QFETCH(bool, wiped);

        TestPlatform platform;
        for (auto it = records.cbegin(); it != records.cend(); ++it)
            platform.keychain.setValue(kSession, it.key(), it.value());
        // Uses the same key as the session record, so a read or wipe aimed at the wrong set would
        // show up.
        platform.keychain.setValue(kGuest, QStringLiteral("a2_session_v2"), QStringLiteral("guest"));

        const std::optional<AuthTokens> tokens = waitTask(SecureSessionStore().read());
        QCOMPARE(tokens ? tokens->accessToken : QString(), access);
        // The set is also empty when nothing was planted, so the "nothing" row passes although its
        // wiped flag is false.
        QCOMPARE(platform.keychain.keys(kSession).isEmpty(), wiped || records.isEmpty());
        if (!wiped)
            QCOMPARE(platform.keychain.keys(kSession).size(), records.size());
        QCOMPARE(platform.keychain.value(kGuest, QStringLiteral("a2_session_v2")), std::optional<QString>(QStringLiteral("guest")));
    }

    void keychainFailureReachesTheCaller()
    {
        TestPlatform platform;
        platform.keychain.setValue(kSession, QStringLiteral("a2_access"), QStringLiteral("A"));
        // A keychain that refuses access must not look like an absent session, and must not cause
        // a wipe: the one planted record is still there once the failure is lifted.
        platform.keychain.failAlways(KeychainChannel::errorAccessDenied);
        QVERIFY_THROWS_EXCEPTION(KeychainError, waitTask(SecureSessionStore().read()));
        platform.keychain.clearFailures();
        QCOMPARE(platform.keychain.keys(kSession).size(), 1);
    }

    void installIdIsMadeOnceUntilTheSetIsWiped()
    {
        TestPlatform platform;
        SecureSessionStore store;
        const QString first = waitTask(store.installId());
        // The id is 48 lowercase hex digits, which is 24 bytes at two digits each.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{48}$")).match(first).hasMatch());
        QCOMPARE(waitTask(store.installId()), first);
        // The id lives in the session set, so clearing that set makes the next call create a
        // different one.
        waitTask(store.keychain().deleteAll());
        const QString second = waitTask(store.installId());
        QVERIFY(second != first);
        QCOMPARE(second.size(), 48);
    }

    void refreshIdIsKeptWhileTheTokenIsTheSame()
    {
        TestPlatform platform;
        SecureSessionStore store;
        const QString first = waitTask(store.refreshRequestId(QStringLiteral("R1")));
        // The shape of a lowercase version 4 UUID without braces: the third group starts with 4,
        // the fourth with 8, 9, a or b.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")).match(first).hasMatch());
        QCOMPARE(waitTask(store.refreshRequestId(QStringLiteral("R1"))), first);
        // The id is stored beside the token it was made for. Asking again with R1 finds a match
        // and reuses it; asking with R2 does not, so a new id replaces it.
        QCOMPARE(platform.keychain.value(kSession, QStringLiteral("a2_refresh_retry")),
                 std::optional<QString>("{\"refreshToken\":\"R1\",\"requestId\":\"" + first + "\"}"));

        const QString rotated = waitTask(store.refreshRequestId(QStringLiteral("R2")));
        QVERIFY(rotated != first);
        QCOMPARE(waitTask(store.refreshRequestId(QStringLiteral("R2"))), rotated);

        // A record of the wrong shape is replaced, not trusted.
        platform.keychain.setValue(kSession, QStringLiteral("a2_refresh_retry"), QStringLiteral("{\"refreshToken\":\"R2\",\"requestId\":3}"));
        QVERIFY(waitTask(store.refreshRequestId(QStringLiteral("R2"))) != rotated);
    }

    void unreadableRetryRecordWipesTheSet()
    {
        TestPlatform platform;
        platform.keychain.setValue(kSession, QStringLiteral("a2_refresh_retry"), QStringLiteral("not json"));
        platform.keychain.setValue(kSession, QStringLiteral("a2_access"), QStringLiteral("A"));
        platform.keychain.setValue(kGuest, QStringLiteral("velmora.practice.v1"), QStringLiteral("{}"));
        // Text that is not JSON is treated more harshly than JSON of the wrong shape: the call
        // throws and the access token is wiped too, where a wrong shape only gets a new id.
        QVERIFY_THROWS_EXCEPTION(SessionRecordError, waitTask(SecureSessionStore().refreshRequestId(QStringLiteral("R"))));
        QVERIFY(platform.keychain.keys(kSession).isEmpty());
        QCOMPARE(platform.keychain.keys(kGuest).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSecureSessionStore)
#include "tst_secure_session_store.moc"

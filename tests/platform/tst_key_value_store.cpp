/*
 * Runs KeyValueStore against the in-memory keychain of TestPlatform, with waitTask running each
 * coroutine to its end. The tests cover values going in and out, the separation of the session and
 * guest sets, and the way a keychain failure reaches the caller as an exception.
 */
#include "memory_keychain.h"
#include "task_wait.h"
#include "platform/key_value_store.h"
#include "platform/keychain_channel.h"
#include "platform/platform_channels.h"

#include <QCoro/QCoroTask>
#include <QtTest>

class TestKeyValueStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripAndMissing()
    {
        TestPlatform platform;
        const KeyValueStore store = KeyValueStore::guest();
        // A missing key is an empty optional, not an error.
        QCOMPARE(waitTask(store.read(QStringLiteral("absent"))), std::nullopt);
        waitTask(store.write(QStringLiteral("k"), QStringLiteral("значение")));
        QCOMPARE(waitTask(store.read(QStringLiteral("k"))), std::optional<QString>(QStringLiteral("значение")));
        waitTask(store.remove(QStringLiteral("k")));
        QCOMPARE(waitTask(store.read(QStringLiteral("k"))), std::nullopt);
    }

    void deleteAllLeavesTheOtherSet()
    {
        TestPlatform platform;
        platform.keychain.setValue(KeychainChannel::setSession, QStringLiteral("a"), QStringLiteral("1"));
        platform.keychain.setValue(KeychainChannel::setSession, QStringLiteral("b"), QStringLiteral("2"));
        platform.keychain.setValue(KeychainChannel::setGuest, QStringLiteral("a"), QStringLiteral("guest"));
        // Both sets hold a key "a", so only the set tells them apart; the session store is given
        // the key names it works with.
        waitTask(KeyValueStore::session({QStringLiteral("a"), QStringLiteral("b")}).deleteAll());
        QVERIFY(platform.keychain.keys(KeychainChannel::setSession).isEmpty());
        QCOMPARE(platform.keychain.value(KeychainChannel::setGuest, QStringLiteral("a")), std::optional<QString>(QStringLiteral("guest")));
    }

    void failuresBecomeKeychainErrors()
    {
        TestPlatform platform;
        // Arranged before the read: the next read is the one that fails.
        platform.keychain.failNext(KeychainChannel::methodRead, KeychainChannel::errorAccessDenied);
        try {
            waitTask(KeyValueStore::guest().read(QStringLiteral("k")));
            QFAIL("expected a keychain error");
        } catch (const KeychainError &error) {
            // The channel's error code reaches the caller unchanged.
            QCOMPARE(error.code(), KeychainChannel::errorAccessDenied);
        }
        // With no channels installed, a read must throw the same exception type rather than report
        // a missing value.
        PlatformChannels::install(nullptr);
        QVERIFY_THROWS_EXCEPTION(KeychainError, waitTask(KeyValueStore::guest().read(QStringLiteral("k"))));
    }
};

QTEST_GUILESS_MAIN(TestKeyValueStore)
#include "tst_key_value_store.moc"

// Runs against a real gnome-keyring on its own session bus.

#include "keychain_calls.h"
#include "plugins/keychain_plugin.h"

#include <QtTest>

using namespace KeychainChannel;

namespace {

// Without a value the map has no "value" key at all, which differs from passing an empty string:
// the first is a bad write, the second stores an empty record.
QVariantMap args(const QString &set, const QString &key, std::optional<QString> value = std::nullopt)
{
    QVariantMap map{{QStringLiteral("set"), set}, {QStringLiteral("key"), key}};
    if (value)
        map.insert(QStringLiteral("value"), *value);
    return map;
}

// The keys travel as a string list inside a QVariant. The bad-argument rows build their maps by
// hand because this helper cannot produce a wrong type.
QVariantMap allOf(const QString &set, const QStringList &keys)
{
    return {{QStringLiteral("set"), set}, {QStringLiteral("keys"), QVariant(keys)}};
}

} // namespace

// All tests talk to one keyring through one registry, and records outlast the test that wrote
// them. A new test should therefore use keys of its own or write them before reading. In the
// expected texts "null" is an answer without data and "value x" is one that carries x.
class TestKeychainPluginKeyring : public QObject {
    Q_OBJECT
    ChannelRegistry m_channels;
    // Declared after the registry, so it is destroyed before it.
    QObject m_owner;

private Q_SLOTS:
    void initTestCase() { KeychainPlugin::registerWith(m_channels, &m_owner); }

    void writeReadOverwriteDelete()
    {
        // The quotes, braces and Cyrillic letters must come back unchanged, so the value has to
        // survive as exact text.
        const QString record = QStringLiteral(R"({"accessToken":"тайна","refreshToken":"r"})");
        QCOMPARE(describe(keychainCall(m_channels, methodWrite, args(setSession, "a2_session_v2", record))), "null");
        QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setSession, "a2_session_v2"))), "value " + record);
        // A second write to the same key replaces the record: the read that follows gives only the
        // new text.
        QCOMPARE(describe(keychainCall(m_channels, methodWrite, args(setSession, "a2_session_v2", "второй"))), "null");
        QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setSession, "a2_session_v2"))), "value второй");
        // The same key in the other set is another record.
        QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setGuest, "a2_session_v2"))), "null");
        QCOMPARE(describe(keychainCall(m_channels, methodDelete, args(setSession, "a2_session_v2"))), "null");
        QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setSession, "a2_session_v2"))), "null");
    }

    void missingEntry()
    {
        QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setGuest, "never-written"))), "null");
        QCOMPARE(describe(keychainCall(m_channels, methodDelete, args(setGuest, "never-written"))), "null");
        // An empty value is still a record. It reads back as "value " with nothing after the
        // space, while the unwritten key above reads as "null".
        QCOMPARE(describe(keychainCall(m_channels, methodWrite, args(setGuest, "empty", ""))), "null");
        QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setGuest, "empty"))), "value ");
    }

    void deleteAllLeavesTheOtherSet()
    {
        // Each value is made from its key, such as "s-a2_access", so a mix-up between records
        // would show in the answer.
        for (const QString &key : {"a2_access", "a2_refresh", "a2_install_id"})
            QCOMPARE(describe(keychainCall(m_channels, methodWrite, args(setSession, key, "s-" + key))), "null");
        QCOMPARE(describe(keychainCall(m_channels, methodWrite, args(setGuest, "guest_recovery_7", "g"))), "null");
        // This key also stands in the list deleted below, but in the other set. It survives only
        // if the deletion matches on set and key together.
        QCOMPARE(describe(keychainCall(m_channels, methodWrite, args(setGuest, "a2_access", "guest copy"))), "null");

        // "a2_expiry" was never written: a known key without a record is no failure.
        const QStringList known{"a2_session_v2", "a2_access", "a2_refresh", "a2_expiry", "a2_install_id"};
        QCOMPARE(describe(keychainCall(m_channels, methodDeleteAll, allOf(setSession, known))), "null");
        // Reading back each key matters because the "null" answer to deleteAll does not by itself
        // show that the records are gone.
        for (const QString &key : known)
            QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setSession, key))), "null");
        QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setGuest, "guest_recovery_7"))), "value g");
        QCOMPARE(describe(keychainCall(m_channels, methodRead, args(setGuest, "a2_access"))), "value guest copy");
    }

    // Calls issued back to back, and one issued from inside an answer, run in order.
    void callsRunInOrder()
    {
        QStringList answers;
        auto record = [&answers](ChannelAnswer answer) { answers << describe(answer); };
        // None of these three calls waits for the one before. The read can give "2" only if both
        // writes have finished, in the order they were issued.
        m_channels.invoke(name, methodWrite, args(setGuest, "velmora.practice.v1", "1"), record);
        m_channels.invoke(name, methodWrite, args(setGuest, "velmora.practice.v1", "2"), record);
        m_channels.invoke(name, methodRead, args(setGuest, "velmora.practice.v1"), [&](ChannelAnswer answer) {
            record(answer);
            // These two are issued while the read's answer is being handled, so they become the
            // fourth and fifth answers. The last one is "null" because the deletion runs before
            // it.
            m_channels.invoke(name, methodDeleteAll, allOf(setGuest, {"velmora.practice.v1"}), record);
            m_channels.invoke(name, methodRead, args(setGuest, "velmora.practice.v1"), record);
        });
        // The callbacks hold references to locals of this function, so it has to stay here until
        // all five answers have arrived.
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 5, 10000);
        QCOMPARE(answers, (QStringList{"null", "null", "value 2", "null", "null"}));
    }

    // Each row breaks one rule and leaves the rest of the call valid, so the error can be put down
    // to that rule.
    void badArguments_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("arguments");
        QTest::newRow("not a map") << methodRead << QVariant(QStringLiteral("a2_access"));
        QTest::newRow("unknown set") << methodRead << QVariant(args("family", "a2_access"));
        QTest::newRow("no key") << methodRead << QVariant(QVariantMap{{"set", setSession}});
        QTest::newRow("empty key") << methodDelete << QVariant(args(setSession, ""));
        QTest::newRow("number as key") << methodRead << QVariant(QVariantMap{{"set", setSession}, {"key", qint64(5)}});
        QTest::newRow("write without value") << methodWrite << QVariant(args(setSession, "a2_access"));
        QTest::newRow("keys not a list") << methodDeleteAll << QVariant(QVariantMap{{"set", setSession}, {"keys", "a2_access"}});
        // One element of the wrong type is enough to refuse the whole list, although "a" alone
        // would be a valid key.
        QTest::newRow("keys with a number") << methodDeleteAll
                                            << QVariant(QVariantMap{{"set", setSession}, {"keys", QVariantList{"a", qint64(1)}}});
    }

    void badArguments()
    {
        QFETCH(QString, method);
        QFETCH(QVariant, arguments);
        // Starts empty so that the wait below works whether the answer comes during invoke or
        // later from the event loop.
        std::optional<ChannelAnswer> direct;
        m_channels.invoke(name, method, arguments, [&](ChannelAnswer a) { direct = std::move(a); });
        QTRY_VERIFY(direct.has_value());
        // Checking the kind of answer first lets a wrong success be printed in words before the
        // error code is compared.
        const auto *error = std::get_if<ChannelError>(&*direct);
        QVERIFY2(error, qPrintable(describe(*direct)));
        QCOMPARE(error->code, errorBadArguments);
    }
};

QTEST_MAIN(TestKeychainPluginKeyring)
#include "tst_keychain_plugin_keyring.moc"

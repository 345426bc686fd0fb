// The keychain plugin when the keychain cannot be reached: no session bus at all.

#include "keychain_calls.h"
#include "plugins/keychain_plugin.h"

#include <QApplication>
#include <QtTest>

using namespace KeychainChannel;

class TestKeychainPluginNoBus : public QObject {
    Q_OBJECT
    ChannelRegistry m_channels;
    QObject m_owner;

private Q_SLOTS:
    void initTestCase() { KeychainPlugin::registerWith(m_channels, &m_owner); }

    void everyMethodFailsAsChannelError_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("arguments");
        const QVariantMap key{{"set", setSession}, {"key", "a2_session_v2"}};
        QTest::newRow("read") << methodRead << key;
        QTest::newRow("write") << methodWrite << QVariantMap{{"set", setSession}, {"key", "a2_session_v2"}, {"value", "v"}};
        QTest::newRow("delete") << methodDelete << key;
        QTest::newRow("deleteAll") << methodDeleteAll
                                   << QVariantMap{{"set", setGuest}, {"keys", QStringList{"guest_recovery_1", "velmora.practice.v1"}}};
    }

    void everyMethodFailsAsChannelError()
    {
        QFETCH(QString, method);
        QFETCH(QVariantMap, arguments);
        const ChannelAnswer answer = keychainCall(m_channels, method, arguments);
        const auto *error = std::get_if<ChannelError>(&answer);
        QVERIFY2(error, qPrintable(describe(answer)));
        // Neither a missing entry nor a success: the caller is told that the keychain failed.
        QVERIFY2(error->code == errorOther || error->code == errorUnavailable, qPrintable(error->code));
        QVERIFY(!error->message.isEmpty());
        QVERIFY(error->details.toMap().contains(QStringLiteral("keychainError")));
    }
};

int main(int argc, char *argv[])
{
    // No session bus, and none to be started on demand.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus");
    qunsetenv("DISPLAY");
    QApplication app(argc, argv);
    TestKeychainPluginNoBus test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keychain_plugin_no_bus.moc"

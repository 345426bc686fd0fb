// Restore, login and logout through the real keychain plugin, under an unlocked keyring.

#include "auth_fixture.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/secure_session_store.h"
#include "platform/keychain_channel.h"
#include "platform/key_value_store.h"
#include "platform/platform_channels.h"
#include "plugins/keychain_plugin.h"
#include "task_wait.h"

#include <QtTest>

// Runs one session through three controllers in turn. They share only the config and the keychain,
// so whatever a later controller knows must have been stored by an earlier one.
class TestAuthEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoreLoginLogoutThroughTheKeyring()
    {
        // The installed pointer refers to this local registry, so it has to stay alive for as long
        // as the channels are used.
        ChannelRegistry registry;
        QObject owner;
        KeychainPlugin::registerWith(registry, &owner);
        PlatformChannels::install(&registry);

        FakeService service;
        // The expiry is 3,600,000 ms ahead, one hour, so the token is still valid when the second
        // controller is asked for it.
        const qint64 inAnHour = QDateTime::currentMSecsSinceEpoch() + 3'600'000;
        service.setAnswer("POST", "/v1/auth/login", FakeResponse::json(tokenAnswer("access-1", "refresh-1", inAnHour)));
        service.setAnswer("POST", "/v1/auth/logout", FakeResponse::json(R"({})"));
        const AppConfig config = configFor(service);

        // A guest record that sign-out must leave alone.
        const KeyValueStore guest = KeyValueStore::guest();
        waitTask(guest.write(QStringLiteral("guest_recovery_t-1"), QStringLiteral("kept")));

        {
            AuthController controller(config);
            waitTask(controller.restore());
            QCOMPARE(controller.status(), AuthStatus::SignedOut);
            waitTask(controller.login(QStringLiteral("demo@velmora.test"), QStringLiteral("velmora-demo")));
            QCOMPARE(controller.status(), AuthStatus::SignedIn);
        }
        {
            // A new run finds the session in the keychain without asking the server.
            AuthController controller(config);
            // Counted before the restore, so an equal count afterwards proves that the session
            // came from the keychain alone.
            const int before = int(service.requests().size());
            waitTask(controller.restore());
            QCOMPARE(controller.status(), AuthStatus::SignedIn);
            QCOMPARE(int(service.requests().size()), before);
            QCOMPARE(waitTask(controller.validAccessToken()), QStringLiteral("access-1"));

            waitTask(controller.logout());
            QCOMPARE(controller.status(), AuthStatus::SignedOut);
        }
        {
            // Signing out must also hold for the next run, not just for the controller that did
            // it.
            AuthController controller(config);
            waitTask(controller.restore());
            QCOMPARE(controller.status(), AuthStatus::SignedOut);
        }
        // Reads the raw records, because a signed-out status alone would not show that every one
        // of them is gone.
        const KeyValueStore session = KeyValueStore::session({});
        for (const char *key : {"a2_session_v2", "a2_access", "a2_refresh", "a2_expiry", "a2_install_id", "a2_refresh_retry"})
            QCOMPARE(waitTask(session.read(QString::fromLatin1(key))), std::nullopt);
        QCOMPARE(waitTask(guest.read(QStringLiteral("guest_recovery_t-1"))), std::optional<QString>(QStringLiteral("kept")));
        // The keyring outlives the process, so the test takes its own guest record out again.
        waitTask(guest.remove(QStringLiteral("guest_recovery_t-1")));
        // Uninstalled while the registry still exists; otherwise the channels would keep a pointer
        // to a destroyed local.
        PlatformChannels::install(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestAuthEndToEnd)
#include "tst_auth_end_to_end_keyring.moc"

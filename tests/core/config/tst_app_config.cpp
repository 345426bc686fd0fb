/*
 * Checks how an environment name and two addresses become an AppConfig or a ConfigError. Each
 * table row gives the three inputs and the exact message expected, with an empty message for an
 * accepted row. The stricter address rules are tried under production, while the accepted staging
 * and development rows use plain local addresses. A last test ties the live billing pilot to the
 * environment alone.
 */
#include "core/config/app_config.h"

#include <QtTest>

class TestAppConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validation_data()
    {
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("ws");
        QTest::addColumn<QString>("error"); // empty: accepted

        // Both addresses are valid for production, so the refusal can only come from the name,
        // which is matched with its case.
        QTest::newRow("capital Production") << "Production" << "https://api.example.org" << "wss://api.example.org/v1/realtime"
                                            << "Unsupported APP_ENV: Production";
        QTest::newRow("empty env") << "" << "https://a.example" << "wss://a.example" << "Unsupported APP_ENV: ";
        // A scheme without a host, and in the next row a host without a scheme; an address needs
        // both.
        QTest::newRow("no host") << "development" << "http:" << "ws://127.0.0.1:1" << "Invalid API_BASE_URL";
        QTest::newRow("no scheme") << "development" << "//host.example" << "ws://127.0.0.1:1" << "Invalid API_BASE_URL";
        QTest::newRow("garbage api") << "test" << "not a url" << "ws://127.0.0.1:1" << "Invalid API_BASE_URL";
        // Both addresses are wrong here. The expected message is about the API address, which
        // fixes the order: it's checked before the WebSocket one.
        QTest::newRow("prod http before ws") << "production" << "http://api.example.org" << "nonsense"
                                             << "Production API_BASE_URL must use HTTPS";
        // The host is judged without regard to case, so capitals don't get localhost past the
        // rule.
        QTest::newRow("prod LOCALHOST") << "production" << "https://LOCALHOST" << "wss://x.example"
                                        << "Production API_BASE_URL cannot be local";
        QTest::newRow("prod ::1") << "production" << "https://[::1]:443" << "wss://x.example"
                                  << "Production API_BASE_URL cannot be local";
        QTest::newRow("prod 0.0.0.0") << "production" << "https://0.0.0.0" << "wss://x.example"
                                      << "Production API_BASE_URL cannot be local";
        // The local check doesn't cover the whole 127.x.x.x range; this address is accepted even
        // in production.
        QTest::newRow("prod 127.0.0.2 passes") << "production" << "https://127.0.0.2" << "wss://x.example" << "";
        // Plain HTTP to a local host is fine in staging, so the only thing wrong is the scheme of
        // the WebSocket address.
        QTest::newRow("https ws scheme") << "staging" << "http://127.0.0.1:8080" << "https://127.0.0.1:8080/v1/realtime"
                                         << "Invalid WEBSOCKET_URL";
        QTest::newRow("prod ws") << "production" << "https://api.example.org" << "ws://api.example.org/v1/realtime"
                                 << "Production WEBSOCKET_URL must use WSS";
        QTest::newRow("ws without host") << "development" << "http://127.0.0.1:8787" << "ws:" << "Invalid WEBSOCKET_URL";
        QTest::newRow("staging local http") << "staging" << "http://localhost:8080" << "ws://localhost:8080/v1/realtime" << "";
        QTest::newRow("dev sandbox") << "development" << "http://127.0.0.1:8787" << "ws://127.0.0.1:8787/v1/realtime" << "";
    }

    void validation()
    {
        QFETCH(QString, env);
        QFETCH(QString, api);
        QFETCH(QString, ws);
        QFETCH(QString, error);
        try {
            const AppConfig config = AppConfig::fromValues(env, api, ws);
            // Reached only when nothing was thrown, so a row that expects a message fails here.
            // The other way round, an accepted row that throws fails in the catch, where its
            // message is compared with an empty one.
            QVERIFY2(error.isEmpty(), "accepted a setting that must fail");
            QCOMPARE(config.apiBaseUrl(), QUrl(api));
            QCOMPARE(config.webSocketUrl(), QUrl(ws));
        } catch (const ConfigError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void billingPilotOnlyInProduction()
    {
        for (const char *env : {"development", "test", "staging"})
            QVERIFY(!AppConfig::fromValues(QString::fromLatin1(env), "http://h.example", "ws://h.example").liveBillingPilotEnabled());
        // Production needs the https and wss forms; the plain addresses of the loop would throw
        // before the flag could be read.
        QVERIFY(AppConfig::fromValues("production", "https://h.example", "wss://h.example").liveBillingPilotEnabled());
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"

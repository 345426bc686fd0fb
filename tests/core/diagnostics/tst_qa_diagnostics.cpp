/*
 * Checks the diagnostic log lines: how an event is rendered as JSON, which field values are
 * masked, and when lines are written at all. Rendering and the URL helpers are called directly and
 * need no set-up. Writing depends on a switch that configure() sets from the environment and that
 * all tests share, so it's turned off after each one. The lines themselves are read back through a
 * log capture.
 */
#include "core/config/app_config.h"
#include "core/diagnostics/qa_diagnostics.h"
#include "log_capture.h"

#include <QJsonObject>
#include <QtTest>

class TestQaDiagnostics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without this, the development and staging rows would leave writing on for whatever test runs
    // next.
    void cleanup() { QaDiagnostics::setEnabledForTesting(false); }

    void masking_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("masked");
        // The sensitive word may stand anywhere in the key and in any case: userEmail and
        // PASSWORD2 are both masked.
        QTest::newRow("userEmail") << "userEmail" << true;
        QTest::newRow("newPassword") << "newPassword" << true;
        QTest::newRow("PASSWORD2") << "PASSWORD2" << true;
        QTest::newRow("x-authorization") << "x-authorization" << true;
        QTest::newRow("refreshToken") << "refreshToken" << true;
        QTest::newRow("accesstoken lower") << "accesstoken" << true;
        QTest::newRow("Set-Cookie") << "Set-Cookie" << true;
        QTest::newRow("recoverySecret") << "recoverySecret" << true;
        QTest::newRow("phoneNumber") << "phoneNumber" << true;
        QTest::newRow("childDateOfBirth") << "childDateOfBirth" << true;
        QTest::newRow("paymentToken") << "paymentToken" << true;
        QTest::newRow("identityToken") << "identityToken" << true;
        QTest::newRow("authorizationCode") << "authorizationCode" << true;
        QTest::newRow("nonce") << "nonce" << true;
        QTest::newRow("sessionId") << "sessionId" << false;
        QTest::newRow("questionInstanceId") << "questionInstanceId" << false;
        // The bare word isn't enough: refreshToken and paymentToken are masked, token by itself is
        // not.
        QTest::newRow("token alone") << "token" << false;
        QTest::newRow("route") << "route" << false;
    }

    void masking()
    {
        QFETCH(QString, key);
        QFETCH(bool, masked);
        const QJsonObject event = QJsonDocument::fromJson(QaDiagnostics::render("x.y", {{key, QStringLiteral("v")}})).object();
        QCOMPARE(event.value(key).toString(), masked ? QStringLiteral("[REDACTED]") : QStringLiteral("v"));
    }

    void eventComesFirstAndFieldsKeepTheirOrderNestedUntouched()
    {
        // Masking looks at the top-level keys only. This password sits one level down and must
        // come out unchanged.
        const QJsonObject nested{{QStringLiteral("password"), QStringLiteral("hunter2")}};
        const QByteArray text = QaDiagnostics::render(QStringLiteral("auth.login_start"),
                                                      {{QStringLiteral("zeta"), 1},
                                                       {QStringLiteral("alpha"), true},
                                                       {QStringLiteral("details"), nested},
                                                       {QStringLiteral("none"), QJsonValue::Null}});
        // Compared as bytes because a parsed QJsonObject sorts its keys and would hide the order;
        // zeta before alpha shows that the fields stay as given.
        QCOMPARE(text, QByteArray(R"({"event":"auth.login_start","zeta":1,"alpha":true,"details":{"password":"hunter2"},"none":null})"));
    }

    void configureWritesOnlyInDevelopmentAndStaging_data()
    {
        QTest::addColumn<QString>("env");
        QTest::addColumn<bool>("writes");
        QTest::newRow("development") << "development" << true;
        QTest::newRow("staging") << "staging" << true;
        QTest::newRow("test") << "test" << false;
        QTest::newRow("production") << "production" << false;
    }

    void configureWritesOnlyInDevelopmentAndStaging()
    {
        QFETCH(QString, env);
        QFETCH(bool, writes);
        // Must exist before configure(), which already writes the first of the two expected lines.
        LogCapture log;
        // Secure schemes let the production row pass validation too. The user info, port and paths
        // are there to show what remains of them in the logged origins.
        const AppConfig config = AppConfig::fromValues(env, QStringLiteral("https://user:pw@api.example.org:8443/base"),
                                                       QStringLiteral("wss://user:pw@rt.example.org/v1/realtime"));
        QaDiagnostics::configure(config);
        QaDiagnostics::event(QStringLiteral("later.event"));
        // In test and production even the explicit event after configure() must leave no line.
        if (!writes) {
            QVERIFY(log.lines().isEmpty());
            return;
        }
        QCOMPARE(log.eventNames(), QStringList({"app.configure", "later.event"}));
        // Only scheme, host and a non-default port remain: user:pw, /base and /v1/realtime are
        // gone, 8443 stays.
        const QString expected = QStringLiteral("{\"event\":\"app.configure\",\"environment\":\"%1\","
                                                "\"apiOrigin\":\"https://api.example.org:8443\","
                                                "\"webSocketOrigin\":\"wss://rt.example.org\"}").arg(env);
        QCOMPARE(log.lines().first(), expected);
    }

    void originDropsDefaultPortAndUserInfo()
    {
        // 443 is the default for https and is dropped, as is 80 for http below, while 8787 is
        // kept. An IPv6 host keeps its brackets.
        QCOMPARE(QaDiagnostics::origin(QUrl("https://a:b@h.example:443/x?q")), QStringLiteral("https://h.example"));
        QCOMPARE(QaDiagnostics::origin(QUrl("http://127.0.0.1:8787")), QStringLiteral("http://127.0.0.1:8787"));
        QCOMPARE(QaDiagnostics::origin(QUrl("http://[::1]:80/")), QStringLiteral("http://[::1]"));
        // The path stays encoded: decoding %2F would turn the one segment a/b into two. Query and
        // fragment are left out.
        QCOMPARE(QaDiagnostics::route(QUrl("https://h.example/v1/a%2Fb?x=1#f")), QStringLiteral("/v1/a%2Fb"));
    }

    void errorCode()
    {
        // A code counts only as a string inside a JSON object. A number, an array, an HTML page or
        // an empty body gives no code rather than an error.
        QCOMPARE(QaDiagnostics::errorCode(R"({"code":"NOT_FOUND"})"), std::optional<QString>("NOT_FOUND"));
        QCOMPARE(QaDiagnostics::errorCode(R"({"code":7})"), std::nullopt);
        QCOMPARE(QaDiagnostics::errorCode(R"(["code"])"), std::nullopt);
        QCOMPARE(QaDiagnostics::errorCode("<html>Bad gateway</html>"), std::nullopt);
        QCOMPARE(QaDiagnostics::errorCode(""), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestQaDiagnostics)
#include "tst_qa_diagnostics.moc"

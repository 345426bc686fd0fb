// The security page against the fake service: the sign-in data, the sessions with their two
// operations, the password change and the way to the account-access dialog.
#include "account_page_harness.h"

#include "presentation_v4/product_sections/security_screen_state.h"

#include <QtTest>

namespace {

// A page load asks for this path once, so the tests count its requests to tell whether a reload
// took place. Ending one session sends a DELETE to the same path with "/" and the session id
// added.
const QString sessionsPath = QStringLiteral("/v1/auth/sessions");
const QString profilePath = QStringLiteral("/v1/player/profile");
const QString accessPath = QStringLiteral("/v1/auth/access-settings");
const QString passwordPath = QStringLiteral("/v1/auth/change-password");
const QString othersPath = QStringLiteral("/v1/auth/logout-all");

// Builds one row as the sessions answer carries it. An empty label stands for a device that has no
// name of its own.
QJsonObject session(const char *id, bool current, const char *label, const char *platform, const char *version)
{
    return QJsonObject{{"sessionId", id}, {"current", current}, {"deviceLabel", label}, {"platform", platform}, {"appVersion", version}};
}

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// The order matters, because the tests find rows by index: securityRevoke_1 belongs to s-pc. Row 0
// is the current session and gets no end button, row 1 has a label that repeats its platform, and
// row 2 has a platform the page knows no name for.
const QJsonArray threeSessions{session("s-here", true, "", "ios", "4.2.0"),
                               session("s-pc", false, "Windows", "windows", "4.1.0"),
                               session("s-mac", false, "", "macos", "4.0.1")};

// Sets the standing answers for the three GET requests of a page load. A later call replaces them
// for the loads that follow, while an answer queued with enqueue for the same path is used first
// and only once. The default profile is empty, so the page has no identifiers to show.
void answerAll(ProductFixture &f, const QJsonArray &sessions, const QJsonObject &access, const QJsonObject &profile = {})
{
    // The rows go inside an object under "sessions", while the profile and the access data are
    // sent as whole objects.
    f.service.setAnswer("GET", sessionsPath, FakeResponse::json(json({{"sessions", sessions}})));
    f.service.setAnswer("GET", profilePath, FakeResponse::json(json(profile)));
    f.service.setAnswer("GET", accessPath, FakeResponse::json(json(access)));
}

// One confirmed and one unconfirmed address let a single load show both status texts. hasPassword
// is what makes the page show the two password inputs and name the button "Изменить пароль".
const QJsonObject passwordAccess{{"emails", QJsonArray{QJsonObject{{"address", "masha@example.org"}, {"verified", true}},
                                                       QJsonObject{{"address", "old@example.org"}, {"verified", false}}}},
                                 {"hasPassword", true},
                                 {"providers", QJsonArray{"apple", "google"}}};

// Can be polled while the page is still changing: the text is read only once the item is shown.
bool shownText(QmlHarness &harness, const QString &name, const QString &text)
{
    return shownItem(harness, name) && itemText(harness, name) == text;
}

} // namespace

// The naming test calls static functions without a page. The others push R4SecurityScreen with a
// fixture and a window of their own, then compare what the page shows with the requests the fake
// service recorded.
class TestSecurityScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first two columns are the input, the last two the expected names. The column names are
    // looked up as strings by QFETCH and QTEST below, so they must be renamed together.
    void namesOfDevicesAndProviders_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("platformName");
        // The label differs from the platform only in case and adds nothing, so the device name
        // made from the platform is expected instead.
        QTest::newRow("label repeats the platform") << "Windows" << "windows" << "Компьютер Windows" << "Windows";
        // A label that says something else wins over the platform's device name, with the blanks
        // around it removed.
        QTest::newRow("own label") << "  Рабочий ноутбук " << "windows" << "Рабочий ноутбук" << "Windows";
        // The platform is recognised in any case, so "IOS" still gives "iPhone" and "iOS".
        QTest::newRow("ios in capitals") << "" << "IOS" << "iPhone" << "iOS";
        QTest::newRow("android") << "android" << "Android" << "Android-смартфон" << "Android";
        // An unknown platform gives the general device name, yet its own name passes through
        // unchanged.
        QTest::newRow("unknown platform as received") << "" << "macos" << "Устройство" << "macos";
        QTest::newRow("nothing") << "" << "" << "Устройство" << "";
    }
    // Runs once for each row above; the checks after the two QTEST lines do not depend on the row.
    void namesOfDevicesAndProviders()
    {
        QFETCH(QString, label);
        QFETCH(QString, platform);
        const QJsonObject row{{"deviceLabel", label}, {"platform", platform}};
        QTEST(SecurityScreenState::deviceLabel(row), "device");
        QTEST(SecurityScreenState::platformLabel(row), "platformName");
        // A label that is a JSON number is turned into text: 5 becomes "5" and is preferred to
        // "iPhone".
        QCOMPARE(SecurityScreenState::deviceLabel(QJsonObject{{"deviceLabel", 5}, {"platform", "ios"}}), QStringLiteral("5"));
        // Known providers get their proper names, an unknown one stays as received, and the order
        // is kept.
        QCOMPARE(SecurityScreenState::providersText(QJsonArray{"apple", "google", "password"}),
                 QStringLiteral("Подключено: Apple, Google, password"));
        // An empty list and a missing value both give an empty text, without the leading
        // "Подключено:".
        QCOMPARE(SecurityScreenState::providersText(QJsonArray{}), QString());
        QCOMPARE(SecurityScreenState::providersText(QJsonValue()), QString());
    }

    // Holds back one of the three answers to look at the waiting page, then releases it and checks
    // the filled page against threeSessions and passwordAccess.
    void loadShowsSignInDataAndSessions()
    {
        // Declared before the harness, so the window is destroyed first, while the service and
        // preferences are still there.
        ProductFixture f;
        // Keeps the load unfinished: sessions and profile are answered at once, but the content
        // must wait for this third answer.
        f.service.enqueue("GET", accessPath, FakeResponse::held());
        answerAll(f, threeSessions, passwordAccess);
        QmlHarness harness(QSize(1280, 820));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SecurityScreen")), qPrintable(harness.lastErrors()));
        QVERIFY(f.service.waitForRequests(3));
        QVERIFY(shownText(harness, QStringLiteral("stateTitle"), QStringLiteral("Проверяем устройства")));
        // There is nothing to retry while the load still runs.
        QVERIFY(!harness.findInScene(QStringLiteral("stateAction"))->isVisible());
        for (const RecordedRequest &request : f.service.requests())
            QCOMPARE(request.header("authorization"), QByteArray("Bearer A1"));

        // Gives the held request its answer, which completes the load.
        QVERIFY(f.service.release(FakeResponse::json(json(passwordAccess))));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("securityContent")); }));
        harness.grab(); // laid out before anything is clicked
        QCOMPARE(itemText(harness, QStringLiteral("securityEmail_0")), QStringLiteral("masha@example.org"));
        QCOMPARE(itemText(harness, QStringLiteral("securityEmailStatus_0")), QStringLiteral("Почта подтверждена"));
        QCOMPARE(itemText(harness, QStringLiteral("securityEmailStatus_1")), QStringLiteral("Почта не подтверждена"));
        // The hint about a missing address must stay away even though one of the two addresses is
        // unconfirmed.
        QVERIFY(!shownItem(harness, QStringLiteral("securityNoEmail")));
        QCOMPARE(itemText(harness, QStringLiteral("securityProviders")), QStringLiteral("Подключено: Apple, Google"));
        QCOMPARE(itemText(harness, QStringLiteral("securityEmailButton")), QStringLiteral("Изменить почту"));
        // The profile answer was the empty default, so this block has no rows.
        QVERIFY(!shownItem(harness, QStringLiteral("securityIdentifiers")));

        QCOMPARE(itemText(harness, QStringLiteral("securitySessionTitle_0")), QStringLiteral("iPhone"));
        // The subtitle joins the platform's name and the version: "ios" and "4.2.0" give "iOS ·
        // версия 4.2.0", while row 2 keeps "macos" as received.
        QCOMPARE(itemText(harness, QStringLiteral("securitySessionSubtitle_0")), QStringLiteral("iOS · версия 4.2.0"));
        QVERIFY(!shownItem(harness, QStringLiteral("securityRevoke_0"))); // the current session
        QCOMPARE(itemText(harness, QStringLiteral("securitySessionTitle_1")), QStringLiteral("Компьютер Windows"));
        QCOMPARE(itemText(harness, QStringLiteral("securitySessionSubtitle_2")), QStringLiteral("macos · версия 4.0.1"));
        QVERIFY(shownItem(harness, QStringLiteral("securityRevoke_1")));
        QVERIFY(shownItem(harness, QStringLiteral("securityCurrentPassword")));
        QCOMPARE(harness.findInScene(QStringLiteral("securityPasswordAction"))->property("label").toString(),
                 QStringLiteral("Изменить пароль"));
        harness.settle(50);
        harness.screenshot(QStringLiteral("security_page"));
        // Both flags are passed so that motion stays reduced while the contrast is switched on for
        // the second picture.
        f.preferences.apply(QVariantMap{{QStringLiteral("reducedMotion"), true}, {QStringLiteral("highContrast"), true}});
        harness.settle(300);
        harness.screenshot(QStringLiteral("security_page_high_contrast"));
        // Goes back to reduced motion alone, since the theme is shared by the whole process and
        // outlives this test.
        f.preferences.apply(QVariantMap{{QStringLiteral("reducedMotion"), true}});
    }

    // One failed answer out of three is enough to replace the whole page with the error state, and
    // its button loads again.
    void failedLoadOffersRetry()
    {
        ProductFixture f;
        answerAll(f, threeSessions, passwordAccess);
        // Used for the first profile request only; the retry falls through to the standing answer
        // from answerAll and succeeds.
        f.service.enqueue("GET", profilePath, FakeResponse::json(500, "{}"));
        QmlHarness harness(QSize(1280, 820));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SecurityScreen")), qPrintable(harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return shownText(harness, QStringLiteral("stateTitle"), QStringLiteral("Не удалось проверить устройства")); }));
        QCOMPARE(itemText(harness, QStringLiteral("stateIcon")), QStringLiteral("cloud_off"));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("stateAction"))));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("securityContent")); }));
        harness.grab(); // laid out before anything is clicked
        // The sessions were answered well the first time but are asked for again, so a retry
        // repeats more than the failed request.
        QCOMPARE(f.service.requestsTo(sessionsPath).size(), 2);
    }

    // Follows the two session operations through one shared lock: while either runs no other may
    // start, a success reloads the list, and a failure only shows a message.
    void sessionsEndOneAtATimeAndReload()
    {
        ProductFixture f;
        answerAll(f, threeSessions, passwordAccess);
        QmlHarness harness(QSize(1280, 820));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SecurityScreen")), qPrintable(harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("securityContent")); }));
        harness.grab(); // laid out before anything is clicked
        auto *state = pageState<SecurityScreenState>(harness, QStringLiteral("securityScreen"));
        QSignalSpy snacks(state, &SecurityScreenState::snack);

        // Ending one session: no confirmation, every end button and "all others" wait for it.
        f.service.enqueue("DELETE", sessionsPath + QStringLiteral("/s-pc"), FakeResponse::held());
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("securityRevoke_1"))));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        // Row 2 was not clicked, so its button is blocked by the operation on row 1.
        QVERIFY(!actionable(harness, QStringLiteral("securityRevoke_2")));
        QVERIFY(!harness.findInScene(QStringLiteral("securityLogoutOthers"))->isEnabled());
        // Calls the state directly, past the disabled button, to show that the state itself
        // refuses a second operation. The empty othersPath list below confirms it.
        state->startLogoutOthers();
        // Must come before the release, because the success starts a reload. With the old answers
        // the list would come back with three rows and the wait for two would fail.
        answerAll(f, QJsonArray{threeSessions.at(0), threeSessions.at(2)}, passwordAccess);
        QVERIFY(f.service.release(FakeResponse::json(R"({"status":"ok"})")));
        QVERIFY(QmlHarness::waitFor([&] { return state->sessions().size() == 2; }));
        // One request from opening the page and one from the reload after the success.
        QCOMPARE(f.service.requestsTo(sessionsPath).size(), 2);
        QVERIFY(f.service.requestsTo(othersPath).isEmpty());
        QVERIFY(snacks.isEmpty());

        // Two quick taps on "Завершить другие сессии" send one request; its failure says so.
        f.service.enqueue("POST", othersPath, FakeResponse::json(500, R"({"code":"BROKEN"})"));
        // The two calls follow each other without a return to the event loop, so the second finds
        // the first still running.
        state->startLogoutOthers();
        state->startLogoutOthers();
        QVERIFY(QmlHarness::waitFor([&] { return snacks.size() == 1; }));
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(f.service.requestsTo(othersPath).size(), 1);
        // The path is for signing out everywhere; keepCurrent asks that this session be spared, as
        // the button promises.
        QCOMPARE(f.service.requestsTo(othersPath).first().body, QByteArray(R"({"keepCurrent":true})"));
        QCOMPARE(snacks.first().first().toString(), QStringLiteral("Не удалось завершить сессии. Попробуйте ещё раз."));
        // The failure must free the lock, or no session could be ended until the page was opened
        // again.
        QVERIFY(!state->managingSessions());
        QCOMPARE(f.service.requestsTo(sessionsPath).size(), 2); // no reload after a failure
    }

    // Sends the form twice, first refused and then accepted. The inputs must survive the refusal
    // so that the user can correct them, and must be emptied after the success.
    void passwordChangeSendsAsTypedAndClearsOnlyOnSuccess()
    {
        ProductFixture f;
        answerAll(f, threeSessions, passwordAccess);
        QmlHarness harness(QSize(1280, 1300));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SecurityScreen")), qPrintable(harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("securityContent")); }));
        harness.grab(); // laid out before anything is clicked
        auto *state = pageState<SecurityScreenState>(harness, QStringLiteral("securityScreen"));
        QSignalSpy snacks(state, &SecurityScreenState::snack);
        // The leading blank is part of the password. It is looked for in the state, in the request
        // body and in the field after the refusal, so trimming at any of these points fails the
        // test.
        QVERIFY(harness.type(harness.findInScene(QStringLiteral("securityCurrentPassword")), QStringLiteral(" old pass")));
        QVERIFY(harness.type(harness.findInScene(QStringLiteral("securityNewPassword")), QStringLiteral("Nov1")));
        QCOMPARE(state->currentPassword(), QStringLiteral(" old pass"));

        // Held so that the busy label and the blocked button can be checked before the answer
        // arrives.
        f.service.enqueue("POST", passwordPath, FakeResponse::held());
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("securityPasswordAction"))));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        QCOMPARE(harness.findInScene(QStringLiteral("securityPasswordAction"))->property("label").toString(), QStringLiteral("Сохраняем…"));
        QVERIFY(!actionable(harness, QStringLiteral("securityPasswordAction")));
        QCOMPARE(f.service.requestsTo(passwordPath).first().body, QByteArray(R"({"currentPassword":" old pass","newPassword":"Nov1"})"));
        QVERIFY(f.service.release(FakeResponse::json(400, R"({"code":"INVALID_CREDENTIALS"})")));
        QVERIFY(QmlHarness::waitFor([&] { return snacks.size() == 1; }));
        QCOMPARE(snacks.last().first().toString(), QStringLiteral("Проверьте текущий и новый пароль"));
        // The field and the state are both checked, since the field could be emptied while the
        // state kept its value, or the other way round.
        QCOMPARE(itemText(harness, QStringLiteral("securityCurrentPassword")), QStringLiteral(" old pass"));
        QCOMPARE(state->newPassword(), QStringLiteral("Nov1"));
        QCOMPARE(harness.findInScene(QStringLiteral("securityPasswordAction"))->property("label").toString(), QStringLiteral("Изменить пароль"));

        // Empty inputs go as they are; a success empties both and reloads.
        state->setNewPassword(QString());
        f.service.enqueue("POST", passwordPath, FakeResponse::json(R"({"status":"ok"})"));
        // The click must still send with the new password empty: the page leaves that judgement to
        // the server.
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("securityPasswordAction"))));
        QVERIFY(QmlHarness::waitFor([&] { return snacks.size() == 2; }));
        QCOMPARE(f.service.requestsTo(passwordPath).last().body, QByteArray(R"({"currentPassword":" old pass","newPassword":""})"));
        QCOMPARE(snacks.last().first().toString(), QStringLiteral("Пароль изменён"));
        // An empty field equals QString(), because Qt compares null and empty strings as equal.
        QCOMPARE(itemText(harness, QStringLiteral("securityCurrentPassword")), QString());
        QCOMPARE(itemText(harness, QStringLiteral("securityNewPassword")), QString());
        // The reload may start after the message is shown, so its request is waited for and not
        // checked at once.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.requestsTo(sessionsPath).size() == 2; }));
    }

    // The opposite of passwordAccess: no address, no password and no provider, but a profile with
    // identifiers. The page then offers to add what is missing.
    void accountWithoutEmailOrPasswordOffersToAddThem()
    {
        ProductFixture f;
        // Only the first identifier has verifiedAt, and that field decides the status texts
        // checked below.
        const QJsonObject profile{{"privateAccount", QJsonObject{{"identifiers", QJsonArray{
            QJsonObject{{"kind", "PHONE"}, {"displayHint", "+7 ••• ••• 12 34"}, {"verifiedAt", "2026-01-02T10:00:00Z"}},
            QJsonObject{{"kind", "EMAIL"}, {"displayHint", "ma•••@example.org"}}}}}}};
        answerAll(f, QJsonArray{threeSessions.at(0)}, QJsonObject{{"emails", QJsonArray{}}, {"hasPassword", false}, {"providers", QJsonArray{}}},
                  profile);
        QmlHarness harness(QSize(1280, 1300));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SecurityScreen")), qPrintable(harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("securityContent")); }));
        harness.grab(); // laid out before anything is clicked
        auto *state = pageState<SecurityScreenState>(harness, QStringLiteral("securityScreen"));
        QVERIFY(shownItem(harness, QStringLiteral("securityNoEmail")));
        QVERIFY(!shownItem(harness, QStringLiteral("securityProviders")));
        QCOMPARE(itemText(harness, QStringLiteral("securityEmailButton")), QStringLiteral("Добавить почту"));
        QVERIFY(shownItem(harness, QStringLiteral("securityIdentifiers")));
        QCOMPARE(state->identifiers().at(0).toMap().value("status").toString(), QStringLiteral("Подтверждено"));
        QCOMPARE(state->identifiers().at(1).toMap().value("status").toString(), QStringLiteral("Не подтверждено"));
        QCOMPARE(itemText(harness, QStringLiteral("securityIdentifier_1")), QStringLiteral("ma•••@example.org"));
        // Without a password there is no current one to ask for, so both inputs go and the button
        // leads to the dialog.
        QVERIFY(!shownItem(harness, QStringLiteral("securityCurrentPassword")));
        QVERIFY(!shownItem(harness, QStringLiteral("securityNewPassword")));
        QCOMPARE(harness.findInScene(QStringLiteral("securityPasswordAction"))->property("label").toString(), QStringLiteral("Задать пароль"));
        harness.settle(50);
        harness.screenshot(QStringLiteral("security_page_no_email"));

        // "Задать пароль" opens the account-access dialog for a first password; its "Отмена" changes nothing.
        QSignalSpy snacks(state, &SecurityScreenState::snack);
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("securityPasswordAction"))));
        QVERIFY(QmlHarness::waitFor([&] { return harness.findInScene(QStringLiteral("accountAccessMain")) != nullptr; }));
        // Only the beginning is compared, so the rest of the message may change without breaking
        // the test.
        QVERIFY(harness.findInScene(QStringLiteral("accountAccessMessage"))->property("text").toString().startsWith(QStringLiteral("Пароля у этого аккаунта ещё нет.")));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("accountAccessCancel"))));
        // Leaves time for an unwanted message or reload to show up before the two checks that none
        // came.
        harness.settle(100);
        QVERIFY(snacks.isEmpty());
        QCOMPARE(f.service.requestsTo(sessionsPath).size(), 1);
    }
};

// Supplies main() for this test program. The .moc file is included below because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestSecurityScreen)
#include "tst_security_screen.moc"

// The settings page against the fake service: the display switches, their save and apply, the
// way back to the sign-in screen and the keyed deletion request.
#include "account_page_harness.h"

#include "design_system/arena_theme.h"
#include "presentation_v4/product_sections/settings_screen_state.h"

#include <QtTest>

namespace {

const QString settingsPath = QStringLiteral("/v1/player/settings");
const QString deletionPath = QStringLiteral("/v1/player/account-deletion-request");

// Reads what the control shows, which may differ from the page's state object. The named item must
// already be in the scene.
bool switchOn(QmlHarness &harness, const QString &name)
{
    return harness.findInScene(name)->property("checked").toBool();
}

// Clicks the delete card, waits until the dialog is visible and returns its confirm button, not
// the dialog. The result is nullptr if the click fails or the dialog does not open in time, so
// callers can check it or click it directly.
QQuickItem *openDialog(QmlHarness &harness)
{
    // Taken as a plain QObject and read through its "visible" property, so the test needs no C++
    // type for the dialog.
    QObject *dialog = harness.findInScene(QStringLiteral("settingsScreen"))->findChild<QObject *>(QStringLiteral("deleteDialog"));
    if (!harness.click(harness.findInScene(QStringLiteral("settingsDelete"))))
        return nullptr;
    return QmlHarness::waitFor([&] { return dialog->property("visible").toBool(); })
               ? harness.findInScene(QStringLiteral("deleteConfirm"))
               : nullptr;
}

} // namespace

// The tests keep three things apart: the switches on the page, the preferences in force for the
// whole program, and the requests sent.
class TestSettingsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Follows one changed switch through a failed and a successful save. Until the server accepts
    // it, the change must stay on the page and out of f.preferences.
    void switchesStartFromTheProfileAndSaveAppliesOnlyOnSuccess()
    {
        ProductFixture f;
        QmlHarness harness(QSize(1280, 820));
        // Only the boolean true turns a switch on.
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SettingsScreen"),
                                 {{QStringLiteral("settings"), QVariantMap{{QStringLiteral("reducedMotion"), true},
                                                                           {QStringLiteral("highContrast"), QStringLiteral("true")}}}}),
                 qPrintable(harness.lastErrors()));
        auto *state = pageState<SettingsScreenState>(harness, QStringLiteral("settingsScreen"));
        QVERIFY(state);
        // The key holds the clock's time at which the page state was made. The fixture's clock
        // moves only when told to, so reading it here still gives the same number.
        QCOMPARE(state->deletionKey(), QStringLiteral("delete-%1").arg(f.clock.nowUs()));
        QVERIFY(switchOn(harness, QStringLiteral("settingsReducedMotion")));
        QVERIFY(!switchOn(harness, QStringLiteral("settingsHighContrast")));
        harness.settle(50);
        harness.screenshot(QStringLiteral("settings_page"));

        // A switch changes the page only.
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("settingsHighContrast"))));
        QVERIFY(state->highContrast());
        // Gives an unwanted request time to be sent before checking that there was none.
        harness.settle(20);
        QVERIFY(f.service.requestsTo(settingsPath).isEmpty());
        QVERIFY(!f.preferences.highContrast());

        QSignalSpy snacks(state, &SettingsScreenState::snack);
        // Held so that the button can be seen busy and blocked while the save runs.
        f.service.enqueue("PATCH", settingsPath, FakeResponse::held());
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("settingsSave"))));
        QVERIFY(f.service.waitForRequests(1));
        QCOMPARE(harness.findInScene(QStringLiteral("settingsSave"))->property("label").toString(), QStringLiteral("Сохраняем…"));
        QVERIFY(!actionable(harness, QStringLiteral("settingsSave")));
        // Kept for the second try, which must send exactly the same bytes.
        const QByteArray body = f.service.requests().last().body;
        // Compared byte for byte, so the order of the fields counts too. It is not the
        // alphabetical order in which QJsonObject would write them.
        QCOMPARE(body, QByteArray(R"({"locale":"ru","reducedMotion":true,"highContrast":true,"textScale":"SYSTEM"})"));
        QCOMPARE(f.service.requests().last().method, QByteArray("PATCH"));

        // The server down: nothing applied, the switches stay, the button comes back.
        QVERIFY(f.service.release(FakeResponse::json(503, R"({"code":"UNAVAILABLE"})")));
        QVERIFY(QmlHarness::waitFor([&] { return !state->saving(); }));
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.last().first().toString(), QStringLiteral("Не удалось сохранить настройки. Попробуйте ещё раз."));
        QVERIFY(!f.preferences.highContrast());
        // The user's choice survives the failure, so saving again needs no new click on the
        // switch.
        QVERIFY(switchOn(harness, QStringLiteral("settingsHighContrast")));
        QCOMPARE(harness.findInScene(QStringLiteral("settingsSave"))->property("label").toString(), QStringLiteral("Сохранить"));

        // The second try sends the same body; its success applies the flags to every screen.
        f.service.enqueue("PATCH", settingsPath, FakeResponse::json(R"({"highContrast":true})"));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("settingsSave"))));
        QVERIFY(QmlHarness::waitFor([&] { return snacks.size() == 2; }));
        QCOMPARE(f.service.requestsTo(settingsPath).last().body, body);
        QCOMPARE(snacks.last().first().toString(), QStringLiteral("Настройки сохранены"));
        QVERIFY(f.preferences.highContrast());
        // The theme follows the preferences and may do so a little later, hence the wait.
        QVERIFY(QmlHarness::waitFor([] { return ArenaTheme::instance()->highContrast(); }));
        harness.settle(300);
        harness.screenshot(QStringLiteral("settings_page_high_contrast"));
        // The theme is one instance for the process, so high contrast is not left on for the tests
        // after this one.
        f.preferences.apply(QVariantMap{{QStringLiteral("reducedMotion"), true}});
    }

    // Checks that nothing is sent without a confirmation, then sends a request that fails and one
    // that succeeds, both with the key of this page.
    void deletionAsksFirstAndRepeatsItsKey()
    {
        ProductFixture f;
        QmlHarness harness(QSize(1280, 1000));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SettingsScreen")), qPrintable(harness.lastErrors()));
        auto *state = pageState<SettingsScreenState>(harness, QStringLiteral("settingsScreen"));
        QSignalSpy snacks(state, &SettingsScreenState::snack);
        QObject *dialog = harness.findInScene(QStringLiteral("settingsScreen"))->findChild<QObject *>(QStringLiteral("deleteDialog"));

        // "Отмена" and escape send nothing.
        QVERIFY(openDialog(harness));
        harness.screenshot(QStringLiteral("settings_delete_dialog"));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("deleteCancel"))));
        // The dialog must be closed before it is opened again, or openDialog would take the old
        // one, still visible, for a new opening.
        QVERIFY(QmlHarness::waitFor([&] { return !dialog->property("visible").toBool(); }));
        QVERIFY(openDialog(harness));
        harness.pressKey(Qt::Key_Escape);
        QVERIFY(QmlHarness::waitFor([&] { return !dialog->property("visible").toBool(); }));
        // Leaves time for a request that cancelling should not have sent.
        harness.settle(20);
        QVERIFY(f.service.requestsTo(deletionPath).isEmpty());

        // A held request disables the card; a failure and a retry carry the same key.
        f.service.enqueue("POST", deletionPath, FakeResponse::held());
        QVERIFY(harness.click(openDialog(harness)));
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(state->deleting());
        QVERIFY(!actionable(harness, QStringLiteral("settingsDelete")));
        state->confirmDeletion(); // a second confirmation while one runs
        // After a 502 the page cannot know whether the server took the request. Repeating the same
        // key lets the server recognise the retry as the same request.
        QVERIFY(f.service.release(FakeResponse::json(502, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return !state->deleting(); }));
        QCOMPARE(snacks.last().first().toString(), QStringLiteral("Запрос не подтверждён. Проверьте подключение и повторите."));

        f.service.enqueue("POST", deletionPath, FakeResponse::json(R"({"status":"PENDING"})"));
        QVERIFY(harness.click(openDialog(harness)));
        QVERIFY(QmlHarness::waitFor([&] { return snacks.size() == 2; }));
        QCOMPARE(snacks.last().first().toString(), QStringLiteral("Запрос на удаление принят"));
        const QList<RecordedRequest> sent = f.service.requestsTo(deletionPath);
        // Two and not three: the confirmDeletion() call made while the first request was running
        // sent nothing.
        QCOMPARE(sent.size(), 2);
        for (const RecordedRequest &request : sent) {
            QCOMPARE(request.json().value(QStringLiteral("idempotencyKey")).toString(), state->deletionKey());
            QCOMPARE(request.header("authorization"), QByteArray("Bearer A1"));
        }
        QCOMPARE(f.controller->status(), AuthController::AuthStatus::SignedIn); // stays signed in and on the page
        // Depth 2 is the settings page above the first page, so the success did not close it.
        QCOMPARE(Navigator::instance()->depth(), 2);

        // A new page makes a new key.
        f.clock.advance(5);
        SettingsScreenState other;
        QVERIFY(other.deletionKey() != state->deletionKey());
    }

    // Checks the two ways off the page: the notification settings open above it, and signing out
    // is not blocked by an unfinished save.
    void signOutWorksWhileASaveRunsAndNotificationsOpen()
    {
        ProductFixture f;
        QmlHarness harness(QSize(1280, 820));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SettingsScreen")), qPrintable(harness.lastErrors()));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("settingsNotifications"))));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 3; }));
        QVERIFY(harness.findInScene(QStringLiteral("notificationPreferences")));
        Navigator::instance()->pop();
        // The return must be complete before the save button of the settings page is clicked.
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 2; }));

        // This answer is never released, so the save is still running when sign-out is clicked.
        f.service.enqueue("PATCH", settingsPath, FakeResponse::held());
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("settingsSave"))));
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("settingsSignOut"))));
        QVERIFY(QmlHarness::waitFor([&] { return f.controller->status() == AuthController::AuthStatus::SignedOut; }));
        // The logout request is the last one recorded, sent after the PATCH that still waits.
        QCOMPARE(f.service.requests().last().path, QStringLiteral("/v1/auth/logout"));
    }
};

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"

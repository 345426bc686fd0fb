/*
 * Runs the account access dialog in a QML window against a fake service and checks what it shows,
 * sends and returns. Fixture signs a controller in, wipes the login from the service's record and
 * opens the dialog, while a small coroutine copies the awaited result into a shared Outcome. Tests
 * script an answer first, then type and press, then wait for the request or the result before they
 * look. Step one asks for a code at kStart; step two sends that code to kConfirm with the action
 * token from step one. The two rule tests call static functions and need no window.
 */
#include "../auth_fixture.h"
#include "fake_service.h"
#include "memory_keychain.h"
#include "qml_harness.h"
#include "task_wait.h"

#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/account_access_dialog.h"

#include <QUuid>
#include <QtTest>

// Lets a FakeResponse be stored in a QVariant, which the answer column of stepOneFailures needs.
// The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

const QString kStart = QStringLiteral("/v1/auth/access-settings/start");
const QString kConfirm = QStringLiteral("/v1/auth/access-settings/confirm");
// The catch-all sentence: besides a lost connection it is also expected for unknown refusal codes,
// server errors and answers without a usable action token.
const QString kNetworkSentence = QStringLiteral("Не удалось выполнить действие. Проверьте соединение и повторите попытку.");
const QString kCodeRefusal = QStringLiteral("Введите 6 цифр из письма.");
const QString kPasswordRefusal =
    QStringLiteral("Пароли должны совпадать: минимум 12 символов, заглавная и строчная буквы и цифра.");

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
QByteArray codeAnswer(const QString &code) { return json({{QStringLiteral("code"), code}}); }

// done is needed beside value because an empty value has two meanings: the dialog is still open,
// or it closed without an answer. A value of true means confirmed and false means the cancel
// button.
struct Outcome {
    bool done = false;
    std::optional<bool> value;
};

// A signed-in controller against the fake service and a page that opens the dialog.
struct Fixture {
    // The order of the members matters. The controller's initializer reads service, so service has
    // to be built first, and on destruction the harness goes before the controller and the
    // controller before the service.
    TestPlatform platform;
    FakeService service;
    AuthController controller{std::make_shared<AuthApi>(configFor(service)), SecureSessionStore()};
    QmlHarness harness;
    QQuickItem *page = nullptr;

    // The default of one hour keeps the access token fresh for a whole test; a short lifetime
    // forces a refresh before the dialog's first request.
    explicit Fixture(qint64 tokenLifetimeMs = 3600000)
    {
        service.setAnswer("POST", QStringLiteral("/v1/auth/login"),
                          FakeResponse::json(tokenAnswer(QStringLiteral("A1"), QStringLiteral("R1"),
                                                         QDateTime::currentMSecsSinceEpoch() + tokenLifetimeMs)));
        waitTask(controller.login(QStringLiteral("kid@example.org"), QStringLiteral("pw")));
        // The login is only preparation. Clearing the scripts and the record lets the tests count
        // requests from zero, so requests().first() is the dialog's own first request.
        service.clearScripts();
        service.clearRequests();
        page = harness.loadText("import QtQuick\nimport Velmora\nR4Background {}\n");
    }

    std::shared_ptr<Outcome> open(bool emailChange, bool askCurrentPassword)
    {
        // Shared between the test and the coroutine, so it stays valid whichever of the two ends
        // first.
        auto outcome = std::make_shared<Outcome>();
        // The task and the outcome are passed as parameters, which are kept in the coroutine's
        // frame. Captures would belong to the temporary lambda, which is gone after this statement
        // while the coroutine is still suspended.
        [](QCoro::Task<std::optional<bool>> task, std::shared_ptr<Outcome> o) -> QCoro::Task<void> {
            o->value = co_await task;
            o->done = true;
        }(showAccountAccessDialog(page, &controller, emailChange, askCurrentPassword), outcome);
        // Only a warning, because QVERIFY returns without a value and cannot be used in a function
        // that returns one. The test's next checks then fail on the missing items.
        if (!QmlHarness::waitFor([this] { return item("accountAccessMain") && item("accountAccessMain")->isVisible(); }))
            qWarning("the dialog did not show");
        harness.settle(30);
        return outcome;
    }

    // Becomes null once the dialog object is gone, and the tests use this to wait for its removal.
    QObject *dialog() const { return harness.root() ? harness.root()->findChild<QObject *>(QStringLiteral("accountAccessDialog")) : nullptr; }
    AccountAccessDialogState *state() const
    {
        // Found by its type, not by an object name, so it gives the first state object below the
        // root.
        return harness.root() ? harness.root()->findChild<AccountAccessDialogState *>() : nullptr;
    }
    // The dialog's items hang below the popup, not below the page.
    QQuickItem *item(const QString &name) const { return dialog() ? dialog()->findChild<QQuickItem *>(name) : nullptr; }
    // The marker keeps a missing item apart from an empty field: a check for an empty text fails
    // if the item is not there.
    QString text(const QString &name) const { return item(name) ? item(name)->property("text").toString() : QStringLiteral("<none>"); }
    // isVisible takes the ancestors into account, so an item inside a hidden group counts as not
    // shown.
    bool shows(const QString &name) const { return item(name) && item(name)->isVisible(); }
    bool enabled(const QString &name) const { return item(name) && item(name)->isEnabled(); }
    // A failed QVERIFY here marks the test as failed but returns only from this helper, so the
    // calling test runs on. The same holds for press.
    void type(const QString &name, const QString &value) { QVERIFY(harness.type(item(name), value)); }
    // Empties the field with key events, as a user would, so the item must exist and be able to
    // take the focus. Ctrl+A selects the old text and Backspace removes it.
    void clearField(const QString &name)
    {
        item(name)->forceActiveFocus();
        QTest::keyClick(&harness.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&harness.window(), Qt::Key_Backspace);
    }
    void press() { QVERIFY(harness.click(item(QStringLiteral("accountAccessMain")))); }
    // A state that no longer exists counts as idle too. The result does not show that a request
    // was sent, so tests also call waitForRequests.
    bool waitIdle() { return QmlHarness::waitFor([this] { return !state() || !state()->busy(); }); }
};

} // namespace

class TestAccountAccessDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codeRule_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("six digits") << "042917" << true;
        // Spaces around the code are ignored by the rule, so a code pasted from a letter passes.
        QTest::newRow("padded") << " 042917 " << true;
        QTest::newRow("five digits") << "04291" << false;
        // Six characters long, so the length alone would let it through.
        QTest::newRow("five digits and a letter") << "04291a" << false;
        QTest::newRow("seven digits") << "0429171" << false;
        // These are six Arabic-Indic digits. Unicode classes them as decimal digits, as
        // QChar::isDigit does, so the row fails if the rule stops insisting on 0 to 9.
        QTest::newRow("non-ascii digits") << QString::fromUtf8("٠٤٢٩١٧") << false;
    }
    void codeRule()
    {
        QFETCH(QString, code);
        QFETCH(bool, accepted);
        QCOMPARE(AccountAccessDialogState::codeIsValid(code), accepted);
    }

    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repetition");
        QTest::addColumn<bool>("accepted");
        // Ten letters and a digit make 11, one short of the minimum. The next row adds one letter
        // and reaches exactly 12.
        QTest::newRow("11 characters") << "Abcdefghij1" << "Abcdefghij1" << false;
        QTest::newRow("12 latin") << "Abcdefghijk1" << "Abcdefghijk1" << true;
        // 6 + 1 + 7 = 14 characters. Cyrillic letters count for the upper and lower case
        // conditions just as Latin ones do.
        QTest::newRow("14 cyrillic") << "Пароль1Длинный" << "Пароль1Длинный" << true;
        // The password itself meets the rule, so only the differing last character causes the
        // refusal.
        QTest::newRow("repetition differs") << "Abcdefghijk1" << "Abcdefghijk2" << false;
        QTest::newRow("no digit") << "Abcdefghijkl" << "Abcdefghijkl" << false;
        QTest::newRow("no upper case") << "abcdefghijk1" << "abcdefghijk1" << false;
        // 13 characters with capitals and a digit, so the refusal can come only from ё, which the
        // rule does not count as a lower case letter. In Unicode it lies outside the range а to я.
        QTest::newRow("only lower case is ё") << "ЁЖЗИЙКЛМНОП1ё" << "ЁЖЗИЙКЛМНОП1ё" << false;
        // The counterpart for Ё: 11 letters and a digit make exactly 12, so neither length nor
        // digit explains the refusal.
        QTest::newRow("only upper case is Ё") << "Ёжзийклмноп1" << "Ёжзийклмноп1" << false;
    }
    void passwordRule()
    {
        QFETCH(QString, password);
        QFETCH(QString, repetition);
        QFETCH(bool, accepted);
        QCOMPARE(AccountAccessDialogState::passwordFollowsRule(password, repetition), accepted);
    }

    // Walks the whole password path on one dialog: the start request, two refusals by the client,
    // then the confirmation.
    void setsAFirstPassword()
    {
        Fixture f;
        auto outcome = f.open(false, false);
        QCOMPARE(f.text("accountAccessMessage"),
                 QStringLiteral("Пароля у этого аккаунта ещё нет. Подтвердите почту и задайте пароль для входа в тот же профиль."));
        QCOMPARE(f.state()->title(), QStringLiteral("Задать пароль"));
        // With no e-mail to change and no current password to ask for, step one is only a message
        // and two buttons.
        for (const char *name : {"accountAccessEmail", "accountAccessCurrentPassword", "accountAccessCode", "accountAccessNewPassword"})
            QVERIFY2(!f.shows(QString::fromLatin1(name)), name);
        QCOMPARE(f.text("accountAccessMain"), QStringLiteral("Получить код"));
        QCOMPARE(f.text("accountAccessCancel"), QStringLiteral("Отмена"));
        f.harness.screenshot(QStringLiteral("account-access-password-step1"));

        // The answer is queued before the press, so that it is ready when the request arrives.
        f.service.enqueue("POST", kStart, FakeResponse::json(json({{"actionToken", "tok-1"}, {"destinationHint", "k•••@example.org"}})));
        f.press();
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(f.waitIdle());
        const RecordedRequest start = f.service.requests().first();
        QCOMPARE(start.path, kStart);
        // A1 is the access token from the login in Fixture; with an hour to live it is used
        // without a refresh.
        QCOMPARE(start.header("authorization"), QByteArray("Bearer A1"));
        const QJsonObject startBody = start.json();
        // QJsonObject sorts its keys, so this proves which keys are sent but not their order.
        // changesTheEmail checks the order on the raw body.
        QCOMPARE(startBody.keys(), QStringList({"action", "requestId"}));
        QCOMPARE(startBody.value("action").toString(), QStringLiteral("PASSWORD"));
        // The id differs on every run, so the test asks only that it parses as a UUID.
        QVERIFY(!QUuid::fromString(startBody.value("requestId").toString()).isNull());

        QCOMPARE(f.state()->step(), 2);
        QCOMPARE(f.text("accountAccessMessage"),
                 QStringLiteral("Введите код, отправленный на k•••@example.org. Он действует 15 минут."));
        QVERIFY(f.shows("accountAccessCode") && f.shows("accountAccessNewPassword") && f.shows("accountAccessRepeatPassword"));
        QCOMPARE(f.text("accountAccessMain"), QStringLiteral("Подтвердить"));

        // The client checks refuse without a request.
        f.type("accountAccessCode", "04291a7");
        // Seven characters were typed and the field keeps the first six. It limits the length but
        // lets the letter in, so the refusal has to come from the check on pressing.
        QCOMPARE(f.text("accountAccessCode"), QStringLiteral("04291a"));
        f.press();
        QCOMPARE(f.text("accountAccessError"), kCodeRefusal);
        f.clearField("accountAccessCode");
        f.type("accountAccessCode", "042917");
        // The code is valid now, so the next refusal is about the password, which has 11
        // characters.
        f.type("accountAccessNewPassword", "Abcdefghij1");
        f.type("accountAccessRepeatPassword", "Abcdefghij1");
        f.press();
        QCOMPARE(f.text("accountAccessError"), kPasswordRefusal);
        f.harness.screenshot(QStringLiteral("account-access-password-step2-refused"));
        // At the smallest window the dialog still fits; its body scrolls.
        f.harness.resize(QSize(960, 640));
        // 640 - 48 = 592: the dialog has to leave at least 48 pixels of the window's height free.
        QVERIFY(f.dialog()->property("height").toReal() <= 640 - 48);
        f.harness.screenshot(QStringLiteral("account-access-password-step2-refused-960"));
        f.harness.resize(QSize(1280, 820));
        // Still only the start request: neither refusal reached the service.
        QCOMPARE(f.service.requests().size(), 1);

        f.clearField("accountAccessNewPassword");
        f.clearField("accountAccessRepeatPassword");
        // The trailing space is deliberate. Passwords go out exactly as typed, and the confirm
        // body below must still contain it.
        f.type("accountAccessNewPassword", "Пароль1Длинный ");
        f.type("accountAccessRepeatPassword", "Пароль1Длинный ");
        f.service.enqueue("POST", kConfirm, FakeResponse::json("{}"));
        f.press();
        QVERIFY(QmlHarness::waitFor([&] { return outcome->done; }));
        QVERIFY(outcome->value == std::optional<bool>(true));
        const RecordedRequest confirm = f.service.requests().last();
        QCOMPARE(confirm.path, kConfirm);
        QCOMPARE(confirm.header("authorization"), QByteArray("Bearer A1"));
        // The token ties the confirmation to the start answer. The code travels as text, since a
        // number would lose its leading zero.
        QCOMPARE(confirm.json(), QJsonObject({{"actionToken", "tok-1"}, {"code", "042917"}, {"newPassword", "Пароль1Длинный "}}));
        // The result may arrive before the dialog object is deleted, so its removal is waited for
        // separately.
        QVERIFY(QmlHarness::waitFor([&] { return !f.dialog(); }));
    }

    void changesTheEmail()
    {
        Fixture f;
        auto outcome = f.open(true, true);
        QCOMPARE(f.state()->title(), QStringLiteral("Почта для входа"));
        QCOMPARE(f.text("accountAccessMessage"),
                 QStringLiteral("Подтвердите новый адрес кодом из письма. Профиль и результаты сохранятся; вход через Apple и Google останется."));
        QVERIFY(f.shows("accountAccessEmail") && f.shows("accountAccessCurrentPassword"));
        QCOMPARE(f.item("accountAccessCurrentPassword")->property("echoMode").toInt(), 2); // TextInput.Password
        // The spaces around the address are trimmed before sending, while those around the current
        // password below belong to it and are kept.
        f.type("accountAccessEmail", "  new.kid@example.org ");
        f.type("accountAccessCurrentPassword", " Old pass 1 ");
        f.harness.screenshot(QStringLiteral("account-access-email-step1"));

        f.service.enqueue("POST", kStart, FakeResponse::json(json({{"actionToken", "tok-2"}})));
        f.press();
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(f.waitIdle());
        const QJsonObject startBody = f.service.requests().first().json();
        // The keys go out in their fixed order.
        QVERIFY(f.service.requests().first().body.startsWith("{\"requestId\":\""));
        // Only the random request id between this ending and the beginning above is left
        // unchecked.
        QVERIFY(f.service.requests().first().body.endsWith(
            "\",\"action\":\"EMAIL\",\"email\":\"new.kid@example.org\",\"currentPassword\":\" Old pass 1 \"}"));
        QCOMPARE(startBody.value("action").toString(), QStringLiteral("EMAIL"));
        QCOMPARE(startBody.value("email").toString(), QStringLiteral("new.kid@example.org"));
        QCOMPARE(startBody.value("currentPassword").toString(), QStringLiteral(" Old pass 1 "));
        // A successful start wipes the current password from the state as well as from the visible
        // field, so it does not linger through step two.
        QCOMPARE(f.state()->currentPassword(), QString());
        QCOMPARE(f.text("accountAccessCurrentPassword"), QString());

        // No hint: the sentence names "вашу почту"; an e-mail change never asks for a new password.
        QCOMPARE(f.text("accountAccessMessage"), QStringLiteral("Введите код, отправленный на вашу почту. Он действует 15 минут."));
        QVERIFY(f.shows("accountAccessCode"));
        QVERIFY(!f.shows("accountAccessNewPassword") && !f.shows("accountAccessRepeatPassword") && !f.shows("accountAccessEmail"));
        f.type("accountAccessCode", "042917");
        f.harness.screenshot(QStringLiteral("account-access-email-step2"));

        // A network failure keeps step 2 and the code.
        f.service.enqueue("POST", kConfirm, FakeResponse::dropped());
        f.press();
        QVERIFY(f.service.waitForRequests(2));
        QVERIFY(QmlHarness::waitFor([&] { return f.text("accountAccessError") == kNetworkSentence; }));
        // Staying in step two keeps the action token usable, so the user can press again without
        // asking for a new code.
        QCOMPARE(f.state()->step(), 2);
        QCOMPARE(f.text("accountAccessCode"), QStringLiteral("042917"));
        QVERIFY(f.enabled("accountAccessMain") && f.enabled("accountAccessCode"));
        f.harness.screenshot(QStringLiteral("account-access-email-step2-failed"));

        f.service.enqueue("POST", kConfirm, FakeResponse::json("{}"));
        f.press();
        QVERIFY(QmlHarness::waitFor([&] { return outcome->done; }));
        QVERIFY(outcome->value == std::optional<bool>(true));
        // The retry carries the same token and code as the failed attempt. There is no newPassword
        // key at all, not even an empty one.
        QCOMPARE(f.service.requests().last().body, QByteArray("{\"actionToken\":\"tok-2\",\"code\":\"042917\"}"));
    }

    void stepOneFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("passwordKept");
        // Builds a refusal as the service sends it: an HTTP status and a body such as
        // {"code":"EMAIL_UNAVAILABLE"}. The dialog picks its sentence by that code.
        const auto refusal = [](int status, const char *code) { return FakeResponse::json(status, codeAnswer(QString::fromLatin1(code))); };
        QTest::newRow("recent provider login") << refusal(403, "RECENT_PROVIDER_LOGIN_REQUIRED")
            << "Для защиты аккаунта выйдите и снова войдите через Apple или Google, затем повторите в течение 5 минут." << true;
        QTest::newRow("verified e-mail") << refusal(409, "VERIFIED_EMAIL_REQUIRED")
            << "Сначала добавьте и подтвердите почту в разделе «Безопасность»." << true;
        QTest::newRow("e-mail unavailable") << refusal(409, "EMAIL_UNAVAILABLE")
            << "Этот адрес уже используется. Автоматически объединить аккаунты нельзя." << true;
        QTest::newRow("wrong password") << refusal(400, "INVALID_CREDENTIALS") << "Текущий пароль не подходит." << true;
        QTest::newRow("challenge") << refusal(400, "INVALID_OR_EXPIRED_CHALLENGE")
            << "Код неверен, истёк или исчерпаны попытки. Закройте окно и запросите новый." << true;
        QTest::newRow("state changed") << refusal(409, "ACCESS_STATE_CHANGED")
            << "Данные входа изменились. Закройте окно и повторите запрос." << true;
        QTest::newRow("policy") << refusal(400, "PASSWORD_POLICY")
            << "Пароль: минимум 12 символов, заглавная и строчная буквы и цифра." << true;
        // A code the dialog does not know falls back to the general sentence, and its raw name is
        // not shown to the user.
        QTest::newRow("unknown code") << refusal(400, "SOMETHING_NEW") << kNetworkSentence << true;
        QTest::newRow("server error") << FakeResponse::text(502, "bad gateway") << kNetworkSentence << true;
        QTest::newRow("no connection") << FakeResponse::dropped() << kNetworkSentence << true;
        // The request itself succeeded, so the current password is gone.
        QTest::newRow("no action token") << FakeResponse::json("{\"destinationHint\":\"x\"}") << kNetworkSentence << false;
        // A number is not converted to text: 7 is treated like a missing token, so step two is not
        // entered without a usable one.
        QTest::newRow("action token not text") << FakeResponse::json("{\"actionToken\":7}") << kNetworkSentence << false;
    }
    void stepOneFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, sentence);
        QFETCH(bool, passwordKept);
        Fixture f;
        auto outcome = f.open(true, true);
        f.type("accountAccessEmail", "new@example.org");
        f.type("accountAccessCurrentPassword", "Secret-1");
        f.service.enqueue("POST", kStart, answer);
        f.press();
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(QmlHarness::waitFor([&] { return !f.state()->busy(); }));
        QCOMPARE(f.text("accountAccessError"), sentence);
        // A failure in step one leaves the dialog open in the same step with the address still
        // filled in, so the user can correct it and press again.
        QCOMPARE(f.state()->step(), 1);
        QCOMPARE(f.text("accountAccessEmail"), QStringLiteral("new@example.org"));
        QCOMPARE(f.text("accountAccessCurrentPassword"), passwordKept ? QStringLiteral("Secret-1") : QString());
        QVERIFY(f.enabled("accountAccessMain") && f.enabled("accountAccessCancel"));
        QVERIFY(!outcome->done);

        // Every press of "Получить код" is a new request for the server.
        f.service.enqueue("POST", kStart, answer);
        // In the rows where the password was wiped, this press goes out with an empty current
        // password, which the dialog does not refuse by itself.
        f.press();
        QVERIFY(f.service.waitForRequests(2));
        QVERIFY(f.waitIdle());
        // (The network layer may resend a request on a dropped connection: count distinct ids.)
        QSet<QString> ids;
        for (const RecordedRequest &start : f.service.requestsTo(kStart))
            ids.insert(start.json().value("requestId").toString());
        // Two presses give two ids; a resend by the network layer repeats the id of its press and
        // adds none to the set.
        QCOMPARE(ids.size(), 2);
    }

    void failedTokenRefreshIsShown()
    {
        Fixture f(10000); // inside the refresh margin: the dialog's token needs a refresh
        auto outcome = f.open(false, false);
        // Scripted after the sign-in, so only the refresh that the dialog's own request triggers
        // meets this failure.
        f.service.setAnswer("POST", QStringLiteral("/v1/auth/refresh"), FakeResponse::text(503, "down"));
        f.press();
        QVERIFY(QmlHarness::waitFor([&] { return !f.state()->busy(); }));
        QCOMPARE(f.text("accountAccessError"), kNetworkSentence);
        // Without a fresh token the start request is not sent at all, yet the user sees the same
        // sentence as for a lost connection.
        QVERIFY(f.service.requestsTo(kStart).isEmpty());
    }

    void busyIsSingleFlight()
    {
        Fixture f;
        auto outcome = f.open(true, true);
        f.type("accountAccessEmail", "new@example.org");
        // A held answer keeps the request open until release, which gives the test time to examine
        // the busy dialog.
        f.service.enqueue("POST", kStart, FakeResponse::held());
        f.press();
        QVERIFY(f.service.waitForRequests(1));
        QCOMPARE(f.text("accountAccessMain"), QStringLiteral("Проверяем…"));
        for (const char *name : {"accountAccessMain", "accountAccessCancel", "accountAccessEmail", "accountAccessCurrentPassword"})
            QVERIFY2(!f.enabled(QString::fromLatin1(name)), name);
        f.harness.screenshot(QStringLiteral("account-access-email-busy"));

        // Called on the state directly, past the disabled buttons, to show that the state itself
        // refuses a second submit and a cancel while busy.
        f.state()->submit();
        f.state()->cancel();
        f.harness.pressKey(Qt::Key_Escape);
        // Gives a wrongly sent second request time to arrive before the count is taken.
        f.harness.settle(100);
        QCOMPARE(f.service.requests().size(), 1);
        QVERIFY(f.dialog() && f.dialog()->property("visible").toBool());
        QVERIFY(!outcome->done);

        // The ignored attempts must not have spoiled the first request: its late answer still
        // leads to step two.
        QVERIFY(f.service.release(FakeResponse::json(json({{"actionToken", "tok-3"}}))));
        QVERIFY(f.waitIdle());
        QCOMPARE(f.state()->step(), 2);
        QCOMPARE(f.text("accountAccessMain"), QStringLiteral("Подтвердить"));
    }

    // Crosses the step in which the request runs with the way the dialog ends: its own close, or
    // the deletion of the page it was opened from.
    void closedWhileARequestRuns_data()
    {
        QTest::addColumn<bool>("inStepTwo");
        QTest::addColumn<bool>("pageGoes");
        QTest::newRow("closed in step 1") << false << false;
        QTest::newRow("page gone in step 1") << false << true;
        QTest::newRow("closed in step 2") << true << false;
        QTest::newRow("page gone in step 2") << true << true;
    }
    void closedWhileARequestRuns()
    {
        QFETCH(bool, inStepTwo);
        QFETCH(bool, pageGoes);
        Fixture f;
        auto outcome = f.open(true, false);
        f.type("accountAccessEmail", "new@example.org");
        if (inStepTwo) {
            f.service.enqueue("POST", kStart, FakeResponse::json(json({{"actionToken", "tok-4"}})));
            f.press();
            QVERIFY(f.service.waitForRequests(1));
            // Both conditions are needed, as the code field takes typing only when step two is
            // shown and the dialog is no longer busy.
            QVERIFY(QmlHarness::waitFor([&] { return f.state()->step() == 2 && !f.state()->busy(); }));
            f.type("accountAccessCode", "042917");
        }
        const QString path = inStepTwo ? kConfirm : kStart;
        f.service.enqueue("POST", path, FakeResponse::held());
        f.press();
        // Makes sure the request is really waiting at the service; otherwise the dialog could
        // close before anything was in flight.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));

        // A QPointer turns null when its object is deleted, so the check after the late answer can
        // tell whether the state is gone.
        QPointer<AccountAccessDialogState> state = f.state();
        if (pageGoes)
            delete f.page;
        else
            QMetaObject::invokeMethod(f.dialog(), "close");
        // The awaiting caller must get its result at once, although the request has not been
        // answered yet.
        QVERIFY(QmlHarness::waitFor([&] { return outcome->done; }));
        QVERIFY(!outcome->value);

        // The late answer is dropped: nothing changes, nothing crashes, nothing more is sent.
        const int sent = f.service.requests().size();
        // A successful answer, the worst case here: in step two it would count as a confirmation
        // if it were still listened to.
        QVERIFY(f.service.release(FakeResponse::json(json({{"actionToken", "tok-5"}}))));
        f.harness.settle(200);
        QVERIFY(!state);
        QCOMPARE(f.service.requests().size(), sent);
        QVERIFY(!outcome->value);
    }

    void cancelAndEscape()
    {
        Fixture f;
        auto cancelled = f.open(false, false);
        // A press outside leaves it open.
        QTest::mouseClick(&f.harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        f.harness.settle(50);
        QVERIFY(!cancelled->done);
        QVERIFY(f.harness.click(f.item("accountAccessCancel")));
        QVERIFY(QmlHarness::waitFor([&] { return cancelled->done; }));
        // The cancel button answers false, whereas Escape further down gives no value at all.
        // Callers can tell the two apart.
        QVERIFY(cancelled->value == std::optional<bool>(false));
        // The first dialog must be gone before the next one opens, because the helpers look items
        // up by name and could find the old ones.
        QVERIFY(QmlHarness::waitFor([&] { return !f.dialog(); }));

        auto escaped = f.open(true, true);
        f.harness.pressKey(Qt::Key_Escape);
        QVERIFY(QmlHarness::waitFor([&] { return escaped->done; }));
        QVERIFY(!escaped->value);
        QVERIFY(f.service.requests().isEmpty());
    }

    // The keyboard alone: Tab walks the inputs, then "Отмена" (left) before the main button,
    // with a visible ring; Return presses; the dialog keeps its top while an error line and
    // the second step make it taller; Escape dismisses it.
    void keyboardAloneAndTheDialogStaysPut()
    {
        Fixture f;
        auto outcome = f.open(false, false);
        QObject *dialog = f.dialog();
        // Position and size are taken before anything changes, for comparison once the error line
        // and step two have made the dialog taller.
        const qreal top = dialog->property("y").toReal();
        const qreal height = dialog->property("height").toReal();
        // Step one has no input fields in this mode, so the first Tab already lands on the cancel
        // button.
        f.harness.pressKey(Qt::Key_Tab);
        QVERIFY(f.harness.hasFocusWithin(f.item(QStringLiteral("accountAccessCancel"))));
        QVERIFY(f.item(QStringLiteral("accountAccessCancel"))->findChild<QQuickItem *>(QStringLiteral("focusRing"))->isVisible());
        f.harness.pressKey(Qt::Key_Tab);
        QVERIFY(f.harness.hasFocusWithin(f.item(QStringLiteral("accountAccessMain"))));
        f.service.enqueue("POST", kStart, FakeResponse::json(json({{"actionToken", "tok-1"}})));
        f.harness.pressKey(Qt::Key_Return);
        QVERIFY(QmlHarness::waitFor([&] { return f.shows(QStringLiteral("accountAccessCode")); }));
        // Entering step two moves the focus to the code field by itself, so typing can go on
        // without a Tab.
        QVERIFY(f.harness.hasFocusWithin(f.item(QStringLiteral("accountAccessCode"))));
        f.harness.typeKeys(QStringLiteral("042917"));
        f.harness.pressKey(Qt::Key_Tab);
        f.harness.typeKeys(QStringLiteral("Abcdefghijk1"));
        f.harness.pressKey(Qt::Key_Tab);
        // Differs from the password in its last character only, to provoke the refusal.
        f.harness.typeKeys(QStringLiteral("Abcdefghijk2"));
        f.harness.pressKey(Qt::Key_Tab);
        f.harness.pressKey(Qt::Key_Tab);
        QVERIFY(f.harness.hasFocusWithin(f.item(QStringLiteral("accountAccessMain"))));
        // Key_Enter is the key on the number pad; Key_Return, used for the other presses, is the
        // main one. Both have to work.
        f.harness.pressKey(Qt::Key_Enter);
        QVERIFY(QmlHarness::waitFor([&] { return f.shows(QStringLiteral("accountAccessError")); }));
        f.harness.settle(50);
        QCOMPARE(f.text(QStringLiteral("accountAccessError")), kPasswordRefusal);
        QVERIFY(dialog->property("height").toReal() > height);
        // The dialog grew but its top stayed, so it extends downwards instead of being centred
        // again.
        QCOMPARE(dialog->property("y").toReal(), top);

        // Shift+Tab back to the repetition, mend it, and confirm from the keyboard.
        for (int i = 0; i < 2; ++i)
            f.harness.pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        // From the main button the first Shift+Tab reaches the cancel button and the second the
        // repetition field.
        QVERIFY(f.harness.hasFocusWithin(f.item(QStringLiteral("accountAccessRepeatPassword"))));
        // Removes the wrong 2, and the 1 typed next makes both entries equal. This relies on the
        // cursor standing at the end with nothing selected when the field regains focus.
        f.harness.pressKey(Qt::Key_Backspace);
        f.harness.typeKeys(QStringLiteral("1"));
        f.service.enqueue("POST", kConfirm, FakeResponse::json(json({{"status", "ok"}})));
        f.harness.pressKey(Qt::Key_Tab);
        f.harness.pressKey(Qt::Key_Tab);
        f.harness.pressKey(Qt::Key_Return);
        QVERIFY(QmlHarness::waitFor([&] { return outcome->done; }));
        QCOMPARE(outcome->value, std::optional<bool>(true));
        QCOMPARE(f.service.requestsTo(kConfirm).first().json().value("newPassword").toString(), QStringLiteral("Abcdefghijk1"));

        // Escape dismisses a dialog that runs no request: no answer.
        auto second = f.open(true, false);
        f.harness.pressKey(Qt::Key_Escape);
        QVERIFY(QmlHarness::waitFor([&] { return second->done; }));
        QVERIFY(!second->value);
    }
};

QTEST_MAIN(TestAccountAccessDialog)
#include "tst_account_access_dialog.moc"

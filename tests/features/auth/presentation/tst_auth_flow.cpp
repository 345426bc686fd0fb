// The sign-in flow against the fake service: each card's texts, client checks, requests, busy
// wordings and error sentences, and the pages of the session states.
#include "../auth_fixture.h"
#include "core/async/run_detached.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "qml_harness.h"
#include "task_wait.h"

#include "design_system/arena_preferences.h"
#include "design_system/arena_preferences_scope.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/auth_flow_state.h"
#include "platform/keychain_channel.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtTest>

namespace {

// The expiry is taken from the current clock plus 600,000 ms, ten minutes ahead, so the installed
// manual clock decides whether the session is fresh. Call it only after init has installed that
// clock.
QByteArray validTokens(const QString &access = QStringLiteral("A1"))
{
    return tokenAnswer(access, QStringLiteral("R1"), Clock::current().nowMs() + 600'000);
}

// Builds the text that a keychain entry holds for a session: the same fields as a token answer,
// written as compact JSON. A small expiresInMs, such as the 10,000 used in statusPages, leaves a
// session so near its end that restoring it asks the service for a refresh.
QString storedSession(qint64 expiresInMs)
{
    const QJsonObject object = QJsonDocument::fromJson(tokenAnswer(QStringLiteral("A0"), QStringLiteral("R0"),
                                                                   Clock::current().nowMs() + expiresInMs))
                                   .object();
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// TextInput's echo modes.
constexpr int QQuickTextInputEchoNormal = 0;
// Written as numbers because QQuickTextInput is declared only in Qt's private headers. The value
// between the two, 1, is the mode that shows nothing at all.
constexpr int QQuickTextInputEchoPassword = 2;

} // namespace

using Card = AuthFlowState::Card;

// Each test runs the real QML flow and the real controller against a local fake service and an
// in-memory keychain. Input goes in as clicks and keys, or straight to the flow state where a rule
// has no gesture of its own; results are read from the visible items, the state and the recorded
// requests. Texts are compared in full, so a changed wording in the flow needs the same change
// here.
class TestAuthFlow : public QObject {
    Q_OBJECT
private:
    // The members from here down depend on those above them: the controller talks to the service
    // and the keychain, and the scene points at the controller and reads the preferences. cleanup
    // takes them apart with that in mind.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<FakeService> m_service;
    // Left empty by init and made by load on demand, so a test can set up the keychain and the
    // answers first.
    std::unique_ptr<AuthController> m_controller;
    std::unique_ptr<ArenaPreferences> m_preferences;
    std::unique_ptr<QmlHarness> m_harness;

    // Needs m_service, whose base URL goes into the configuration. The default test environment
    // also decides wordings: an unlisted error code is then shown by name, which the
    // RECOVERY_RESPONSE_INVALID row of recoveryFailures relies on.
    void makeController(AppEnvironment environment = AppEnvironment::test)
    {
        const AppConfig config = AppConfig::fromValues(appEnvironmentName(environment), m_service->baseUrl().toString(),
                                                       QStringLiteral("wss://127.0.0.1:1/v1/realtime"));
        m_controller = std::make_unique<AuthController>(std::make_shared<AuthApi>(config), SecureSessionStore());
    }

    // Keeps a controller that already exists and makes one otherwise. The scene receives the
    // controller as a plain pointer in its initial properties, so the controller has to outlive
    // the harness. A false result means the QML did not load, and its errors have been printed.
    bool load(QSize size = QSize(1280, 820))
    {
        if (!m_controller)
            makeController();
        m_harness = std::make_unique<QmlHarness>(size);
        QQuickItem *root = m_harness->loadModuleFile(QStringLiteral("features/auth/presentation/AuthFlow.qml"),
                                                     {{QStringLiteral("controller"), QVariant::fromValue(m_controller.get())}});
        if (!root)
            qWarning().noquote() << m_harness->lastErrors();
        return root != nullptr;
    }
    // Looked up afresh on every call. The object belongs to the loaded scene, so a kept pointer is
    // good only until m_harness is reset.
    AuthFlowState *state() const { return m_harness->root()->findChild<AuthFlowState *>(); }
    QQuickItem *item(const char *name) const { return m_harness->findInScene(QString::fromLatin1(name)); }
    // A missing item and a hidden one both count as not shown. isVisible takes hidden ancestors
    // into account but not scrolling, so an item below the fold still counts as shown.
    bool shown(const char *name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // A missing item gives a marker with its name instead of an empty string. A comparison with an
    // empty text, as for a cleared password, therefore cannot pass just because the field is
    // absent.
    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    // The card value alone is not enough, since the state can already hold the right card while
    // the intro or the loading scene is on screen. The page and the visible card item are
    // therefore checked too, and false means the wait timed out.
    bool waitForCard(Card card)
    {
        return QmlHarness::waitFor([&] {
            return state()->page() == QLatin1String("card") && state()->card() == card && shown("authCard");
        });
    }
    // Replaces the whole content of a field; an empty value just clears it. A failed check in here
    // marks the test as failed but returns only from this helper, so the calling test runs on to
    // its next step.
    void typeInto(const char *name, const QString &value)
    {
        QQuickItem *field = item(name);
        QVERIFY2(field && field->isVisible(), name);
        // Cleared as a person would: a write from here would cut the field's binding to the state.
        field->forceActiveFocus();
        QTest::keyClick(&m_harness->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_harness->window(), Qt::Key_Backspace);
        QVERIFY(m_harness->type(field, value));
    }
    // The clickable part is the inner button, not the cardAction item around it. A card with an
    // action has to be on screen, because the lookup result is used without a null check.
    bool press() { return m_harness->click(item("cardAction")->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))); }
    QString buttonLabel() const { return item("cardAction")->property("label").toString(); }
    // Reads the inner button, the one press clicks, rather than the wrapper whose label
    // buttonLabel reads.
    bool buttonEnabled() const
    {
        return item("cardAction")->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))->isEnabled();
    }
    // Counts reads of the session entry and leaves out writes and other keys. The list of calls
    // grows for the whole test, so expected values are running totals: 1 after start, 2 after the
    // next restore, and so on.
    int sessionReads() const
    {
        int reads = 0;
        for (const MemoryKeychain::Call &call : m_platform->keychain.calls())
            reads += call.method == KeychainChannel::methodRead && call.key == SecureSessionStore::keySession;
        return reads;
    }
    // Goes through the preferences object that init put in the shared scope, so it works before
    // the scene is loaded as well as while it is running.
    void setReducedMotion(bool on) { m_preferences->apply(QVariantMap{{QStringLiteral("reducedMotion"), on}}); }

    // Signed out on the sign-in card, animations off.
    bool openSignIn(QSize size = QSize(1280, 820))
    {
        // Has to come before load: the choice between intro and card is made when the flow first
        // appears, and with animations on the wait below would meet the intro instead.
        setReducedMotion(true);
        return load(size) && waitForCard(Card::SignIn);
    }

private Q_SLOTS:
    void init()
    {
        // The clock goes first so that everything created later, including token expiry times, is
        // based on it. The platform brings a fresh keychain, which is why a test that stores
        // nothing starts signed out.
        m_clock = std::make_unique<ManualClock>();
        m_clock->install();
        m_platform = std::make_unique<TestPlatform>();
        m_service = std::make_unique<FakeService>();
        m_preferences = std::make_unique<ArenaPreferences>();
        ArenaPreferencesScope::instance()->setPreferences(m_preferences.get());
    }
    void cleanup()
    {
        // The scene goes first because it holds plain pointers to the controller and the
        // preferences. The controller follows while its service and keychain still exist.
        m_harness.reset();
        m_controller.reset();
        // The scope is a singleton that outlives the test and keeps only the pointer, so it is
        // cleared before the preferences object is destroyed.
        ArenaPreferencesScope::instance()->setPreferences(nullptr);
        m_preferences.reset();
        m_service.reset();
        m_platform.reset();
        m_clock.reset();
    }

    // The production flag changes the sentence only for codes that have none of their own. The
    // listed codes are spread over both values of the flag, and the unlisted RATE_LIMITED appears
    // once with each.
    void failureSentences_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("production");
        QTest::addColumn<QString>("sentence");
        const QString wrongLogin =
            QStringLiteral("Не удалось войти. Проверьте почту и пароль или воспользуйтесь восстановлением пароля.");
        QTest::newRow("consent") << "PARENTAL_CONSENT_REQUIRED" << false << "Детский аккаунт создаётся родителем в семейном кабинете.";
        QTest::newRow("registered") << "IDENTIFIER_ALREADY_REGISTERED" << true
                                    << "Эта почта уже зарегистрирована. Войдите или восстановите пароль.";
        QTest::newRow("identifier") << "INVALID_IDENTIFIER" << false << "Проверьте формат электронной почты.";
        // Two different codes lead to one sentence, so the user is not told whether the address or
        // the password was wrong.
        QTest::newRow("authentication") << "AUTHENTICATION_FAILED" << false << wrongLogin;
        QTest::newRow("credentials") << "INVALID_CREDENTIALS" << true << wrongLogin;
        QTest::newRow("birth date") << "INVALID_DATE_OF_BIRTH" << false << "Проверьте дату рождения.";
        QTest::newRow("policy") << "PASSWORD_POLICY" << false
                                << "Пароль должен содержать не менее 12 символов, строчную и заглавную буквы и цифру.";
        QTest::newRow("request") << "INVALID_REQUEST" << false
                                 << "Проверьте заполнение всех полей. Пароль — не менее 12 символов с буквами и цифрами.";
        QTest::newRow("delivery") << "VERIFICATION_DELIVERY_FAILED" << false
                                  << "Не удалось отправить письмо. Проверьте адрес и повторите попытку.";
        // The same unlisted code twice: the test environment names it to help find the cause,
        // while production gives a general sentence without the code.
        QTest::newRow("unknown, test") << "RATE_LIMITED" << false << "Ошибка тестовой среды: RATE_LIMITED";
        QTest::newRow("unknown, production") << "RATE_LIMITED" << true
                                             << "Не удалось выполнить операцию. Проверьте данные и повторите позже.";
        // Suspension has a page of its own, checked in
        // refusedSignInEmptiesThePasswordAndShowsTheSentence, so as a card error it is treated
        // like any unlisted code.
        QTest::newRow("suspended is not listed") << "ACCOUNT_SUSPENDED" << false << "Ошибка тестовой среды: ACCOUNT_SUSPENDED";
    }
    void failureSentences()
    {
        QFETCH(QString, code);
        QFETCH(bool, production);
        QFETCH(QString, sentence);
        // The function is static, so these rows need neither a scene nor a controller.
        QCOMPARE(AuthFlowState::failureSentence(code, production), sentence);
    }

    void signInTrimsTheEmailAndSendsThePasswordAsTyped()
    {
        // Set before the scene opens, with an expiry of ten minutes, so the session stays fresh
        // for the rest of the test and the only refresh is the one asked for below.
        m_service->setAnswer("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(validTokens()));
        m_service->setAnswer("POST", QStringLiteral("/v1/auth/logout"), FakeResponse::json("{}"));
        QVERIFY(openSignIn());
        QCOMPARE(text("cardTitle"), QStringLiteral("Добро пожаловать"));
        QCOMPARE(text("cardSubtitle"), QStringLiteral("Защищённый вход в Вельмору"));
        QVERIFY(shown("brandMark") && shown("secureLine") && shown("guestButton"));
        QVERIFY(!shown("cardBack") && !shown("cardIcon"));
        QCOMPARE(buttonLabel(), QStringLiteral("Войти"));

        // The blanks around both values tell the two rules apart: the address is sent without
        // them, while in a password they count as characters. Trimming is done for the request
        // only, so the field still shows the blanks after sign-out.
        typeInto("emailField", QStringLiteral("  kid@example.org  "));
        typeInto("passwordField", QStringLiteral(" Secret pw1 "));
        QQuickItem *toggle = item("passwordToggle");
        QCOMPARE(item("passwordField")->property("echoMode").toInt(), 2); // hidden behind "•"
        QCOMPARE(toggle->property("toolTip").toString(), QStringLiteral("Показать пароль"));
        QVERIFY(m_harness->click(toggle));
        QCOMPARE(item("passwordField")->property("echoMode").toInt(), 0);
        QCOMPARE(toggle->property("toolTip").toString(), QStringLiteral("Скрыть пароль"));
        QVERIFY(press());
        QVERIFY(m_service->waitForRequests(1));
        const QJsonObject body = m_service->requestsTo(QStringLiteral("/v1/auth/login")).first().json();
        QCOMPARE(body.value("identifier").toString(), QStringLiteral("kid@example.org"));
        QCOMPARE(body.value("password").toString(), QStringLiteral(" Secret pw1 "));

        QVERIFY(QmlHarness::waitFor([&] { return shown("productShell"); }));
        // A QPointer turns null when its item is destroyed. If the refresh rebuilt the shell, the
        // check below would fail even if the new item happened to get the old address.
        QPointer<QQuickItem> shell = item("productShell");
        // A silent refresh keeps the same shell.
        m_service->setAnswer("POST", QStringLiteral("/v1/auth/refresh"), FakeResponse::json(validTokens("A2")));
        waitTask(m_controller->refresh());
        // Gives the scene time to react to the new tokens; a shell that was about to be replaced
        // would be gone by the next check.
        m_harness->settle(50);
        QVERIFY(shell && shell == item("productShell"));

        // The logout is started without waiting for the task itself; its effect is watched through
        // the return of the sign-in card.
        runDetached(m_controller->logout()); // the product's way out
        QVERIFY(waitForCard(Card::SignIn));
        QCOMPARE(m_service->requestsTo(QStringLiteral("/v1/auth/logout")).size(), 1);
        // Signing out keeps the address for the next sign-in but not the password.
        QCOMPARE(text("emailField"), QStringLiteral("  kid@example.org  "));
        QCOMPARE(text("passwordField"), QString());
    }

    // The blank row expects the same sentence as the empty one, because the address is trimmed
    // before it is checked. The recovery row has blanks around a word without an at-sign, so
    // trimming alone does not make it valid.
    void clientChecksSendNothing_data()
    {
        QTest::addColumn<Card>("card");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("sentence");
        const QString empty = QStringLiteral("Укажите почту, привязанную к аккаунту.");
        const QString noAt = QStringLiteral("Укажите корректный адрес электронной почты.");
        QTest::newRow("sign-in, empty") << Card::SignIn << "" << empty;
        QTest::newRow("sign-in, blank") << Card::SignIn << "   " << empty;
        QTest::newRow("registration, no at-sign") << Card::Registration << "kid.example.org" << noAt;
        QTest::newRow("recovery, no at-sign") << Card::RecoveryRequest << " kid " << noAt;
    }
    void clientChecksSendNothing()
    {
        QFETCH(Card, card);
        QFETCH(QString, email);
        QFETCH(QString, sentence);
        QVERIFY(openSignIn());
        // The sign-in card is already open, so only the other two cards need a link to be
        // followed.
        if (card == Card::Registration)
            QVERIFY(m_harness->click(item("firstLink")));
        else if (card == Card::RecoveryRequest)
            QVERIFY(m_harness->click(item("secondLink")));
        QVERIFY(waitForCard(card));
        // For the empty row the field is left untouched, as it is for someone who presses the
        // button straight away.
        if (!email.isEmpty())
            typeInto("emailField", email);
        // The recovery request has no password box. On the other two cards a password is typed so
        // that the address is the only thing left to complain about.
        if (shown("passwordField"))
            typeInto("passwordField", QStringLiteral("pw"));
        QVERIFY(press());
        // Time for a request to reach the service, so that the count of zero below means none was
        // sent and not that it was still on its way.
        m_harness->settle(50);
        QCOMPARE(text("cardError"), sentence);
        QVERIFY(shown("cardError"));
        QCOMPARE(m_service->requests().size(), 0);
    }

    void refusedSignInEmptiesThePasswordAndShowsTheSentence()
    {
        // A held answer keeps the request open, which makes the loading scene last long enough to
        // be seen. Nothing moves on until release is called.
        m_service->enqueue("POST", QStringLiteral("/v1/auth/login"), FakeResponse::held());
        QVERIFY(openSignIn());
        typeInto("emailField", QStringLiteral("kid@example.org"));
        typeInto("passwordField", QStringLiteral("wrong"));
        QVERIFY(press());
        QVERIFY(QmlHarness::waitFor([&] { return shown("authLoadingScene") && m_service->heldCount() == 1; }));
        QVERIFY(m_service->release(FakeResponse::json(401, R"({"code":"INVALID_CREDENTIALS"})")));
        QVERIFY(waitForCard(Card::SignIn));
        QVERIFY(QmlHarness::waitFor([&] { return shown("cardError"); }));
        QCOMPARE(text("cardError"),
                 QStringLiteral("Не удалось войти. Проверьте почту и пароль или воспользуйтесь восстановлением пароля."));
        // A refused password has to be typed again, while the address stays for correction.
        QCOMPARE(text("passwordField"), QString());
        QCOMPARE(text("emailField"), QStringLiteral("kid@example.org"));
        QCOMPARE(buttonLabel(), QStringLiteral("Войти"));

        // A body that is not JSON is no refusal of the server: the general sentence.
        typeInto("passwordField", QStringLiteral("pw"));
        m_service->enqueue("POST", QStringLiteral("/v1/auth/login"), FakeResponse::text(502, "Bad gateway"));
        QVERIFY(press());
        // The sentence of the first refusal may still be on the card when the button is pressed,
        // so waiting for a visible error alone could end too early. The wait goes by the beginning
        // of the new sentence.
        QVERIFY(QmlHarness::waitFor([&] { return shown("cardError") && text("cardError").startsWith("Не удалось подготовить"); }));
        QCOMPARE(text("cardError"),
                 QStringLiteral("Не удалось подготовить защищённую сессию. Перезапустите приложение и повторите попытку."));

        // A suspended account gets its page instead of the card.
        m_service->enqueue("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(403, R"({"code":"ACCOUNT_SUSPENDED"})"));
        QVERIFY(press());
        QVERIFY(QmlHarness::waitFor([&] { return shown("authStatePage"); }));
        QCOMPARE(text("stateTitle"), QStringLiteral("Аккаунт приостановлен"));
        QCOMPARE(text("stateMessage"), QStringLiteral("Доступ ограничен. Обратитесь в поддержку."));
        QVERIFY(!shown("stateAction"));
    }

    void registrationIsSingleFlightAndLeadsToTheCodeCard()
    {
        // Held, so that the second and third attempts to send below fall into the time when the
        // first request is still open.
        m_service->enqueue("POST", QStringLiteral("/v1/auth/register"), FakeResponse::held());
        QVERIFY(openSignIn());
        QVERIFY(m_harness->click(item("firstLink")));
        QVERIFY(waitForCard(Card::Registration));
        QCOMPARE(text("cardTitle"), QStringLiteral("Создать аккаунт"));
        QCOMPARE(text("cardSubtitle"), QStringLiteral("Ваш профиль, результаты и достижения — в одном месте."));
        QCOMPARE(item("passwordField")->property("label").toString(), QStringLiteral("Новый пароль"));
        QCOMPARE(text("firstLink"), QStringLiteral("У меня уже есть аккаунт"));
        QCOMPARE(buttonLabel(), QStringLiteral("Продолжить"));
        QVERIFY(shown("cardBack") && shown("cardIcon") && !shown("guestButton") && !shown("brandMark"));

        typeInto("emailField", QStringLiteral(" new@example.org"));
        typeInto("passwordField", QStringLiteral("Long password 1"));
        QVERIFY(press());
        // Bypasses the button to reach the state's own guard. A disabled button alone would not
        // stop a submit that comes from the keyboard.
        state()->submit(); // the keyboard's submit while the first request runs
        QVERIFY(m_service->waitForRequests(1));
        QCOMPARE(buttonLabel(), QStringLiteral("Проверяем данные…"));
        QVERIFY(!buttonEnabled());
        press(); // disabled: nothing more is sent
        // An extra request would arrive within this time and raise the count from 1 to 2 or 3.
        m_harness->settle(100);
        QCOMPARE(m_service->requests().size(), 1);
        const QJsonObject body = m_service->requests().first().json();
        QCOMPARE(body.value("identifier").toString(), QStringLiteral("new@example.org"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("Long password 1"));

        // The challenge id in the answer is what leads to the code card, and it is sent back with
        // the code in the verify request checked at the end.
        QVERIFY(m_service->release(FakeResponse::json(R"({"status":"accepted","challengeId":"ch-1"})")));
        QVERIFY(waitForCard(Card::Verification));
        QCOMPARE(text("cardTitle"), QStringLiteral("Подтвердите почту"));
        QCOMPARE(text("cardSubtitle"), QStringLiteral("Мы отправили шестизначный код на указанную почту"));
        QCOMPARE(item("codeField")->property("label").toString(), QStringLiteral("Код из письма"));
        QVERIFY(!shown("passwordField") && !shown("emailField"));
        QCOMPARE(buttonLabel(), QStringLiteral("Подтвердить"));

        m_service->enqueue("POST", QStringLiteral("/v1/auth/verify"), FakeResponse::json(400, R"({"code":"INVALID_CODE"})"));
        // Seven digits are typed and the field keeps the first six.
        typeInto("codeField", QStringLiteral("1234567"));
        QCOMPARE(text("codeField"), QStringLiteral("123456"));
        QVERIFY(press());
        QVERIFY(QmlHarness::waitFor([&] { return shown("cardError"); }));
        QCOMPARE(text("cardError"), QStringLiteral("Код неверен или истёк."));

        m_service->enqueue("POST", QStringLiteral("/v1/auth/verify"), FakeResponse::json(validTokens()));
        // Nothing is typed in between: the refused code stays in the field, so both verify
        // requests are sent from one entry, and the last one still carries 123456 and the
        // challenge ch-1.
        QVERIFY(press());
        QVERIFY(QmlHarness::waitFor([&] { return shown("productShell"); }));
        const QList<RecordedRequest> verifies = m_service->requestsTo(QStringLiteral("/v1/auth/verify"));
        QCOMPARE(verifies.size(), 2);
        QCOMPARE(verifies.last().json().value("challengeId").toString(), QStringLiteral("ch-1"));
        QCOMPARE(verifies.last().json().value("code").toString(), QStringLiteral("123456"));
    }

    void registrationRefusalsAndTheWayBack()
    {
        // An accepted answer without a challenge id is how this test stands for an address that is
        // already registered: the flow shows that sentence and stays on the card. The second
        // answer has an id, so the later attempt moves on to the code card.
        m_service->enqueue("POST", QStringLiteral("/v1/auth/register"), FakeResponse::json(R"({"status":"accepted"})"));
        m_service->enqueue("POST", QStringLiteral("/v1/auth/register"), FakeResponse::json(R"({"status":"accepted","challengeId":"ch-2"})"));
        QVERIFY(openSignIn());
        QVERIFY(m_harness->click(item("firstLink")));
        QVERIFY(waitForCard(Card::Registration));
        typeInto("emailField", QStringLiteral("old@example.org"));
        typeInto("passwordField", QStringLiteral("pw"));
        QVERIFY(press());
        QVERIFY(QmlHarness::waitFor([&] { return shown("cardError"); }));
        const QString taken = QStringLiteral("Эта почта уже зарегистрирована. Войдите или восстановите пароль.");
        QCOMPARE(text("cardError"), taken);

        // Switching to sign-in keeps the inputs and the error; the back arrow clears the error.
        QVERIFY(m_harness->click(item("firstLink")));
        QVERIFY(waitForCard(Card::SignIn));
        // Following a link only changes the card. The error and both inputs belong to the state
        // and survive the switch, which lets the user sign in with what was just typed.
        QCOMPARE(text("cardError"), taken);
        QCOMPARE(text("emailField"), QStringLiteral("old@example.org"));
        QCOMPARE(text("passwordField"), QStringLiteral("pw"));
        QVERIFY(m_harness->click(item("firstLink")));
        QVERIFY(waitForCard(Card::Registration));
        QVERIFY(m_harness->click(item("cardBack")));
        QVERIFY(waitForCard(Card::SignIn));
        QVERIFY(!shown("cardError"));

        // The code card's back arrow ends the pending registration.
        QVERIFY(m_harness->click(item("firstLink")));
        // Sends the address and password typed at the start. They have come through two visits to
        // the sign-in card, and the second queued answer is now used.
        QVERIFY(press());
        QVERIFY(waitForCard(Card::Verification));
        QVERIFY(m_harness->click(item("cardBack")));
        QVERIFY(waitForCard(Card::SignIn));
        // The controller forgets the challenge, so a code from the abandoned registration has
        // nothing left to confirm. The password is cleared together with it.
        QVERIFY(!m_controller->challengeId());
        QCOMPARE(text("passwordField"), QString());
    }

    void recoveryThroughCodeWrongCodeAndSuccess()
    {
        // Held so that the busy wording and the disabled button can be read before the answer
        // arrives.
        m_service->enqueue("POST", QStringLiteral("/v1/auth/recovery"), FakeResponse::held());
        QVERIFY(openSignIn());
        QVERIFY(m_harness->click(item("secondLink")));
        QVERIFY(waitForCard(Card::RecoveryRequest));
        QCOMPARE(text("cardTitle"), QStringLiteral("Восстановление доступа"));
        QCOMPARE(text("firstLink"), QStringLiteral("Регистрация"));
        QCOMPARE(text("secondLink"), QStringLiteral("Вернуться ко входу"));
        QVERIFY(!shown("passwordField") && !shown("guestButton"));
        QCOMPARE(buttonLabel(), QStringLiteral("Отправить инструкцию"));

        typeInto("emailField", QStringLiteral(" kid@example.org "));
        m_harness->pressKey(Qt::Key_Return); // "done" sends from the e-mail field
        QVERIFY(m_service->waitForRequests(1));
        QCOMPARE(buttonLabel(), QStringLiteral("Отправляем письмо…"));
        QVERIFY(!buttonEnabled());
        QCOMPARE(m_service->requests().first().json().value("identifier").toString(), QStringLiteral("kid@example.org"));
        QVERIFY(m_service->release(FakeResponse::json(R"({"challengeId":"rc-1"})")));
        QVERIFY(waitForCard(Card::RecoveryCode));
        QCOMPARE(text("cardTitle"), QStringLiteral("Новый пароль"));
        QCOMPARE(text("cardSubtitle"), QStringLiteral("Если аккаунт существует, письмо с шестизначным кодом уже отправлено. "
                                                      "Проверьте также папку «Спам»."));
        QCOMPARE(item("codeField")->property("label").toString(), QStringLiteral("Код восстановления"));
        QCOMPARE(text("firstLink"), QStringLiteral("Запросить новый код"));
        QCOMPARE(buttonLabel(), QStringLiteral("Сохранить пароль"));

        // A five-digit code, or no new password: the client check, no request.
        const QString check = QStringLiteral("Введите шестизначный код и новый пароль.");
        // Two entries, each with one part missing: five digits with a password, then six digits
        // without one. Both are stopped before anything is sent, so the text can be compared right
        // after the press without waiting.
        typeInto("codeField", QStringLiteral("12345"));
        typeInto("newPasswordField", QStringLiteral("New password 1"));
        QVERIFY(press());
        QCOMPARE(text("cardError"), check);
        typeInto("codeField", QStringLiteral("123456"));
        typeInto("newPasswordField", QString());
        QVERIFY(press());
        QCOMPARE(text("cardError"), check);
        // The one request is the recovery request from before; neither of the two presses reached
        // the service.
        QCOMPARE(m_service->requests().size(), 1);

        m_service->enqueue("POST", QStringLiteral("/v1/auth/reset-password"),
                           FakeResponse::json(400, R"({"code":"INVALID_OR_EXPIRED_CHALLENGE"})"));
        // Only the password is typed again, since the code field still holds 123456. The leading
        // blank must arrive unchanged in the request, as the check of newPassword further down
        // shows.
        typeInto("newPasswordField", QStringLiteral(" New password 1"));
        QVERIFY(press());
        // A refused code changes the card's title as well as its error line. The card itself stays
        // the same, so the title is the thing to wait for; the variant and the icon colour follow
        // from the same failure.
        QVERIFY(QmlHarness::waitFor([&] { return text("cardTitle") == QStringLiteral("Код не принят"); }));
        QCOMPARE(text("cardError"), QStringLiteral("Код неверен или истёк."));
        QCOMPARE(state()->variant(), ApprovedAuthVariant::RecoveryError);
        QCOMPARE(item("cardIcon")->property("color").value<QColor>(), QColor(0xFFE8B873));

        m_service->enqueue("POST", QStringLiteral("/v1/auth/reset-password"), FakeResponse::held());
        QVERIFY(press());
        // The total is the recovery request, the refused reset and this one, which is still held.
        QVERIFY(m_service->waitForRequests(3));
        QCOMPARE(buttonLabel(), QStringLiteral("Сохраняем…"));
        QVERIFY(!buttonEnabled());
        // The second submit falls into the open request and is dropped, so the count stays at 3.
        state()->submit();
        m_harness->settle(50);
        QCOMPARE(m_service->requests().size(), 3);
        QVERIFY(m_service->release(FakeResponse::json("{}")));
        QVERIFY(waitForCard(Card::RecoverySuccess));
        QCOMPARE(text("cardTitle"), QStringLiteral("Пароль изменён"));
        QCOMPARE(text("cardSubtitle"), QStringLiteral("Все прежние сессии завершены. Войдите с новым паролем."));
        const QJsonObject body = m_service->requests().last().json();
        QCOMPARE(body.value("challengeId").toString(), QStringLiteral("rc-1"));
        QCOMPARE(body.value("code").toString(), QStringLiteral("123456"));
        QCOMPARE(body.value("newPassword").toString(), QStringLiteral(" New password 1"));
        // Changing the password does not sign anyone in; the success card leads back to the
        // sign-in card instead.
        QCOMPARE(m_controller->status(), AuthStatus::SignedOut);

        QCOMPARE(buttonLabel(), QStringLiteral("Перейти ко входу"));
        QVERIFY(press());
        QVERIFY(waitForCard(Card::SignIn));
        // The code and the new password are cleared on leaving recovery, while the address is
        // carried over exactly as typed, blanks included.
        QCOMPARE(state()->code(), QString());
        QCOMPARE(state()->newPassword(), QString());
        QCOMPARE(text("emailField"), QStringLiteral(" kid@example.org "));
    }

    void recoveryFailures_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sentence");
        // A successful status without a challenge id leaves nothing to continue with, so the flow
        // treats it as a failure with a code of its own. That code has no sentence, so the test
        // environment shows it by name.
        QTest::newRow("answer without challenge") << QByteArray("/v1/auth/recovery") << 200 << QByteArray("{}")
                                                  << "Ошибка тестовой среды: RECOVERY_RESPONSE_INVALID";
        QTest::newRow("refused request") << QByteArray("/v1/auth/recovery") << 400 << QByteArray(R"({"code":"INVALID_IDENTIFIER"})")
                                         << "Проверьте формат электронной почты.";
        // The reset step words a weak password differently from the PASSWORD_POLICY sentence in
        // failureSentences_data, so the two texts are not interchangeable.
        QTest::newRow("weak password") << QByteArray("/v1/auth/reset-password") << 400 << QByteArray(R"({"code":"PASSWORD_POLICY"})")
                                       << "Пароль не соответствует требованиям безопасности.";
        // An answer that is not JSON reads as a lost connection here, whereas on the sign-in card
        // the same kind of answer is reported as a session that could not be prepared.
        QTest::newRow("no refusal of the server") << QByteArray("/v1/auth/reset-password") << 502 << QByteArray("Bad gateway")
                                                  << "Нет связи с сервером. Проверьте интернет и повторите попытку.";
    }
    void recoveryFailures()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, sentence);
        // Rows give only bytes, so the first character decides the kind of answer: a brace makes
        // it JSON, and anything else goes out as plain text.
        const FakeResponse answer = body.startsWith('{') ? FakeResponse::json(status, body) : FakeResponse::text(status, body);
        const bool atRequest = path == "/v1/auth/recovery";
        // A row about the reset needs a working first step, so the recovery request then gets a
        // valid challenge and the row's answer is used only on the second card.
        m_service->enqueue("POST", QStringLiteral("/v1/auth/recovery"),
                           atRequest ? answer : FakeResponse::json(R"({"challengeId":"rc-2"})"));
        m_service->enqueue("POST", QStringLiteral("/v1/auth/reset-password"), answer);
        QVERIFY(openSignIn());
        QVERIFY(m_harness->click(item("secondLink")));
        typeInto("emailField", QStringLiteral("kid@example.org"));
        QVERIFY(press());
        if (!atRequest) {
            QVERIFY(waitForCard(Card::RecoveryCode));
            typeInto("codeField", QStringLiteral("654321"));
            typeInto("newPasswordField", QStringLiteral("short"));
            QVERIFY(press());
        }
        // The button is disabled while a request runs. Waiting for it to be enabled as well makes
        // sure the request has ended before the card is examined.
        QVERIFY(QmlHarness::waitFor([&] { return shown("cardError") && buttonEnabled(); }));
        QCOMPARE(text("cardError"), sentence);
        // A failure keeps the user on the card where it happened, so the entry can be corrected
        // and sent again.
        QCOMPARE(state()->card(), atRequest ? Card::RecoveryRequest : Card::RecoveryCode);

        // "Запросить новый код" (or the back arrow) returns to the request with the e-mail kept.
        if (!atRequest) {
            QVERIFY(m_harness->click(item("firstLink")));
            QVERIFY(waitForCard(Card::RecoveryRequest));
            QVERIFY(!shown("cardError"));
            QCOMPARE(text("emailField"), QStringLiteral("kid@example.org"));
            // The old challenge is dropped with the card, so a new code always belongs to a new
            // request.
            QVERIFY(!state()->recoveryChallengeId());
        }
    }

    void answersAfterTheFlowIsGoneAreDropped()
    {
        m_service->enqueue("POST", QStringLiteral("/v1/auth/recovery"), FakeResponse::held());
        QVERIFY(openSignIn());
        QVERIFY(m_harness->click(item("secondLink")));
        typeInto("emailField", QStringLiteral("kid@example.org"));
        QVERIFY(press());
        // The request must have reached the service before the scene is destroyed; otherwise there
        // would be no answer left to arrive late.
        QVERIFY(QmlHarness::waitFor([&] { return m_service->heldCount() == 1; }));
        // Destroys the flow state that is waiting for the answer. The controller and its API stay,
        // so the answer still travels through them and finds nobody to tell. The test has no check
        // after this point: it passes by not crashing.
        m_harness.reset();
        QVERIFY(m_service->release(FakeResponse::json(R"({"challengeId":"rc-9"})")));
        // Plain event loop time, as the harness with its own settle is gone. The answer has to be
        // handled here, before the controller is removed.
        QTest::qWait(100);
        m_controller.reset(); // its API too, while nothing waits on it any more
        QTest::qWait(50);
    }

    void statusPages()
    {
        // Offline: the keychain cannot be read at start.
        m_platform->keychain.failNext(KeychainChannel::methodRead, QStringLiteral("OtherError"));
        // Uses load and not openSignIn, because with an unreadable keychain the first thing shown
        // is the offline page and the sign-in card would never come.
        setReducedMotion(true);
        QVERIFY(load());
        QVERIFY(QmlHarness::waitFor([&] { return shown("authStatePage"); }));
        QCOMPARE(text("stateTitle"), QStringLiteral("Нет подключения"));
        QCOMPARE(text("stateMessage"), QStringLiteral("Сессия будет проверена после восстановления сети."));
        // The restore at start is the only read so far; the counts below build on it.
        QCOMPARE(sessionReads(), 1);

        // Each return to the foreground while offline restores once.
        m_platform->keychain.failNext(KeychainChannel::methodRead, QStringLiteral("OtherError"));
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(QmlHarness::waitFor([&] { return sessionReads() == 2; }));
        // Leaves time for a second restore, so the repeated count shows that one return to the
        // foreground causes one read and no more.
        m_harness->settle(50);
        QCOMPARE(sessionReads(), 2);
        QVERIFY(shown("authStatePage"));

        // "Повторить" restores again; with a readable, empty keychain the sign-in card follows.
        QVERIFY(m_harness->click(item("stateAction")->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(waitForCard(Card::SignIn));
        // The third read comes from the button. No failure is waiting this time, and an empty
        // keychain means signed out and not offline.
        QCOMPARE(sessionReads(), 3);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        m_harness->settle(50);
        QCOMPARE(sessionReads(), 3); // signed out: nothing is asked

        // Expired: a stored session whose refresh is refused.
        m_platform->keychain.setValue(KeychainChannel::setSession, SecureSessionStore::keySession, storedSession(10'000));
        m_service->setAnswer("POST", QStringLiteral("/v1/auth/refresh"), FakeResponse::json(401, R"({"code":"SESSION_EXPIRED"})"));
        // Called directly, because a signed-out flow does not restore when it returns to the
        // foreground, as was just shown.
        waitTask(m_controller->restore());
        QVERIFY(QmlHarness::waitFor([&] { return shown("authStatePage"); }));
        QCOMPARE(text("stateTitle"), QStringLiteral("Сессия завершена"));
        QCOMPARE(text("stateMessage"), QStringLiteral("Войдите снова, чтобы продолжить."));
        // Counted before the click, since the refused refresh is already in the list. Leaving the
        // expired page is a local step and must add nothing.
        const int requests = m_service->requests().size();
        QVERIFY(m_harness->click(item("stateAction")->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(waitForCard(Card::SignIn));
        QCOMPARE(m_service->requests().size(), requests);
    }

    void introOncePerRunUnlessAnimationsAreOff()
    {
        m_service->setAnswer("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(validTokens()));
        m_service->setAnswer("POST", QStringLiteral("/v1/auth/logout"), FakeResponse::json("{}"));
        // Loaded without touching the preferences: in a fresh set the animations are on, so the
        // intro appears before the card.
        QVERIFY(load());
        QVERIFY(QmlHarness::waitFor([&] { return shown("authIntro"); }));
        QVERIFY(!shown("authCard"));
        auto *timeline = m_harness->findInScene(QStringLiteral("authIntro"))->findChild<QObject *>(QStringLiteral("introTimeline"));
        // The timeline has to be running before the clock moves. Time advanced earlier would pass
        // before its start and leave the intro on screen.
        QVERIFY(QmlHarness::waitFor([&] { return timeline->property("running").toBool(); }, 3000));
        // Carries the intro past its end in one step; screenshots covers the same 3700 ms as 1400
        // + 2300.
        m_clock->advance(3700);
        QVERIFY(waitForCard(Card::SignIn));

        // Signing in and out again does not bring it back.
        typeInto("emailField", QStringLiteral("kid@example.org"));
        typeInto("passwordField", QStringLiteral("pw"));
        QVERIFY(press());
        QVERIFY(QmlHarness::waitFor([&] { return shown("productShell"); }));
        runDetached(m_controller->logout()); // the product's way out
        QVERIFY(waitForCard(Card::SignIn));
        // The session has changed twice by now, yet the same flow is still loaded and remembers
        // that its intro was shown.
        QVERIFY(!shown("authIntro"));
    }

    void aCardShownUnderReducedMotionSkipsTheIntroForGood()
    {
        QVERIFY(openSignIn());
        QVERIFY(!shown("authIntro"));
        // Turning animations on again must not bring the intro up over a card that is already in
        // use, so the skipped intro counts as shown.
        setReducedMotion(false);
        m_harness->settle(50);
        QVERIFY(shown("authCard"));
        QVERIFY(!shown("authIntro"));
    }

    // The card rules the view binds to: which inputs show, where the password box writes, what
    // Return in a field and the first link do.
    void cardRules()
    {
        QVERIFY(openSignIn());
        AuthFlowState *flow = state();
        using F = AuthFlowState::Field;
        // Sums up the inputs of the current card in one list: e-mail, code and the label of the
        // password box. An empty string stands for an input that is not there.
        const auto fields = [&] {
            return QStringList{flow->showsEmail() ? "email" : "", flow->showsCode() ? "code" : "",
                               flow->passwordLabel()};
        };
        QCOMPARE(fields(), (QStringList{"email", "", "Пароль"}));
        // A true result tells the view to move the focus to the next field; false means there is
        // none to move to, as on the recovery request, where Return submits.
        QVERIFY(flow->accept(F::Email)); // moves on to the password
        flow->setPasswordText(QStringLiteral("pw"));
        QCOMPARE(flow->password(), QStringLiteral("pw"));

        flow->followFirstLink();
        QCOMPARE(flow->card(), Card::Registration);
        QCOMPARE(fields(), (QStringList{"email", "", "Новый пароль"}));
        QCOMPARE(flow->passwordText(), QStringLiteral("pw")); // the same password as on sign-in
        flow->followFirstLink();
        QCOMPARE(flow->card(), Card::SignIn);

        flow->toggleRecovery();
        QCOMPARE(fields(), (QStringList{"email", "", ""}));
        flow->setEmail(QStringLiteral("kid@example.org"));
        // This card has no password box, so the write has no target and is dropped. The sign-in
        // password set earlier stays as it was.
        flow->setPasswordText(QStringLiteral("ignored"));
        QCOMPARE(flow->password(), QStringLiteral("pw"));
        m_service->enqueue("POST", QStringLiteral("/v1/auth/recovery"), FakeResponse::json(R"({"challengeId":"rc-1"})"));
        QVERIFY(!flow->accept(F::Email)); // Return sends the request here
        QVERIFY(waitForCard(Card::RecoveryCode));
        QCOMPARE(fields(), (QStringList{"", "code", "Новый пароль"}));
        QVERIFY(flow->accept(F::Code));
        // One box serves two values, and the card decides which. From here on it reads and writes
        // newPassword, so it starts empty although the sign-in password is still pw.
        QCOMPARE(flow->passwordText(), QString()); // the new password, not the sign-in one
        flow->setPasswordText(QStringLiteral("New password 12"));
        QCOMPARE(flow->newPassword(), QStringLiteral("New password 12"));
        QCOMPARE(flow->password(), QStringLiteral("pw"));
        flow->followFirstLink(); // "Запросить новый код"
        QCOMPARE(flow->card(), Card::RecoveryRequest);
        // Asking for a new code goes back one card and forgets the challenge at once, before any
        // new request is made.
        QVERIFY(!flow->recoveryChallengeId());
    }

    // The keyboard alone, at the smallest window: Tab walks the card in reading order with a
    // visible ring, a control below the fold is scrolled into view, Space and Return press, and
    // each card opens with its password hidden. Signs in through recovery, then registers.
    void keyboardAloneRecoversSignsInAndRegisters()
    {
        QVERIFY(openSignIn(QSize(960, 640)));
        const auto tab = [&](int times = 1) {
            for (int i = 0; i < times; ++i)
                m_harness->pressKey(Qt::Key_Tab);
        };
        const auto focusOn = [&](const char *name) { return m_harness->hasFocusWithin(item(name)); };
        QQuickItem *scroller = item("cardScroller");
        // A precondition for the scrolling check below: if the card fitted into the window, the
        // guest button would be in view without any scrolling.
        QVERIFY(scroller->property("contentHeight").toReal() > scroller->height());
        // A page that scrolls shows it: the indicator stands at the right edge.
        QQuickItem *indicator = scroller->findChild<QQuickItem *>(QStringLiteral("scrollIndicator"));
        QQuickItem *thumb = indicator->property("contentItem").value<QQuickItem *>();
        QVERIFY(indicator->isVisible() && thumb->isVisible() && thumb->width() > 0 && thumb->height() > 0);
        QCOMPARE(indicator->x() + indicator->width(), scroller->width());

        // Sign-in has seven stops: e-mail, password, its toggle, the action, the first link, the
        // second link and the guest button. Adding or moving a control changes the tab counts in
        // this test and in keyboardAloneRegisters.
        tab();
        QVERIFY(focusOn("emailField"));
        m_harness->typeKeys(QStringLiteral("kid@example.org"));
        tab();
        QVERIFY(focusOn("passwordField"));
        m_harness->typeKeys(QStringLiteral("old"));
        tab();
        QVERIFY(focusOn("passwordToggle"));
        QVERIFY(item("passwordToggle")->findChild<QQuickItem *>(QStringLiteral("focusRing"))->isVisible());
        m_harness->pressKey(Qt::Key_Space); // shows the password on this card
        QCOMPARE(item("passwordField")->property("echoMode").toInt(), int(QQuickTextInputEchoNormal));
        tab();
        QVERIFY(focusOn("cardAction"));
        // Two steps, passing over the first link, which keyboardAloneRegisters uses.
        tab(2);
        QVERIFY(focusOn("secondLink"));
        tab();
        QVERIFY(focusOn("guestButton"));
        // Mapped to the scroller itself and not to its content, so the scroll offset is included.
        // Both edges of the button must lie between 0 and the scroller's height.
        const QPointF guest = item("guestButton")->mapToItem(scroller, QPointF(0, 0));
        QVERIFY2(guest.y() >= 0 && guest.y() + item("guestButton")->height() <= scroller->height(),
                 "the focused guest button is not scrolled into view");
        m_harness->screenshot(QStringLiteral("auth_flow_keyboard_960x640"));
        m_harness->pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(focusOn("secondLink"));
        m_harness->pressKey(Qt::Key_Return); // "Забыли пароль?"
        QVERIFY(waitForCard(Card::RecoveryRequest));

        // The back arrow stands first; the e-mail stays filled in; Return in it sends.
        m_service->enqueue("POST", QStringLiteral("/v1/auth/recovery"), FakeResponse::json(R"({"challengeId":"rc-1"})"));
        tab();
        QVERIFY(focusOn("cardBack"));
        tab();
        QVERIFY(focusOn("emailField"));
        m_harness->pressKey(Qt::Key_Return);
        QVERIFY(waitForCard(Card::RecoveryCode));
        // The password was made visible on the sign-in card, but that choice does not carry over
        // to another card.
        QCOMPARE(item("newPasswordField")->property("echoMode").toInt(), int(QQuickTextInputEchoPassword));
        // The first stop is the back arrow, the second the code field. A new card starts its tab
        // order from the beginning.
        tab(2);
        QVERIFY(focusOn("codeField"));
        m_harness->typeKeys(QStringLiteral("123456"));
        m_harness->pressKey(Qt::Key_Return); // on to the new password
        QVERIFY(focusOn("newPasswordField"));
        m_harness->typeKeys(QStringLiteral("New password 12"));
        m_service->enqueue("POST", QStringLiteral("/v1/auth/reset-password"), FakeResponse::json(R"({"status":"ok"})"));
        m_harness->pressKey(Qt::Key_Return);
        QVERIFY(waitForCard(Card::RecoverySuccess));
        QCOMPARE(m_service->requestsTo(QStringLiteral("/v1/auth/reset-password")).first().json().value("newPassword").toString(),
                 QStringLiteral("New password 12"));

        // "Перейти ко входу", then sign in with Return in the password field.
        tab(2);
        QVERIFY(focusOn("cardAction"));
        // The keypad's Enter is a different key code from Return, and the button has to take both.
        m_harness->pressKey(Qt::Key_Enter);
        QVERIFY(waitForCard(Card::SignIn));
        // Back on the card where the password had been made visible, it is hidden again, so the
        // choice is not remembered across cards.
        QCOMPARE(item("passwordField")->property("echoMode").toInt(), int(QQuickTextInputEchoPassword));
        tab(2);
        QVERIFY(focusOn("passwordField"));
        m_harness->typeKeys(QStringLiteral("New password 12"));
        m_service->enqueue("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(validTokens()));
        m_harness->pressKey(Qt::Key_Return);
        QVERIFY(QmlHarness::waitFor([&] { return shown("productShell"); }));
        // The address was typed once, on the first card, and has come through all the recovery
        // cards unchanged.
        QCOMPARE(m_service->requestsTo(QStringLiteral("/v1/auth/login")).first().json().value("identifier").toString(),
                 QStringLiteral("kid@example.org"));
    }

    void keyboardAloneRegisters()
    {
        QVERIFY(openSignIn(QSize(960, 640)));
        const auto focusOn = [&](const char *name) { return m_harness->hasFocusWithin(item(name)); };
        // Five steps from the start: e-mail, password, toggle, action and then the first link.
        for (int i = 0; i < 5; ++i)
            m_harness->pressKey(Qt::Key_Tab);
        QVERIFY(focusOn("firstLink"));
        m_harness->pressKey(Qt::Key_Space); // "Регистрация"
        QVERIFY(waitForCard(Card::Registration));
        m_harness->pressKey(Qt::Key_Tab);
        QVERIFY(focusOn("cardBack"));
        m_harness->pressKey(Qt::Key_Tab);
        m_harness->typeKeys(QStringLiteral("new@example.org"));
        m_harness->pressKey(Qt::Key_Return); // moves on to the password
        QVERIFY(focusOn("passwordField"));
        m_harness->typeKeys(QStringLiteral("Long password 1"));
        // The first Tab goes to the toggle and the second to the action, so this card is sent with
        // the button and not from the password field.
        m_harness->pressKey(Qt::Key_Tab);
        m_harness->pressKey(Qt::Key_Tab);
        QVERIFY(focusOn("cardAction"));
        m_service->enqueue("POST", QStringLiteral("/v1/auth/register"),
                           FakeResponse::json(R"({"status":"accepted","challengeId":"ch-1"})"));
        m_harness->pressKey(Qt::Key_Return);
        QVERIFY(waitForCard(Card::Verification));
        m_harness->pressKey(Qt::Key_Tab);
        m_harness->pressKey(Qt::Key_Tab);
        QVERIFY(focusOn("codeField"));
        m_harness->typeKeys(QStringLiteral("654321"));
        // Queued before Return is pressed, because the verify request leaves at once and needs its
        // answer waiting.
        m_service->enqueue("POST", QStringLiteral("/v1/auth/verify"), FakeResponse::json(validTokens()));
        m_harness->pressKey(Qt::Key_Return);
        QVERIFY(QmlHarness::waitFor([&] { return shown("productShell"); }));
        QCOMPARE(m_service->requestsTo(QStringLiteral("/v1/auth/verify")).first().json().value("code").toString(),
                 QStringLiteral("654321"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x820") << QSize(1280, 820);
        QTest::newRow("960x640") << QSize(960, 640);
    }
    void screenshots()
    {
        // Each row takes one scene through the intro, sign-in, registration, code and offline
        // pages. Animations stay on, so the clock has to be moved past each of them before a
        // picture is taken.
        QFETCH(QSize, size);
        const QString tag = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        QVERIFY(load(size));
        QVERIFY(QmlHarness::waitFor([&] { return shown("authIntro"); }));
        auto *timeline = m_harness->findInScene(QStringLiteral("authIntro"))->findChild<QObject *>(QStringLiteral("introTimeline"));
        QVERIFY(QmlHarness::waitFor([&] { return timeline->property("running").toBool(); }, 3000));
        // A point inside the intro; the remaining 2300 ms below complete it.
        m_clock->advance(1400);
        m_harness->settle(30);
        m_harness->screenshot(QStringLiteral("auth_flow_intro") + tag);
        m_clock->advance(2300);
        QVERIFY(waitForCard(Card::SignIn));
        QObject *landing = item("authBrandLanding")->findChild<QObject *>(QStringLiteral("landingTimeline"));
        // The landing begins only when the card appears. Waiting for its start makes sure the 1200
        // ms that follow count towards it.
        QVERIFY(QmlHarness::waitFor([&] { return landing->property("started").toBool(); }, 3000));
        m_clock->advance(1200); // the landing and the fields' entrance
        m_harness->settle(30);
        typeInto("emailField", QStringLiteral("kid@example.org"));
        m_harness->screenshot(QStringLiteral("auth_flow_sign_in") + tag);

        QVERIFY(m_harness->click(item("firstLink")));
        QVERIFY(waitForCard(Card::Registration));
        m_service->setAnswer("POST", QStringLiteral("/v1/auth/register"),
                             FakeResponse::json(400, R"({"code":"PASSWORD_POLICY"})"));
        QVERIFY(press()); // no password typed: the server's refusal shows as the card's error
        // The enabled button shows that the request is over, so the picture does not catch the
        // busy wording.
        QVERIFY(QmlHarness::waitFor([&] { return shown("cardError") && buttonEnabled(); }));
        m_harness->settle(30);
        m_harness->screenshot(QStringLiteral("auth_flow_registration") + tag);

        // Replaces the refusal set above for the same path, so pressing again with the same inputs
        // now leads on to the code card.
        m_service->setAnswer("POST", QStringLiteral("/v1/auth/register"),
                             FakeResponse::json(R"({"status":"accepted","challengeId":"ch-3"})"));
        QVERIFY(press());
        QVERIFY(waitForCard(Card::Verification));
        m_clock->advance(1200);
        // Four of the six digits, so that the picture shows a code field that is partly filled.
        typeInto("codeField", QStringLiteral("4821"));
        m_harness->settle(30);
        m_harness->screenshot(QStringLiteral("auth_flow_code") + tag);

        // A keychain failure during restore gives the offline page from any card, so no network
        // fault has to be staged.
        m_platform->keychain.failNext(KeychainChannel::methodRead, QStringLiteral("OtherError"));
        waitTask(m_controller->restore());
        QVERIFY(QmlHarness::waitFor([&] { return shown("authStatePage"); }));
        m_harness->settle(30);
        m_harness->screenshot(QStringLiteral("auth_flow_offline") + tag);
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included
// below; without it the slots could not be found and run as tests.
QTEST_MAIN(TestAuthFlow)
#include "tst_auth_flow.moc"

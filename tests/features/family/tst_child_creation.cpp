// The family area's sentences and the child-creation form: its rules in order and its kept
// request id, against the fake service.
#include "../../presentation_v4/product_fixture.h"

#include "features/family/presentation/create_child_dialog_state.h"
#include "features/family/presentation/family_status_copy.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString childrenPath = QStringLiteral("/v1/family/v2/children");
const QString fallback = QStringLiteral("Не удалось выполнить действие. Проверьте данные и соединение, затем повторите.");

// The code is pasted in without escaping, so it must be free of quotes and backslashes.
// RATE_LIMITED gives {"code":"RATE_LIMITED"}.
QByteArray failure(const char *code)
{
    return QByteArray(R"({"code":")") + code + R"("})";
}

} // namespace

class TestChildCreation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCodeHasItsSentence_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sentence");
        // Two codes share this sentence, since a missing birth date is one case of an unfinished
        // profile.
        const QString profile = QStringLiteral("Сначала заполните имя, город и дату рождения в своём профиле.");
        QTest::newRow("PARENT_ACCOUNT_REQUIRED") << "PARENT_ACCOUNT_REQUIRED" << "Войдите в свой постоянный взрослый аккаунт.";
        QTest::newRow("PARENT_BIRTH_DATE_REQUIRED") << "PARENT_BIRTH_DATE_REQUIRED" << profile;
        QTest::newRow("PARENT_PROFILE_INCOMPLETE") << "PARENT_PROFILE_INCOMPLETE" << profile;
        QTest::newRow("PARENT_MUST_BE_ADULT") << "PARENT_MUST_BE_ADULT" << "Семейным кабинетом может управлять родитель от 18 лет.";
        QTest::newRow("PARENT_VERIFICATION_REQUIRED") << "PARENT_VERIFICATION_REQUIRED"
            << "Нужен действующий взрослый аккаунт с подтверждённой почтой. Проверьте свой профиль и вход.";
        QTest::newRow("CHILD_ALREADY_ADULT") << "CHILD_ALREADY_ADULT"
            << "Родительский доступ завершён: игрок совершеннолетний или требуется проверка даты рождения.";
        QTest::newRow("PARENT_SCOPE_DENIED") << "PARENT_SCOPE_DENIED" << "Нет разрешения на управление этим профилем. Обратитесь в поддержку.";
        QTest::newRow("CHILD_PROFILE_CHANGED") << "CHILD_PROFILE_CHANGED" << "Анкета уже изменилась. Обновите экран перед сохранением.";
        QTest::newRow("IDENTIFIER_ALREADY_REGISTERED") << "IDENTIFIER_ALREADY_REGISTERED"
            << "Эта почта уже используется. Не создавайте дубликат; обратитесь в поддержку для привязки.";
        // The code counts full years, 6 to 13 inclusive, and the sentence says the same as "before
        // the 14th birthday".
        QTest::newRow("CHILD_AGE_6_TO_13_REQUIRED") << "CHILD_AGE_6_TO_13_REQUIRED"
            << "Для детского аккаунта нужен возраст от 6 до 14 лет (до 14-летия).";
        QTest::newRow("INVALID_VERIFICATION_CODE") << "INVALID_VERIFICATION_CODE"
            << "Код неверный, истёк или уже использован. Проверьте код либо запросите новый.";
        QTest::newRow("RATE_LIMITED") << "RATE_LIMITED" << "Слишком много попыток. Попробуйте позже.";
        QTest::newRow("PASSWORD_POLICY") << "PASSWORD_POLICY" << "Пароль: от 12 символов, строчные и заглавные буквы, цифра.";
        QTest::newRow("VERIFICATION_DELIVERY_UNAVAILABLE") << "VERIFICATION_DELIVERY_UNAVAILABLE"
            << "Письмо пока не удалось отправить. Анкета сохранена; повторите отправку позже.";
        QTest::newRow("FAMILY_APP_UPDATE_REQUIRED") << "FAMILY_APP_UPDATE_REQUIRED" << "Обновите приложение для нового семейного кабинета.";
        // This is the code FamilyApi reports when an answer holds no usable one.
        QTest::newRow("FAMILY_ERROR") << "FAMILY_ERROR" << fallback;
        QTest::newRow("null") << "null" << fallback;
        // Matching is case-sensitive. Creation errors can arrive in lower case or as free text,
        // and such codes end in the general sentence.
        QTest::newRow("lower case") << "rate_limited" << fallback;
    }
    void everyCodeHasItsSentence()
    {
        QFETCH(QString, code);
        QFETCH(QString, sentence);
        QCOMPARE(familyStatusCopy(code), sentence);
    }

    void formRulesInOrder_data()
    {
        // The first five columns follow the argument order of validationError(); an empty error
        // means the form may be sent.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("error");
        const QString good = QStringLiteral("Secret12345x");
        const QString nameRule = QStringLiteral("Укажите имя ребёнка.");
        const QString emailRule = QStringLiteral("Для входа ребёнка укажите адрес электронной почты, не телефон.");
        const QString passwordRule = QStringLiteral("Пароль: от 12 символов, строчные и заглавные буквы, цифра.");
        // Spaces around the address are tolerated.
        QTest::newRow("valid") << "Маша" << "Казань" << " masha@mail.ru " << good << "2016-03-07" << "";
        // The placeholder counts as no name at all, and it is recognised after trimming.
        QTest::newRow("placeholder name") << " Участник " << "Казань" << "m@a.ru" << good << "2016-03-07" << nameRule;
        // Each field breaks its rule here, yet only the name is reported: the first broken rule
        // wins.
        QTest::newRow("one letter, all broken") << "М" << "К" << "+79001234567" << "x" << "" << nameRule;
        // The city is measured after trimming: " К " is three characters long but counts as one.
        QTest::newRow("short city") << "Маша" << " К " << "m@a.ru" << good << "2016-03-07" << "Укажите город ребёнка.";
        QTest::newRow("no dot after @") << "Маша" << "Казань" << "m@mailru" << good << "2016-03-07" << emailRule;
        QTest::newRow("telephone") << "Маша" << "Казань" << "+79001234567" << good << "2016-03-07" << emailRule;
        // "Secret1234x" has 6 + 4 + 1 = 11 characters, one short of the required 12.
        QTest::newRow("11 characters") << "Маша" << "Казань" << "m@a.ru" << "Secret1234x" << "2016-03-07" << passwordRule;
        // The letter ё is U+0451, outside the а to я range of U+0430 to U+044F, and it does not
        // count as a small letter. The capitals, the digit and the length are all fine, so this
        // alone causes the refusal.
        QTest::newRow("only small letter is ё") << "Маша" << "Казань" << "m@a.ru" << "ЁЁЁЁЁЁЁЁЁЁё1" << "2016-03-07" << passwordRule;
        // The spaces count: 1 + 10 + 1 = 12 characters pass, while a trimmed password would have
        // only 10.
        QTest::newRow("password not trimmed") << "Маша" << "Казань" << "m@a.ru" << " Secret1234 " << "2016-03-07" << "";
        QTest::newRow("all Cyrillic") << "Маша" << "Казань" << "m@a.ru" << "ПарольДлинный1" << "2016-03-07" << "";
        QTest::newRow("no birth date") << "Маша" << "Казань" << "m@a.ru" << good << "" << "Выберите дату рождения ребёнка.";
    }
    void formRulesInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, birthDate);
        QFETCH(QString, error);
        QCOMPARE(CreateChildDialogState::validationError(name, city, email, password, birthDate), error);
    }

    void birthDateAndPickerStart()
    {
        CreateChildDialogState form;
        // The picker opens on 1 January ten years back, so in 2026 it starts at 2016-01-01.
        QCOMPARE(form.pickerStart(), QDate(QDate::currentDate().year() - 10, 1, 1));
        form.pickBirthDate(QDate(2016, 3, 7));
        QCOMPARE(form.birthDate(), QStringLiteral("2016-03-07"));
        form.pickBirthDate(QDate()); // a cancelled picker
        QCOMPARE(form.birthDate(), QStringLiteral("2016-03-07"));
    }

    void retryKeepsTheRequestIdUntilAnInputChanges()
    {
        // Declared before the form, so the clients the form points to are destroyed after it.
        ProductFixture f;
        CreateChildDialogState form;
        form.setProperty("clients", QVariant::fromValue(f.clients.get()));
        form.setName(QStringLiteral(" Маша "));
        form.setCity(QStringLiteral("Казань"));
        form.setEmail(QStringLiteral("masha@mail.ru"));
        form.setPassword(QStringLiteral("Secret12345x"));
        form.pickBirthDate(QDate(2016, 3, 7));

        // A refusal before any request.
        form.setCity(QStringLiteral("К"));
        // The one-letter city is caught by the form's own rules, so busy stays off and no request
        // uses up an answer queued later.
        form.submit();
        QCOMPARE(form.errorText(), QStringLiteral("Укажите город ребёнка."));
        QVERIFY(!form.busy());
        form.setCity(QStringLiteral("Казань"));

        // Queues the answer, submits and returns the request just recorded. It waits only for the
        // request to arrive; callers must still wait for the form to handle the answer.
        auto attempt = [&](const FakeResponse &answer) {
            f.service.enqueue("POST", childrenPath, answer);
            const int before = int(f.service.requestsTo(childrenPath).size());
            form.submit();
            // QVERIFY contains a plain return, which cannot compile in a lambda that returns a
            // request. The inner void lambda gives it a place to return from.
            [&] { QVERIFY(f.service.waitForRequests(before + 1)); }();
            return f.service.requestsTo(childrenPath).last();
        };

        const RecordedRequest first = attempt(FakeResponse::json(429, failure("RATE_LIMITED")));
        QVERIFY(QmlHarness::waitFor([&] { return !form.busy(); }));
        QCOMPARE(form.errorText(), QStringLiteral("Слишком много попыток. Попробуйте позже."));
        QCOMPARE(first.json().value("displayName").toString(), QStringLiteral("Маша"));
        QCOMPARE(first.json().value("dateOfBirth").toString(), QStringLiteral("2016-03-07"));
        const QString id = first.json().value("requestId").toString();
        QVERIFY(!id.isEmpty());

        // Nothing was edited since the first refusal, so the second body must carry the same id.
        const RecordedRequest same = attempt(FakeResponse::json(500, "{}"));
        QVERIFY(QmlHarness::waitFor([&] { return !form.busy(); }));
        QCOMPARE(same.json().value("requestId").toString(), id);

        // One edited field is enough to make the next submit use a new id.
        form.setEmail(QStringLiteral("masha@mail.rux"));
        // The spy is attached before the attempt because the signal may already fire while
        // attempt() waits for the request.
        QSignalSpy created(&form, &CreateChildDialogState::created);
        const RecordedRequest changed = attempt(FakeResponse::json(R"({"childId":"c-new"})"));
        // wait() reports only a signal that comes during the wait. If it came earlier, wait()
        // times out and the count decides.
        QVERIFY(created.wait() || created.size() == 1);
        QVERIFY(changed.json().value("requestId").toString() != id);
        QCOMPARE(created.first().first().toString(), QStringLiteral("c-new"));
        QVERIFY(form.password().isEmpty());
        // Unlike after a refusal, busy stays set after success.
        QVERIFY(form.busy()); // the dialog is gone
    }
};

QTEST_MAIN(TestChildCreation)
#include "tst_child_creation.moc"

// The child account page against the fake service: its load states and the restricted panel,
// the profile and requirement rows, the e-mail code, the profile edit with its kept request id,
// the documents gate for the child, unlinking, the history page and the subscription card.
#include "../../presentation_v4/product_sections/account_page_harness.h"

#include "core/async/load_state.h"
#include "features/family/presentation/child_contact_dialog_state.h"
#include "features/family/presentation/edit_child_dialog_state.h"
#include "features/family/presentation/family_child_screen_state.h"
#include "features/product/presentation/required_legal_gate_state.h"

#include <QtTest>

namespace {

// The contact paths are built from this string, so it must be defined before them: globals in one
// source file are initialised in order of definition.
const QString childPath = QStringLiteral("/v1/family/v2/children/c-1");
const QString contactPath = childPath + "/contact";
const QString confirmPath = contactPath + "/confirm";
const QString unlinkPath = QStringLiteral("/v1/family/children/c-1/unlink");
const QString historyPath = QStringLiteral("/v1/family/children/c-1/history");
const QString legalPath = QStringLiteral("/v1/player/legal-confirmations/children/c-1");
const QString permissionPath = QStringLiteral("/v1/player/family/children/c-1/participation-permission");
const QString fallback = QStringLiteral("Не удалось выполнить действие. Проверьте данные и соединение, затем повторите.");

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// An overview with nothing left to do. Tests copy it and change single fields to reach the other
// states. The revision is a number here and text in the bare overview.
const QJsonObject complete{{"displayName", "Алиса"},
                           {"firstName", "Алиса"},
                           {"lastName", "Петрова"},
                           {"city", "Казань"},
                           {"dateOfBirth", "2016-05-04"},
                           {"league", QJsonObject{{"leagueCode", "children"}}},
                           {"profileComplete", true},
                           {"contactVerified", true},
                           {"contactHint", "a***@example.org"},
                           {"permission", QJsonObject{{"participationAllowed", true}}},
                           {"status", "ACTIVE"},
                           {"billingVisible", true},
                           {"tournamentAccess", true},
                           {"subscription", QJsonObject{{"state", "ACTIVE"}, {"validUntil", "2027-03-05T00:00:00Z"}}},
                           {"revision", 7}};

// Only the nickname: every other row shows its fallback.
const QJsonObject bare{{"displayName", "Тимур"}, {"profileComplete", "true"}, {"status", "RESTRICTED"}, {"revision", "r-3"}};

// The fixture is declared before the harness, so the window and its page are destroyed first and
// the service and clients outlive them.
struct ChildPage {
    ProductFixture f;
    QmlHarness harness{QSize(1280, 1100)};

    // The standing answer is set before the page is pushed, because the page loads on opening.
    // Answers queued before open() are used first, which is how tests get a held or refused first
    // load and a good one after it.
    bool open(const QJsonObject &overview = complete)
    {
        f.service.setAnswer("GET", childPath, FakeResponse::json(json(overview)));
        return pushAccountPage(harness, f, QStringLiteral("FamilyChildScreen"), {{QStringLiteral("childId"), QStringLiteral("c-1")}});
    }
    FamilyChildScreenState *state() { return pageState<FamilyChildScreenState>(harness, QStringLiteral("familyChildScreen")); }
    bool shows(const QString &name) { return shownItem(harness, name); }
    QString text(const QString &name) { return itemText(harness, name); }
    bool ready()
    {
        const bool shown = QmlHarness::waitFor([&] { return shows(QStringLiteral("childContent")); });
        harness.grab(); // laid out before anything is clicked
        return shown;
    }
    bool click(const QString &name) { return harness.click(harness.findInScene(name)); }
    // Counts GET requests only, because saving the profile sends a PATCH to the same path.
    int loads()
    {
        int reads = 0;
        for (const RecordedRequest &request : f.service.requestsTo(childPath))
            reads += request.method == "GET" ? 1 : 0;
        return reads;
    }
    QQuickItem *top() { return harness.findInScene(QStringLiteral("pageStack"))->property("currentItem").value<QQuickItem *>(); }
    // Finds an open dialog's state by its type and returns null once the dialog is gone, so tests
    // also use it to see that a dialog closed. The pointer is good only while that dialog exists;
    // look it up again after reopening.
    template <typename T>
    T *dialogState()
    {
        QQuickItem *page = harness.findInScene(QStringLiteral("familyChildScreen"));
        return page ? page->findChild<T *>() : nullptr;
    }
    // A hidden bar reads as empty, so text left over from an earlier message cannot satisfy a
    // wait.
    QString snack()
    {
        QQuickItem *page = harness.findInScene(QStringLiteral("familyChildScreen"));
        QObject *bar = page ? page->findChild<QObject *>(QStringLiteral("childSnack")) : nullptr;
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }
    // A text inside one panel: several panels of the stack have their own "stateTitle".
    QString panelText(const QString &panel, const QString &name)
    {
        QQuickItem *holder = harness.findInScene(panel);
        QQuickItem *item = holder ? holder->findChild<QQuickItem *>(name) : nullptr;
        // The placeholder makes a missing item fail the comparison with its name in the output.
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
};

} // namespace

class TestFamilyChildScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void subscriptionLine_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QJsonValue>("validUntil");
        QTest::addColumn<QString>("line");
        // Day and month are written without leading zeros: 2027-03-05 becomes 5.3.2027.
        QTest::newRow("active") << "ACTIVE" << QJsonValue("2027-03-05T00:00:00Z") << "Активен · до 5.3.2027";
        QTest::newRow("grace") << "GRACE_PERIOD" << QJsonValue("2027-02-14T10:00:00Z") << "Льготный период · до 14.2.2027";
        // 01:00 at +03:00 is 22:00 UTC on 4 March. A conversion to UTC would show 4.3.2027, but
        // the line keeps the day as written.
        QTest::newRow("day as written, not moved by the zone") << "CANCEL_AT_PERIOD_END"
                                                              << QJsonValue("2027-03-05T01:00:00+03:00")
                                                              << "Действует до конца срока · до 5.3.2027";
        // An unreadable date drops the whole " · до" part and leaves the state's own text.
        QTest::newRow("unreadable date") << "EXPIRED" << QJsonValue("скоро") << "Срок закончился";
        QTest::newRow("no date") << "EXPIRED" << QJsonValue(QJsonValue::Null) << "Срок закончился";
        // Undefined stands for a missing key, unlike the null above, which is sent as a key with a
        // null value.
        QTest::newRow("unknown state") << "PAUSED" << QJsonValue(QJsonValue::Undefined) << "Статус уточняется";
    }
    void subscriptionLine()
    {
        QFETCH(QString, state);
        QFETCH(QJsonValue, validUntil);
        QJsonObject subscription{{"state", state}};
        if (!validUntil.isUndefined())
            subscription.insert("validUntil", validUntil);
        // QTEST fetches the named column itself, so "line" needs no QFETCH.
        QTEST(FamilyChildScreenState::subscriptionText(subscription), "line");
    }

    void loadingThenProfileAndRequirements()
    {
        ChildPage p;
        // The held answer keeps the first load open, so the loading panel can be examined for as
        // long as needed before release().
        p.f.service.enqueue("GET", childPath, FakeResponse::held());
        QVERIFY2(p.open(), qPrintable(p.harness.lastErrors()));
        QVERIFY(p.f.service.waitForRequests(1));
        QCOMPARE(p.text("stateTitle"), QStringLiteral("Проверяем данные и доступ"));
        // There is nothing to retry while the load is still running.
        QVERIFY(!p.shows("stateAction"));
        QVERIFY(p.f.service.release(FakeResponse::json(json(complete))));
        QVERIFY(p.ready());
        QCOMPARE(p.text("childHeading"), QStringLiteral("Алиса"));
        // The first name and the nickname come from separate fields, firstName and displayName,
        // which happen to be equal in this overview.
        QCOMPARE(p.state()->profileLines(),
                 QStringList({"Имя: Алиса", "Фамилия: Петрова", "Никнейм: Алиса", "Город: Казань", "Дата рождения: 2016-05-04",
                              "Детская лига"}));
        QCOMPARE(p.text("childCheckProfileText"), QStringLiteral("Заполнена"));
        QCOMPARE(p.text("childCheckContactText"), QStringLiteral("Подтверждена · a***@example.org"));
        // A confirmed contact leaves nothing to confirm, so the button is gone. The contact tests
        // open the page with the bare overview for this reason.
        QVERIFY(!p.shows("childConfirmContact"));
        QCOMPARE(p.text("childCheckPermissionText"), QStringLiteral("Есть действующее разрешение"));
        QCOMPARE(p.text("childCheckStatusText"), QStringLiteral("Активен"));
        // Outside production builds there is no subscription card.
        QVERIFY(!p.shows("childSubscription"));
        p.harness.settle(50);
        p.harness.screenshot(QStringLiteral("family_child_page"));

        p.f.service.setAnswer("GET", childPath, FakeResponse::json(json(bare)));
        p.state()->reload();
        // Waits for the new name, because the content was already shown by the first load and its
        // presence would prove nothing.
        QVERIFY(QmlHarness::waitFor([&] { return p.text("childHeading") == QStringLiteral("Тимур"); }));
        // A displayName alone fills only the nickname row; it does not stand in for the missing
        // first name.
        QCOMPARE(p.state()->profileLines(),
                 QStringList({"Имя: не указано", "Фамилия: не указана", "Никнейм: Тимур", "Город: не указан",
                              "Дата рождения: не указана", "Лига пока не определена"}));
        // The bare overview sends profileComplete as the text "true". Only a real boolean counts,
        // so the profile reads as unfinished.
        QCOMPARE(p.text("childCheckProfileText"), QStringLiteral("Укажите имя, город и дату рождения"));
        // A missing contactVerified counts as not confirmed, and a missing permission below counts
        // as not granted.
        QCOMPARE(p.text("childCheckContactText"), QStringLiteral("Подтвердите адрес кодом из письма"));
        QVERIFY(p.shows("childConfirmContact"));
        QCOMPARE(p.text("childCheckPermissionText"), QStringLiteral("Участие пока не разрешено"));
        QCOMPARE(p.text("childCheckStatusText"), QStringLiteral("Участие ограничено администратором"));
        p.harness.settle(50);
        p.harness.screenshot(QStringLiteral("family_child_page_unfinished"));
    }

    void failedLoadIsTheRestrictedPanelWithUnlink()
    {
        ChildPage p;
        // Only the first load is refused. The retry further down gets the standing answer set by
        // open().
        p.f.service.enqueue("GET", childPath, FakeResponse::json(403, R"({"code":"PARENT_SCOPE_DENIED"})"));
        QVERIFY2(p.open(), qPrintable(p.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return p.shows("childRestricted"); }));
        p.harness.grab();
        const QString panel = QStringLiteral("childRestrictedPanel");
        QCOMPARE(p.panelText(panel, "stateTitle"), QStringLiteral("Доступ к профилю ограничен"));
        QCOMPARE(p.panelText(panel, "stateIcon"), QStringLiteral("shield"));
        QCOMPARE(p.panelText(panel, "stateMessage"), QStringLiteral("Нет разрешения на управление этим профилем. Обратитесь в поддержку."));
        // Unlinking must stay possible even when the profile itself cannot be read.
        QVERIFY(p.shows("childRestrictedUnlink"));
        p.harness.settle(50);
        p.harness.screenshot(QStringLiteral("family_child_restricted"));
        // The button is looked up inside its panel, since other panels on the page stack use the
        // same object name.
        QVERIFY(p.harness.click(p.harness.findInScene(panel)->findChild<QQuickItem *>(QStringLiteral("stateAction"))));
        QVERIFY(p.ready());
        // One load for the refusal and one for the retry.
        QCOMPARE(p.loads(), 2);
    }

    void contactCodeFlow()
    {
        ChildPage p;
        QVERIFY2(p.open(bare), qPrintable(p.harness.lastErrors()));
        QVERIFY(p.ready());
        p.f.service.enqueue("POST", contactPath, FakeResponse::held());
        QVERIFY(p.click("childConfirmContact"));
        // The two requests are the page load and the held contact POST.
        QVERIFY(p.f.service.waitForRequests(2));
        QCOMPARE(p.harness.findInScene(QStringLiteral("childConfirmContact"))->property("label").toString(), QStringLiteral("Отправляем…"));
        // While the code is being sent the button must not start a second sending, and unlinking
        // is blocked as well.
        QVERIFY(!actionable(p.harness, QStringLiteral("childConfirmContact")));
        QVERIFY(!p.harness.findInScene(QStringLiteral("childUnlink"))->isEnabled());
        // The challenge id in this answer opens the dialog and has to come back with the code the
        // user enters.
        QVERIFY(p.f.service.release(FakeResponse::json(R"({"challengeId":"ch-9"})")));
        QVERIFY(QmlHarness::waitFor([&] { return p.shows("childContactConfirm"); }));
        ChildContactDialogState *dialog = p.dialogState<ChildContactDialogState>();

        // Five digits or a letter are refused before any request.
        for (const char *code : {"12345", "12a456"}) {
            dialog->setCode(QString::fromLatin1(code));
            QVERIFY(p.click("childContactConfirm"));
            QCOMPARE(p.text("childContactError"), QStringLiteral("Введите 6 цифр из письма."));
        }
        QCOMPARE(p.f.service.requestsTo(confirmPath).size(), 0);

        // Surrounding spaces and tabs are accepted, as when a code is pasted from a letter.
        QVERIFY(ChildContactDialogState::codeIsValid(QStringLiteral(" 123456\t")));
        p.f.service.enqueue("POST", confirmPath, FakeResponse::json(422, R"({"code":"INVALID_VERIFICATION_CODE"})"));
        // Five digits are set in the state and the sixth is typed into the field. The 123456 sent
        // below proves that both hold the same text.
        dialog->setCode(QStringLiteral("12345"));
        QVERIFY(p.harness.type(p.harness.findInScene(QStringLiteral("childContactCode")), QStringLiteral("6")));
        QVERIFY(p.click("childContactConfirm"));
        // The service records a request before the dialog has handled the answer, so the count
        // alone would be too early for the error text.
        QVERIFY(QmlHarness::waitFor([&] { return p.f.service.requestsTo(confirmPath).size() == 1 && !dialog->busy(); }));
        QCOMPARE(p.text("childContactError"), QStringLiteral("Код неверный, истёк или уже использован. Проверьте код либо запросите новый."));
        const QJsonObject sent = p.f.service.requestsTo(confirmPath).first().json();
        // The whole object is compared, so an extra key in the body would fail as well.
        QCOMPARE(sent, QJsonObject({{"challengeId", "ch-9"}, {"code", "123456"}}));

        // A refused code leaves the dialog open with its challenge, so the next click can send
        // again without a new letter.
        p.f.service.enqueue("POST", confirmPath, FakeResponse::json(R"({"verified":true})"));
        QVERIFY(p.click("childContactConfirm"));
        // The dialog closes and the page reloads.
        QVERIFY(QmlHarness::waitFor([&] { return p.loads() == 2 && !p.state()->busy(); }));
        QVERIFY(!p.dialogState<ChildContactDialogState>());

        // Already confirmed: no code dialog, only a reload. A refusal shows its sentence.
        p.f.service.enqueue("POST", contactPath, FakeResponse::json(R"({"verified":true})"));
        // The button is still there because the standing answer remains the bare overview, so the
        // reload shows the contact as unconfirmed again.
        QVERIFY(p.click("childConfirmContact"));
        QVERIFY(QmlHarness::waitFor([&] { return p.loads() == 3 && !p.state()->busy(); }));
        QVERIFY(!p.dialogState<ChildContactDialogState>());
        p.f.service.enqueue("POST", contactPath, FakeResponse::json(429, R"({"code":"RATE_LIMITED"})"));
        QVERIFY(p.click("childConfirmContact"));
        QVERIFY(QmlHarness::waitFor([&] { return p.snack() == QStringLiteral("Слишком много попыток. Попробуйте позже."); }));
        QVERIFY(!p.state()->busy());
        // A refusal changes nothing on the server side of this page, so there is no further reload
        // after the third.
        QCOMPARE(p.loads(), 3);
    }

    void profileEditKeepsItsRequestIdAndRevision()
    {
        ChildPage p;
        QVERIFY2(p.open(), qPrintable(p.harness.lastErrors()));
        QVERIFY(p.ready());
        QVERIFY(p.click("childEdit"));
        QVERIFY(QmlHarness::waitFor([&] { return p.shows("editChildSave"); }));
        // The dialog starts with the values of the loaded overview, which the next lines check.
        EditChildDialogState *dialog = p.dialogState<EditChildDialogState>();
        QCOMPARE(dialog->name(), QStringLiteral("Алиса"));
        QCOMPARE(dialog->surname(), QStringLiteral("Петрова"));
        QCOMPARE(dialog->city(), QStringLiteral("Казань"));
        p.harness.settle(50);
        p.harness.screenshot(QStringLiteral("family_child_edit"));

        // A one-letter nickname is refused with the same sentence as a missing name, surname or
        // city.
        dialog->setNickname(QStringLiteral("А"));
        QVERIFY(p.click("editChildSave"));
        QCOMPARE(p.text("editChildError"), QStringLiteral("Укажите имя, фамилию и город ребёнка."));
        dialog->setNickname(QStringLiteral(" Лиса "));
        // The setter cuts an overlong surname to its limit. The real surname is put back
        // afterwards, because the PATCH body is compared in full.
        dialog->setSurname(QString(50, u'П'));
        QCOMPARE(dialog->surname().size(), EditChildDialogState::surnameLength);
        dialog->setSurname(QStringLiteral("Петрова"));

        // The queued answers are used in order: the first save meets the 409 and the second the
        // 500.
        p.f.service.enqueue("PATCH", childPath, FakeResponse::json(409, R"({"code":"CHILD_PROFILE_CHANGED"})"));
        p.f.service.enqueue("PATCH", childPath, FakeResponse::json(500, "{}"));
        QVERIFY(p.click("editChildSave"));
        // The sentence must appear before the next click, since it shows that the first save has
        // finished.
        QVERIFY(QmlHarness::waitFor([&] { return p.text("editChildError") == QStringLiteral("Анкета уже изменилась. Обновите экран перед сохранением."); }));
        QVERIFY(p.click("editChildSave"));
        // Three requests on this path are one page load and two saves.
        QVERIFY(QmlHarness::waitFor([&] { return p.f.service.requestsTo(childPath).size() == 3 && !dialog->busy(); }));
        QCOMPARE(p.text("editChildError"), fallback);
        QList<RecordedRequest> patches;
        for (const RecordedRequest &request : p.f.service.requestsTo(childPath))
            if (request.method == "PATCH")
                patches.append(request);
        QCOMPARE(patches.size(), 2);
        const QJsonObject body = patches.first().json();
        // The id differs from run to run, so the expected object borrows it from the body and
        // fixes everything else: the revision 7 from the loaded overview and the nickname with its
        // spaces removed.
        QCOMPARE(body, QJsonObject({{"requestId", body.value("requestId")}, {"expectedRevision", 7}, {"displayName", "Лиса"},
                                    {"firstName", "Алиса"}, {"lastName", "Петрова"}, {"city", "Казань"}}));
        // No field changed between the two saves, so the second one repeats the id.
        QCOMPARE(patches.at(1).json().value("requestId"), body.value("requestId"));

        p.f.service.enqueue("PATCH", childPath, FakeResponse::json("{}"));
        // An edited field makes this a different save, which needs a new id.
        dialog->setCity(QStringLiteral("Казань-2"));
        QVERIFY(p.click("editChildSave"));
        // A successful save closes the dialog and reloads the page, so the second load is part of
        // the result.
        QVERIFY(QmlHarness::waitFor([&] { return !p.dialogState<EditChildDialogState>() && p.loads() == 2; }));
        const QList<RecordedRequest> all = p.f.service.requestsTo(childPath);
        // The reload is the last request on this path, so the final PATCH is the one before it:
        // GET, PATCH, PATCH, PATCH, GET.
        QCOMPARE(all.at(all.size() - 2).method, QByteArray("PATCH"));
        QVERIFY(all.at(all.size() - 2).json().value("requestId") != body.value("requestId"));
    }

    void documentsGateForTheChild()
    {
        ChildPage p;
        // Both answers are in place before the page opens; the gate asks for the documents and for
        // the participation permission.
        p.f.service.setAnswer("GET", legalPath, FakeResponse::json(R"({"enabled":true,"documents":[]})"));
        p.f.service.setAnswer("GET", permissionPath, FakeResponse::json(R"({"enabled":true,"canGrant":true})"));
        QVERIFY2(p.open(), qPrintable(p.harness.lastErrors()));
        QVERIFY(p.ready());
        QVERIFY(p.click("childDocuments"));
        // The page stack may briefly have no current item, hence the null check before the name is
        // read.
        QVERIFY(QmlHarness::waitFor([&] { return p.top() && p.top()->objectName() == QStringLiteral("requiredLegalGate"); }));
        auto *gate = p.top()->findChild<RequiredLegalGateState *>();
        QVERIFY(gate);
        // The gate runs in its representative mode, where an adult acts for the named child.
        QVERIFY(gate->representative());
        QCOMPARE(gate->childName(), QStringLiteral("Алиса"));
        QCOMPARE(p.top()->property("childId").toString(), QStringLiteral("c-1"));
        QVERIFY(QmlHarness::waitFor([&] { return !p.f.service.requestsTo(permissionPath).isEmpty(); }));
        QCOMPARE(p.f.service.requestsTo(legalPath).size(), 1);
        QCOMPARE(p.f.service.requestsTo(permissionPath).first().header("authorization"), QByteArray("Bearer A1"));

        // The gate's way out closes it, and the child's page reloads.
        QMetaObject::invokeMethod(p.top(), "exit");
        QVERIFY(QmlHarness::waitFor([&] { return p.top()->objectName() == QStringLiteral("familyChildScreen"); }));
        QVERIFY(QmlHarness::waitFor([&] { return p.loads() == 2; }));
    }

    void unlinkAsksFirst()
    {
        ChildPage p;
        QVERIFY2(p.open(), qPrintable(p.harness.lastErrors()));
        QVERIFY(p.ready());
        // A failed QVERIFY in here leaves only the lambda. The failure is still recorded, but the
        // test goes on to its next line.
        auto ask = [&] {
            QVERIFY(p.click("childUnlink"));
            QVERIFY(QmlHarness::waitFor([&] { return p.shows("unlinkConfirm"); }));
        };
        auto closed = [&] { return QmlHarness::waitFor([&] { return !p.shows("unlinkConfirm"); }); };

        // Both ways of declining are tried, the cancel button and a click outside, and neither may
        // send anything.
        ask();
        p.harness.settle(50);
        p.harness.screenshot(QStringLiteral("family_child_unlink"));
        QVERIFY(p.click("unlinkCancel"));
        QVERIFY(closed());
        ask();
        QTest::mouseClick(&p.harness.window(), Qt::LeftButton, {}, QPoint(10, 10)); // outside the dialog
        QVERIFY(closed());
        // Gives a request sent by mistake time to arrive before the count is checked.
        p.harness.settle(50);
        QCOMPARE(p.f.service.requestsTo(unlinkPath).size(), 0);

        // Every refusal reads as the general sentence; the page stays.
        p.f.service.enqueue("POST", unlinkPath, FakeResponse::json(404, R"({"code":"CHILD_NOT_FOUND"})"));
        ask();
        QVERIFY(p.click("unlinkConfirm"));
        QVERIFY(QmlHarness::waitFor([&] { return p.snack() == fallback; }));
        QVERIFY(!p.state()->busy());
        // The depth is still 2, the child's page on top of the one below it. After the successful
        // unlink it drops to 1.
        QCOMPARE(Navigator::instance()->depth(), 2);

        p.f.service.enqueue("POST", unlinkPath, FakeResponse::text(204, ""));
        ask();
        QVERIFY(p.click("unlinkConfirm"));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 1; }));
        // One request for the refusal and one for the success; the two declined dialogs added
        // none.
        QCOMPARE(p.f.service.requestsTo(unlinkPath).size(), 2);
    }

    void historyPage_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        // An empty panel title means that the list is expected instead of a panel.
        QTest::addColumn<QString>("panel");
        // The place may come as a number or as text; 42 and "9" must both be shown.
        QTest::newRow("rows") << QByteArray(R"([{"tournamentTitle":"Летний финал","place":42},{"tournamentTitle":"Кубок","place":"9"}])")
                              << 200 << "";
        QTest::newRow("empty") << QByteArray("[]") << 200 << "Турниров пока нет";
        // The panel's title is the same general one whatever code the refusal carries.
        QTest::newRow("refused") << QByteArray(R"({"code":"PARENT_SCOPE_DENIED"})") << 403 << "История недоступна";
    }
    void historyPage()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, panel);
        ChildPage p;
        QVERIFY2(p.open(), qPrintable(p.harness.lastErrors()));
        QVERIFY(p.ready());
        // Held so that the loading title can be read before the row's answer is released.
        p.f.service.enqueue("GET", historyPath, FakeResponse::held());
        QVERIFY(p.click("childHistoryButton"));
        QVERIFY(QmlHarness::waitFor([&] { return p.top()->objectName() == QStringLiteral("childHistory"); }));
        QVERIFY(QmlHarness::waitFor([&] { return p.f.service.heldCount() == 1; }));
        const QString historyPanel = QStringLiteral("childHistoryPanel");
        QCOMPARE(p.panelText(historyPanel, "stateTitle"), QStringLiteral("Загружаем результаты"));
        QVERIFY(p.f.service.release(FakeResponse::json(status, answer)));
        if (panel.isEmpty()) {
            QVERIFY(QmlHarness::waitFor([&] { return p.shows("childHistoryList"); }));
            QCOMPARE(p.text("childHistoryTitle_0"), QStringLiteral("Летний финал"));
            QCOMPARE(p.text("childHistoryPlace_0"), QStringLiteral("Место: 42"));
            QCOMPARE(p.text("childHistoryPlace_1"), QStringLiteral("Место: 9"));
        } else {
            QVERIFY(QmlHarness::waitFor([&] { return p.panelText(historyPanel, "stateTitle") == panel; }));
            // Neither the empty nor the refused panel offers an action button.
            QVERIFY(!p.harness.findInScene(historyPanel)->findChild<QQuickItem *>(QStringLiteral("stateAction"))->isVisible());
        }
        // Returning from the history does not reload the child's page.
        Navigator::instance()->pop();
        p.harness.settle(50);
        QCOMPARE(p.loads(), 1);
    }

    void subscriptionCardInProduction()
    {
        // Declared before the harness, so the replaced clients live longer than the page that uses
        // them.
        ProductFixture f;
        const AppConfig production = AppConfig::fromValues(QStringLiteral("production"), QStringLiteral("https://api.velmora.example"),
                                                           QStringLiteral("wss://api.velmora.example/v1/realtime"));
        // The clients must be replaced before the page is pushed, as the page takes its
        // configuration from them.
        f.clients = std::make_unique<ProductClients>(f.controller.get(), production);
        QmlHarness harness(QSize(1280, 1100));
        // No child id: the page loads nothing, the overview is handed in below.
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("FamilyChildScreen")), qPrintable(harness.lastErrors()));
        auto *state = pageState<FamilyChildScreenState>(harness, QStringLiteral("familyChildScreen"));
        QVERIFY(state->subscriptionShown());

        // Puts the overview straight into the load state, so the page shows it as if it had been
        // loaded.
        state->load()->replaceValue(complete);
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("childSubscription")); }));
        harness.grab();
        QCOMPARE(itemText(harness, QStringLiteral("childSubscriptionLine")), QStringLiteral("Активен · до 5.3.2027"));
        QCOMPARE(state->recipientLine(), QStringLiteral("Получатель: Алиса. Ваш абонемент и абонементы других детей сюда не переносятся."));
        QCOMPARE(itemText(harness, QStringLiteral("childSubscriptionAccess")),
                 QStringLiteral("Сервер подтверждает действующий доступ. Остальные условия зависят от турнира."));
        harness.settle(50);
        harness.screenshot(QStringLiteral("family_child_subscription"));

        // The child's live subscription page, for this child.
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("childSubscriptionManage"))));
        QQuickItem *top = nullptr;
        // The pointer is set inside the polled lambda, because the new page becomes current only
        // after a while; the checks below use the item found last.
        QVERIFY(QmlHarness::waitFor([&] {
            top = harness.findInScene(QStringLiteral("pageStack"))->property("currentItem").value<QQuickItem *>();
            return top && top->objectName() == QStringLiteral("liveSubscriptionScreen");
        }));
        // Compared with the state's own id and not "c-1", because this page was opened without
        // one.
        QCOMPARE(top->property("childId").toString(), state->childId());
        QCOMPARE(top->property("childName").toString(), QStringLiteral("Алиса"));
        // Closed again: a page still awaited through pushForResult when the window goes breaks
        // the next test.
        Navigator::instance()->pop();
        harness.settle(50);

        QJsonObject hidden = complete;
        // The overview still contains an active subscription, but without the right to see it the
        // line must not reveal its state.
        hidden.insert("billingVisible", false);
        state->load()->replaceValue(hidden);
        QCOMPARE(state->subscriptionLine(), QStringLiteral("Нет разрешения на просмотр абонемента"));
        QVERIFY(!state->billingVisible());
        QJsonObject none = complete;
        none.remove("subscription");
        // Only a boolean true confirms access; the text "yes" counts as unconfirmed.
        none.insert("tournamentAccess", "yes");
        state->load()->replaceValue(none);
        QCOMPARE(state->subscriptionLine(), QStringLiteral("Абонемент не оформлен"));
        QCOMPARE(state->accessLine(), QStringLiteral("Действующий доступ к турнирам по абонементу пока не подтверждён."));
    }

    void noManageButtonWithoutBillingRights()
    {
        ProductFixture f;
        const AppConfig production = AppConfig::fromValues(QStringLiteral("production"), QStringLiteral("https://api.velmora.example"),
                                                           QStringLiteral("wss://api.velmora.example/v1/realtime"));
        // These clients stand before the harness for the same reason as the fixture: the page
        // holds a pointer to them.
        ProductClients clients(f.controller.get(), production);
        QmlHarness harness(QSize(1280, 1100));
        // The screen is loaded as the root item and not pushed on the page stack, so its state is
        // read from the root's screenState property.
        QVERIFY2(harness.loadModuleFile(QStringLiteral("features/family/presentation/FamilyChildScreen.qml"),
                                        {{QStringLiteral("clients"), QVariant::fromValue(&clients)}}),
                 qPrintable(harness.lastErrors()));
        auto *state = harness.root()->property("screenState").value<FamilyChildScreenState *>();
        QJsonObject hidden = complete;
        hidden.insert("billingVisible", false);
        state->load()->replaceValue(hidden);
        // The card itself stays visible and explains the missing right; only the button and the
        // access line disappear.
        QVERIFY(QmlHarness::waitFor([&] { return itemText(harness, QStringLiteral("childSubscriptionLine")) == QStringLiteral("Нет разрешения на просмотр абонемента"); }));
        QVERIFY(!shownItem(harness, QStringLiteral("childSubscriptionManage")));
        QVERIFY(!shownItem(harness, QStringLiteral("childSubscriptionAccess")));
    }
};

// These tests open a window and click in it, so they need an application with a GUI, unlike the
// FamilyApi tests.
QTEST_MAIN(TestFamilyChildScreen)
#include "tst_family_child_screen.moc"

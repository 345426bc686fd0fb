// The family cabinet against the fake service: its load states, the list read from the answer,
// whether a child may be created, and the creation dialog with its date picker, its kept request
// id and the new child's page opened at once.
#include "../../presentation_v4/product_sections/account_page_harness.h"

#include "core/async/load_state.h"
#include "features/family/presentation/create_child_dialog_state.h"
#include "features/family/presentation/family_children_model.h"
#include "features/family/presentation/family_screen_state.h"

#include <QtTest>

namespace {

// Every request count in these tests is taken on this path, so a change here must match what the
// page requests.
const QString childrenPath = QStringLiteral("/v1/family/v2/children");
const QString fallback = QStringLiteral("Не удалось выполнить действие. Проверьте данные и соединение, затем повторите.");

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// An Undefined reason leaves the key out, while Null writes "restrictedReason": null. The two
// reach the model as different answers, and both must read as an unrestricted child.
QJsonObject child(const char *id, const char *name, const QJsonValue &reason = QJsonValue::Undefined)
{
    QJsonObject row{{"childId", id}, {"displayName", name}};
    if (!reason.isUndefined())
        row.insert("restrictedReason", reason);
    return row;
}

// The default context allows creation, so tests about other things get a working add button.
// Passing Undefined drops the "context" key altogether, which is its own case below.
QByteArray family(const QJsonArray &children, const QJsonValue &context = QJsonObject{{"canCreate", true}})
{
    QJsonObject answer{{"children", children}};
    if (!context.isUndefined())
        answer.insert("context", context);
    return json(answer);
}

// The order matters: positions become the row numbers in names such as familyChild_1 and
// familyChildSubtitle_2. The rows cover a null reason, an absent one and a known code, in that
// order.
const QJsonArray threeChildren{child("c-alisa", "Алиса", QJsonValue::Null), child("c-timur", "Тимур"),
                               child("c-mira", "Мира", "PARENT_SCOPE_DENIED")};

// One fixture and one window per test. Members are built in declaration order and destroyed in
// reverse, so the window goes away while the fixture and its service still exist. Answers are set
// on f.service before open(), because opening the page starts the first load.
struct Cabinet {
    ProductFixture f;
    QmlHarness harness{QSize(1280, 820)};

    bool open() { return pushAccountPage(harness, f, QStringLiteral("FamilyScreen")); }
    FamilyScreenState *state() { return pageState<FamilyScreenState>(harness, QStringLiteral("familyScreen")); }
    bool shows(const char *name) { return shownItem(harness, QString::fromLatin1(name)); }
    bool click(const QString &name) { return harness.click(harness.findInScene(name)); }
    QString text(const char *name) { return itemText(harness, QString::fromLatin1(name)); }
    // Waits for the list, then grabs a frame whether or not it appeared, so item positions are
    // settled for later clicks. Call it before clicking a row or the add button.
    bool showsList()
    {
        const bool shown = QmlHarness::waitFor([&] { return shows("familyContent"); });
        harness.grab(); // laid out before anything is clicked
        return shown;
    }
    // Searches the page's object tree by type, so null means that no dialog exists at present. The
    // tests use this both to reach the form and to prove that it is closed.
    CreateChildDialogState *dialog()
    {
        QQuickItem *page = harness.findInScene(QStringLiteral("familyScreen"));
        return page ? page->findChild<CreateChildDialogState *>() : nullptr;
    }
    // Looks up the stack's current page afresh on each call, so it can be polled while pages
    // change. The scene must already hold pageStack, so call it after open().
    QQuickItem *top() { return harness.findInScene(QStringLiteral("pageStack"))->property("currentItem").value<QQuickItem *>(); }
};

} // namespace

class TestFamilyScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Drives the model directly, with no window or service. Only the roles a row displays or
    // passes on are checked.
    void rowsReadFromTheAnswer()
    {
        FamilyChildrenModel model;
        model.setAnswer(QJsonDocument::fromJson(family(threeChildren)).object());
        QCOMPARE(model.rowCount(), 3);
        // Reads the model at the moment of the call, so the same lambda serves after setAnswer has
        // replaced the rows.
        auto at = [&](int row, int role) { return model.data(model.index(row), role).toString(); };
        QCOMPARE(at(0, FamilyChildrenModel::ChildIdRole), QStringLiteral("c-alisa"));
        QCOMPARE(at(0, FamilyChildrenModel::SubtitleRole), QStringLiteral("Анкета · разрешения · результаты"));
        QCOMPARE(at(1, FamilyChildrenModel::SubtitleRole), QStringLiteral("Анкета · разрешения · результаты"));
        QCOMPARE(at(2, FamilyChildrenModel::TitleRole), QStringLiteral("Мира"));
        QCOMPARE(at(2, FamilyChildrenModel::SubtitleRole),
                 QStringLiteral("Нет разрешения на управление этим профилем. Обратитесь в поддержку."));
        // A reason that is not a known code still reads as the general sentence.
        model.setAnswer(QJsonObject{{"children", QJsonArray{child("c-1", "Лев", 7)}}});
        // The number 7 is present but is not a string code. It must count as a restriction with
        // the general text, not fall back to the subtitle of an unrestricted child.
        QCOMPARE(at(0, FamilyChildrenModel::SubtitleRole), fallback);
        // Here "children" is a string instead of an array. The row from the previous answer must
        // go too, so the count drops from 1 to 0.
        model.setAnswer(QJsonObject{{"children", "none"}});
        QCOMPARE(model.rowCount(), 0);
    }

    void loadingThenTheListAndAReloadThatKeepsIt()
    {
        Cabinet c;
        // A held answer keeps the request pending until release(), which gives the test time to
        // look at the loading state. It has to be queued before the page opens and sends its
        // request.
        c.f.service.enqueue("GET", childrenPath, FakeResponse::held());
        QVERIFY2(c.open(), qPrintable(c.harness.lastErrors()));
        QVERIFY(c.f.service.waitForRequests(1));
        QCOMPARE(c.text("stateTitle"), QStringLiteral("Загружаем семью"));
        QCOMPARE(c.text("stateIcon"), QStringLiteral("family_restroom"));
        QVERIFY(!c.shows("stateAction"));
        QCOMPARE(c.f.service.requests().first().header("authorization"), QByteArray("Bearer A1"));

        QVERIFY(c.f.service.release(FakeResponse::json(family(threeChildren))));
        QVERIFY(c.showsList());
        QCOMPARE(c.text("familyChildTitle_0"), QStringLiteral("Алиса"));
        QCOMPARE(c.text("familyChildSubtitle_2"),
                 QStringLiteral("Нет разрешения на управление этим профилем. Обратитесь в поддержку."));
        QVERIFY(actionable(c.harness, QStringLiteral("familyAddChild")));
        QVERIFY(!c.shows("familyReason"));
        QVERIFY(!c.shows("familyEmpty"));
        c.harness.settle(50);
        c.harness.screenshot(QStringLiteral("family_page"));

        // A reload keeps the list on screen until its answer arrives.
        c.f.service.enqueue("GET", childrenPath, FakeResponse::held());
        c.state()->load()->reload();
        // Waits until the reload has reached the service. Otherwise the next check could pass
        // simply because the reload had not started.
        QVERIFY(c.f.service.waitForRequests(2));
        QVERIFY(c.shows("familyContent"));
        // The second answer is empty on purpose: the switch to familyEmpty proves that the new
        // answer replaced the old three rows.
        QVERIFY(c.f.service.release(FakeResponse::json(family({}))));
        QVERIFY(QmlHarness::waitFor([&] { return c.shows("familyEmpty"); }));
    }

    void pullingTheListDownReloadsIt()
    {
        Cabinet c;
        // The standing answer serves the first load. The held one queued after it is taken first
        // by the next request, which is the reload from the gesture.
        c.f.service.setAnswer("GET", childrenPath, FakeResponse::json(family(threeChildren)));
        QVERIFY2(c.open(), qPrintable(c.harness.lastErrors()));
        QVERIFY(c.showsList());
        c.f.service.enqueue("GET", childrenPath, FakeResponse::held());
        // Starts at the middle of the 1280-wide window. Twenty moves of 12 pixels take y from 200
        // to 440, in small timed steps so that the list sees a drag and not a single jump.
        QPoint at(640, 200);
        QTest::mousePress(&c.harness.window(), Qt::LeftButton, {}, at);
        for (int step = 0; step < 20; ++step) {
            at.ry() += 12;
            QTest::mouseMove(&c.harness.window(), at, 10);
        }
        QTest::mouseRelease(&c.harness.window(), Qt::LeftButton, {}, at, 10);
        // The bar stays until the new answer is in; the list stays meanwhile.
        QVERIFY(QmlHarness::waitFor([&] { return c.f.service.heldCount() == 1; }));
        QVERIFY(c.shows("pullIndicator"));
        QVERIFY(c.shows("familyContent"));
        QVERIFY(c.f.service.release(FakeResponse::json(family(threeChildren))));
        QVERIFY(QmlHarness::waitFor([&] { return !c.shows("pullIndicator"); }));
        // One request from opening and one from the pull: a single gesture must not send more than
        // one reload.
        QCOMPARE(c.f.service.requestsTo(childrenPath).size(), 2);
    }

    // The values are wrapped in QJsonValue because QTest requires each cell to have exactly its
    // column's type, and a bare QJsonObject would not match.
    void whetherAChildMayBeCreated_data()
    {
        QTest::addColumn<QJsonValue>("context");
        QTest::addColumn<bool>("canCreate");
        QTest::addColumn<QString>("reason");
        QTest::newRow("allowed") << QJsonValue(QJsonObject{{"canCreate", true}}) << true << "";
        QTest::newRow("refused with a reason") << QJsonValue(QJsonObject{{"canCreate", false}, {"reason", "PARENT_MUST_BE_ADULT"}})
                                               << false << "Семейным кабинетом может управлять родитель от 18 лет.";
        QTest::newRow("refused without a reason") << QJsonValue(QJsonObject{{"canCreate", false}}) << false << fallback;
        // The string "true" is not the boolean, so creation stays refused. The reason sent along
        // with it is still translated into its own text.
        QTest::newRow("only true counts") << QJsonValue(QJsonObject{{"canCreate", "true"}, {"reason", "RATE_LIMITED"}})
                                          << false << "Слишком много попыток. Попробуйте позже.";
        // Undefined makes family() omit the context, so an answer that says nothing about creation
        // counts as a refusal with the general text.
        QTest::newRow("no context") << QJsonValue(QJsonValue::Undefined) << false << fallback;
    }
    // All rows use an empty family, which shows that the content area appears without children and
    // that the empty notice does not depend on the right to create.
    void whetherAChildMayBeCreated()
    {
        QFETCH(QJsonValue, context);
        QFETCH(bool, canCreate);
        QFETCH(QString, reason);
        Cabinet c;
        c.f.service.setAnswer("GET", childrenPath, FakeResponse::json(family({}, context)));
        QVERIFY2(c.open(), qPrintable(c.harness.lastErrors()));
        QVERIFY(c.showsList());
        QVERIFY(c.shows("familyEmpty"));
        QCOMPARE(actionable(c.harness, QStringLiteral("familyAddChild")), canCreate);
        QCOMPARE(c.shows("familyReason"), !canCreate);
        QCOMPARE(c.state()->reasonText(), reason);
        // A disabled button opens nothing.
        c.click(QStringLiteral("familyAddChild"));
        // Gives a dialog time to appear. Without this pause the refused rows could pass only
        // because the check ran too early.
        c.harness.settle(50);
        QCOMPARE(c.dialog() != nullptr, canCreate);
    }

    void failedLoadOffersRetry()
    {
        Cabinet c;
        // The queued 503 is used up by the first load, so the retry gets the standing answer with
        // three children.
        c.f.service.enqueue("GET", childrenPath, FakeResponse::json(503, "{}"));
        c.f.service.setAnswer("GET", childrenPath, FakeResponse::json(family(threeChildren)));
        QVERIFY2(c.open(), qPrintable(c.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return c.text("stateTitle") == QStringLiteral("Не удалось загрузить семью"); }));
        QCOMPARE(c.text("stateIcon"), QStringLiteral("cloud_off"));
        QCOMPARE(c.text("stateMessage"), QStringLiteral("Проверьте соединение и повторите загрузку."));
        QVERIFY(c.harness.click(c.harness.findInScene(QStringLiteral("stateAction"))));
        QVERIFY(c.showsList());
        // The failed load and the click on retry make two requests, so the page does not repeat a
        // failed load by itself.
        QCOMPARE(c.f.service.requestsTo(childrenPath).size(), 2);
    }

    // Follows one dialog from opening to the new child's page. The requests to childrenPath are
    // counted throughout: first load, refused POST, accepted POST, reload after creation, and
    // reload after the child's page closes, five in all.
    void creationKeepsItsRequestIdAndOpensTheNewChild()
    {
        Cabinet c;
        c.f.service.setAnswer("GET", childrenPath, FakeResponse::json(family(threeChildren)));
        // The new child's page loads itself as soon as it opens, so its answer must be ready
        // before the dialog is submitted.
        c.f.service.setAnswer("GET", childrenPath + "/c-new", FakeResponse::json(json({{"displayName", "Маша"}})));
        QVERIFY2(c.open(), qPrintable(c.harness.lastErrors()));
        QVERIFY(c.showsList());
        QVERIFY(c.click(QStringLiteral("familyAddChild")));
        QVERIFY(QmlHarness::waitFor([&] { return c.dialog() && shownItem(c.harness, QStringLiteral("createChildSubmit")); }));
        // This pointer is used only while the dialog is open. After the accepted POST the test
        // asks c.dialog() again instead.
        CreateChildDialogState *form = c.dialog();
        c.harness.settle(50);
        c.harness.screenshot(QStringLiteral("family_create_dialog"));

        // Without a date the form says so and sends nothing.
        QVERIFY(c.harness.type(c.harness.findInScene(QStringLiteral("createChildName")), QStringLiteral("Маша")));
        QVERIFY(c.harness.type(c.harness.findInScene(QStringLiteral("createChildCity")), QStringLiteral("Казань")));
        QVERIFY(c.harness.type(c.harness.findInScene(QStringLiteral("createChildEmail")), QStringLiteral("masha@mail.ru")));
        QVERIFY(c.harness.type(c.harness.findInScene(QStringLiteral("createChildPassword")), QStringLiteral("Secret12345x")));
        QVERIFY(c.click(QStringLiteral("createChildSubmit")));
        QCOMPARE(c.text("createChildError"), QStringLiteral("Выберите дату рождения ребёнка."));
        // Still only the first load: the missing date was caught before anything was sent.
        QCOMPARE(c.f.service.requestsTo(childrenPath).size(), 1);

        // The picker opens on 1 January ten years back; cancelling it keeps the field empty.
        QVERIFY(c.click(QStringLiteral("createChildBirthDate")));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(c.harness, QStringLiteral("birthDateConfirm")); }));
        // In 2030, for example, this gives 2020-01-01 and the day cell birthDay_2020-01-01.
        // Computing it from today keeps the test valid in any year.
        const QDate start(QDate::currentDate().year() - 10, 1, 1);
        QVERIFY(shownItem(c.harness, "birthDay_" + start.toString(Qt::ISODate)));
        QCOMPARE(c.harness.findInScene(QStringLiteral("birthDay_") + start.toString(Qt::ISODate))->property("selected").toBool(), true);
        c.harness.settle(50);
        c.harness.screenshot(QStringLiteral("family_create_dialog_picker"));
        QVERIFY(c.click(QStringLiteral("birthDateCancel")));
        QVERIFY(QmlHarness::waitFor([&] { return !shownItem(c.harness, QStringLiteral("birthDateConfirm")); }));
        QCOMPARE(form->birthDate(), QString());

        // The 7th lies in the month the picker opens on, so no paging is needed, and it differs
        // from the preselected 1st, so the result proves that the tapped day was taken.
        const QDate chosen(start.year(), 1, 7);
        QVERIFY(c.click(QStringLiteral("createChildBirthDate")));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(c.harness, "birthDay_" + chosen.toString(Qt::ISODate)); }));
        QVERIFY(c.harness.click(c.harness.findInScene("birthDay_" + chosen.toString(Qt::ISODate))));
        QVERIFY(c.click(QStringLiteral("birthDateConfirm")));
        QVERIFY(QmlHarness::waitFor([&] { return form->birthDate() == chosen.toString(Qt::ISODate); }));
        QCOMPARE(c.text("createChildBirthDate"), chosen.toString(Qt::ISODate));

        // A refusal keeps the dialog, its inputs and, for a retry, its request id.
        c.f.service.enqueue("POST", childrenPath, FakeResponse::held());
        QVERIFY(c.click(QStringLiteral("createChildSubmit")));
        // The first load plus this POST. The POST is held, so the busy state below lasts until
        // release().
        QVERIFY(c.f.service.waitForRequests(2));
        QCOMPARE(c.text("createChildSubmit"), QStringLiteral("Создаём…"));
        // While the answer is pending the form can be neither sent twice, closed nor edited. The
        // item's name serves as the failure message, since the loop would otherwise hide which one
        // was enabled.
        for (const char *name : {"createChildSubmit", "createChildCancel", "createChildName", "createChildBirthDate"})
            QVERIFY2(!c.harness.findInScene(QString::fromLatin1(name))->isEnabled(), name);
        c.harness.settle(50);
        c.harness.screenshot(QStringLiteral("family_create_dialog_busy"));
        // The service refuses whatever date was sent, so this checks how the code is turned into
        // text and not the age rule itself.
        QVERIFY(c.f.service.release(FakeResponse::json(422, R"({"code":"CHILD_AGE_6_TO_13_REQUIRED"})")));
        QVERIFY(QmlHarness::waitFor([&] { return !form->busy(); }));
        QCOMPARE(c.text("createChildError"), QStringLiteral("Для детского аккаунта нужен возраст от 6 до 14 лет (до 14-летия)."));
        const RecordedRequest first = c.f.service.requestsTo(childrenPath).last();
        QCOMPARE(first.method, QByteArray("POST"));
        QCOMPARE(first.json().value("dateOfBirth").toString(), chosen.toString(Qt::ISODate));
        QCOMPARE(first.json().value("identifier").toString(), QStringLiteral("masha@mail.ru"));
        // Kept for comparison with the second POST: resubmitting the same form must carry the same
        // id.
        const QString id = first.json().value("requestId").toString();

        c.f.service.enqueue("POST", childrenPath, FakeResponse::json(R"({"childId":"c-new"})"));
        QVERIFY(c.click(QStringLiteral("createChildSubmit")));
        // The dialog closes, the list reloads and the new child's page opens.
        QVERIFY(QmlHarness::waitFor([&] { return c.top() && c.top()->objectName() == QStringLiteral("familyChildScreen"); }));
        // Waits for the count because the reload and the opening of the child's page need not
        // finish in a fixed order.
        QVERIFY(QmlHarness::waitFor([&] { return c.f.service.requestsTo(childrenPath).size() == 4; }));
        const QList<RecordedRequest> sent = c.f.service.requestsTo(childrenPath);
        // Index 0 is the first load, 1 the refused POST, 2 the accepted POST and 3 the reload.
        QCOMPARE(sent.at(2).json().value("requestId").toString(), id);
        QCOMPARE(sent.at(3).method, QByteArray("GET"));
        QCOMPARE(c.top()->property("childId").toString(), QStringLiteral("c-new"));
        QVERIFY(QmlHarness::waitFor([&] { return !c.f.service.requestsTo(childrenPath + "/c-new").isEmpty(); }));
        QVERIFY(!c.dialog());

        // Closing the child's page reloads the list again.
        Navigator::instance()->pop();
        QVERIFY(QmlHarness::waitFor([&] { return c.f.service.requestsTo(childrenPath).size() == 5; }));
    }

    void cancelAndATappedChild()
    {
        Cabinet c;
        c.f.service.setAnswer("GET", childrenPath, FakeResponse::json(family(threeChildren)));
        c.f.service.setAnswer("GET", childrenPath + "/c-timur", FakeResponse::json(json({{"displayName", "Тимур"}})));
        QVERIFY2(c.open(), qPrintable(c.harness.lastErrors()));
        QVERIFY(c.showsList());
        QVERIFY(c.click(QStringLiteral("familyAddChild")));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(c.harness, QStringLiteral("createChildCancel")); }));
        QVERIFY(c.click(QStringLiteral("createChildCancel")));
        QVERIFY(QmlHarness::waitFor([&] { return !c.dialog(); }));
        // The family page and the one beneath it: cancelling closes the dialog without popping the
        // page. The next check shows that it does not reload the list either.
        QCOMPARE(Navigator::instance()->depth(), 2);
        QCOMPARE(c.f.service.requestsTo(childrenPath).size(), 1);

        // Rows count from 0, so familyChild_1 is the second child, c-timur, whose id must reach
        // the opened page.
        QVERIFY(c.harness.click(c.harness.findInScene(QStringLiteral("familyChild_1"))));
        QVERIFY(QmlHarness::waitFor([&] { return c.top()->objectName() == QStringLiteral("familyChildScreen"); }));
        QCOMPARE(c.top()->property("childId").toString(), QStringLiteral("c-timur"));
    }
};

// Supplies main() with an application object that can show windows, which the harness needs.
QTEST_MAIN(TestFamilyScreen)
#include "tst_family_screen.moc"

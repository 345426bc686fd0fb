/*
 * Tests the legal confirmations screen from its sentences and titles up to clicks in the loaded
 * QML page. Screen signs in, scripts the catalogue and loads the page; tests then act through the
 * items or directly on the state object and compare the cards, the message and the bodies the
 * service recorded. Answers have to be scripted before the action that asks for them. The main
 * path is read, tick, save and reload, with a retry that repeats the same request id.
 */
#include "legal_fixture.h"

#include "features/product/presentation/legal_catalog.h"
#include "features/product/presentation/legal_confirmations_screen_state.h"
#include "features/product/presentation/legal_rows_model.h"
#include "app/navigator.h"

#include <QUuid>

using namespace legal;

namespace {

QJsonObject unpublished(const QString &code)
{
    QJsonObject document = legal::document(code);
    document.insert("published", false);
    return document;
}

// The earlier grant has another revision and digest than the document itself, so a test can tell
// which pair a withdrawal sends.
QJsonObject withPreviousGrant(QJsonObject document)
{
    document.insert("previousGrant", QJsonObject{{"revisionId", "old-1"}, {"digest", "old-dg"}});
    return document;
}

// Accepted privacy, open terms, unpublished rules and another code that an earlier grant covers.
QJsonObject sampleCatalog(bool enabled = true)
{
    // The order fixes the row numbers used below: 0 PRIVACY, 1 TERMS, 2 RULES, 3 MARKETING.
    return catalog(QJsonArray{document("PRIVACY", true), document("TERMS"), unpublished("RULES"),
                              withPreviousGrant(document("MARKETING"))},
                   enabled);
}

struct Screen : SignedIn {
    QmlHarness harness{QSize(1280, 1200)};
    QQuickItem *screen = nullptr;

    void open(const QJsonObject &first)
    {
        // The page asks for the catalogue as it loads, so the answer has to be queued first.
        service.enqueue("GET", kCatalogPath, FakeResponse::json(json(first)));
        openPending();
        // Ends when the status leaves Loading, which a failed load does as well; it does not prove
        // that cards are there.
        QVERIFY(QmlHarness::waitFor([this] { return state()->loadStatus() != LegalConfirmationsScreenState::LoadStatus::Loading; }));
        harness.settle(30);
    }
    // Loads the page without waiting for the catalogue, for tests that watch the loading or the
    // failed state.
    void openPending()
    {
        screen = harness.loadModuleFile(QStringLiteral("features/product/presentation/LegalConfirmationsScreen.qml"),
                                        {{"controller", QVariant::fromValue(&controller)}});
        QVERIFY2(screen, qPrintable(harness.lastErrors()));
    }
    LegalConfirmationsScreenState *state() const { return screen->findChild<LegalConfirmationsScreenState *>(); }
    QVariantMap card(int row) const { return state()->cards()->row(row); }
    QQuickItem *item(const QString &name) const
    {
        if (QQuickItem *found = harness.find(name))
            return found;
        return harness.findInScene(name);
    }
    // The cards repeat the same object names, so the search starts at the card of the given code.
    // A missing card gives null, which callers that dereference the result must rule out.
    QQuickItem *inCard(const QString &code, const QString &name) const
    {
        QQuickItem *holder = item("documentCard-" + code);
        return holder ? holder->findChild<QQuickItem *>(name) : nullptr;
    }
    bool waitIdle() { return QmlHarness::waitFor([this] { return !state()->busy(); }); }
    // Opens a document's text and comes back with the page's own button.
    void read(const QString &code)
    {
        // Reading is what unlocks the tick box. The method returns only when the text page is
        // gone, so that the next click lands on the card again.
        QVERIFY(harness.click(inCard(code, "documentRead")));
        QVERIFY(QmlHarness::waitFor([this] { return shows(item("legalDocumentPage")); }));
        QVERIFY(harness.click(item("legalDocumentPage")->findChild<QQuickItem *>("legalDocumentReturn")));
        QVERIFY(QmlHarness::waitFor([this] { return !item("legalDocumentPage"); }));
    }
};

} // namespace

class TestLegalConfirmationsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sentences_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("hasCode");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("changed");
        QTest::newRow("adult") << "LEGAL_ADULT_SELF_REQUIRED" << true
            << "За ребёнка документы подтверждает законный представитель. Проверьте дату рождения в профиле." << true;
        QTest::newRow("revision") << "LEGAL_REVISION_CHANGED" << true << "Документ обновился. Прочитайте новую редакцию." << true;
        QTest::newRow("grant") << "LEGAL_GRANT_CHANGED" << true << "Состояние подтверждения изменилось. Список обновлён." << true;
        // A rate limit says nothing about the documents, so unlike the other LEGAL_ codes in this
        // table it does not count as a change.
        QTest::newRow("rate") << "LEGAL_RATE_LIMITED" << true << "Слишком много запросов. Повторите через 15 минут." << false;
        QTest::newRow("disabled") << "LEGAL_CONFIRMATIONS_DISABLED" << true << "Подтверждения ещё не включены оператором." << true;
        QTest::newRow("other code") << "OPERATION_FAILED" << true << "Нет подтверждения сервера. Повторите ту же операцию." << false;
        // The missing code is passed as nullopt, not as an empty string, and has its own sentence
        // about the connection; an unknown code advises repeating the operation.
        QTest::newRow("no code") << "" << false << "Нет подтверждения сервера. Повторите после восстановления связи." << false;
    }
    void sentences()
    {
        QFETCH(QString, code);
        QFETCH(bool, hasCode);
        QFETCH(QString, sentence);
        QFETCH(bool, changed);
        QCOMPARE(LegalCatalog::decisionSentence(hasCode ? std::optional<QString>(code) : std::nullopt), sentence);
        QCOMPARE(LegalCatalog::isChangedCode(code), changed);
    }

    void titles()
    {
        // A code without its own title, such as MARKETING, falls back to the plain word for a
        // document.
        const QList<std::pair<QString, QString>> cases{
            {"PRIVACY", "Ознакомлен с политикой конфиденциальности"},
            {"PROCESSING", "Даю согласие на обработку персональных данных"},
            {"TERMS", "Принимаю пользовательское соглашение"},
            {"RULES", "Ознакомлен с правилами игр и обязуюсь их соблюдать"},
            {"DISSEMINATION", "Отдельно разрешаю публикацию данных в рейтингах и итогах"},
            {"MARKETING", "Документ"},
        };
        for (const auto &[code, title] : cases)
            QCOMPARE(LegalCatalog::screenTitle(code), title);
    }

    void cardsFollowEachDocument()
    {
        Screen s;
        // Holding the answer keeps the page in its loading state until release(), so the indicator
        // can be observed without racing the reply.
        s.service.enqueue("GET", kCatalogPath, FakeResponse::held());
        s.openPending();
        QVERIFY(QmlHarness::waitFor([&] { return shows(s.item("documentsLoading")); }));
        QVERIFY(s.service.release(FakeResponse::json(json(sampleCatalog()))));
        QVERIFY(QmlHarness::waitFor([&] { return shows(s.item("documentsList")); }));
        s.harness.settle(30);
        QCOMPARE(s.state()->cards()->count(), 4);

        struct Expect { const char *status; bool read, box, save, withdraw; };
        // The flags follow from the entry: reading needs a published text; box and save need a
        // published document not yet accepted; withdrawing needs an acceptance or an earlier
        // grant. MARKETING is unaccepted but has the earlier grant, so it shows box, save and
        // withdraw together.
        const QList<std::pair<QString, Expect>> cases{
            {"PRIVACY", {"Подтверждено • редакция 3", true, false, false, true}},
            {"TERMS", {"Редакция 3 • не подтверждено", true, true, true, false}},
            {"RULES", {"Ещё не опубликован", false, false, false, false}},
            {"MARKETING", {"Редакция 3 • не подтверждено", true, true, true, true}},
        };
        for (int row = 0; row < cases.size(); ++row) {
            const auto &[code, expect] = cases.at(row);
            const QVariantMap card = s.card(row);
            QCOMPARE(card.value("code").toString(), code);
            QCOMPARE(card.value("statusLine").toString(), QString::fromUtf8(expect.status));
            QCOMPARE(card.value("readEnabled").toBool(), expect.read);
            QCOMPARE(card.value("boxShown").toBool(), expect.box);
            QCOMPARE(card.value("saveShown").toBool(), expect.save);
            QCOMPARE(card.value("withdrawShown").toBool(), expect.withdraw);
        }
        // The card uses the fallback title, not "Документ MARKETING" from the catalogue entry.
        QCOMPARE(s.card(3).value("title").toString(), QStringLiteral("Документ"));
        // Nothing can be ticked or saved before the text was read.
        QVERIFY(!s.inCard("TERMS", "documentBox")->isEnabled());
        QCOMPARE(textOf(s.inCard("TERMS", "documentBoxHint")), QStringLiteral("Сначала откройте документ"));
        QVERIFY(!s.inCard("TERMS", "documentSave")->isEnabled());
        QVERIFY(!shows(s.item("documentsDisabled")));
        s.harness.resize(QSize(1280, 820));
        s.harness.screenshot(QStringLiteral("legal-documents-screen"));
    }

    void readTickSaveAndRepeat()
    {
        Screen s;
        s.open(sampleCatalog());
        s.read("TERMS");
        QVERIFY(s.inCard("TERMS", "documentBox")->isEnabled());
        QVERIFY(!shows(s.inCard("TERMS", "documentBoxHint")));
        QVERIFY(s.harness.click(s.inCard("TERMS", "documentBox")));
        QVERIFY(s.inCard("TERMS", "documentBox")->property("checked").toBool());
        QVERIFY(s.inCard("TERMS", "documentSave")->isEnabled());

        // The save is held so that the locked controls can be checked while it is under way.
        // Withdrawing PRIVACY is locked too, as the busy state covers the whole page and not one
        // card.
        s.service.enqueue("POST", kCatalogPath, FakeResponse::held());
        QVERIFY(s.harness.click(s.inCard("TERMS", "documentSave")));
        // Two requests in total: the opening GET and this POST.
        QVERIFY(s.service.waitForRequests(2));
        for (const char *name : {"documentRead", "documentSave", "documentBox"})
            QVERIFY2(!s.inCard("TERMS", QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!s.inCard("PRIVACY", "documentWithdraw")->isEnabled());
        // Qt resends a request whose connection dropped once: both attempts find no server.
        s.service.enqueue("POST", kCatalogPath, FakeResponse::dropped());
        QVERIFY(s.service.release(FakeResponse::dropped()));
        QVERIFY(s.waitIdle());
        QCOMPARE(textOf(s.item("documentsMessage")), QStringLiteral("Нет подтверждения сервера. Повторите после восстановления связи."));
        // After a save without an answer the page keeps the body it sent. The button offers to
        // repeat it and the box is hidden, since the kept decision is no longer open to change.
        QCOMPARE(textOf(s.inCard("TERMS", "documentSave")), QStringLiteral("Повторить сохранение"));
        QVERIFY(!shows(s.inCard("TERMS", "documentBox")));
        QVERIFY(s.inCard("TERMS", "documentSave")->isEnabled());
        s.harness.resize(QSize(1280, 820));
        s.harness.screenshot(QStringLiteral("legal-documents-retry"));
        // Back to the tall window before the next click; the smaller size is only for the
        // screenshot.
        s.harness.resize(QSize(1280, 1200));

        QJsonObject after = sampleCatalog();
        QJsonArray documents = after.value("documents").toArray();
        documents.replace(1, document("TERMS", true));
        after.insert("documents", documents);
        // The POST answer carries no state. The card turns to confirmed only through the catalogue
        // read that follows, so both answers must be queued.
        s.service.enqueue("POST", kCatalogPath, FakeResponse::json("{}"));
        s.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(after)));
        QVERIFY(s.harness.click(s.inCard("TERMS", "documentSave")));
        // Two reads: the opening one and the reload after the save.
        QVERIFY(QmlHarness::waitFor([&] { return s.readsOf(kCatalogPath) == 2 && s.card(1).value("statusLine").toString().startsWith("Подтверждено"); }));
        QCOMPARE(textOf(s.item("documentsMessage")), QStringLiteral("Подтверждение сохранено."));

        // The network layer may resend a dropped request: what matters is one id for the whole save.
        QSet<QString> ids;
        for (const QJsonObject &body : s.bodiesTo(kCatalogPath)) {
            ids.insert(body.value("requestId").toString());
            QCOMPARE(body.value("action").toString(), QStringLiteral("ACCEPT"));
        }
        // The dropped attempts and the later retry are one save for the server, so the set of ids
        // must hold a single value however many POSTs were recorded.
        QCOMPARE(ids.size(), 1);
        QVERIFY(!QUuid::fromString(*ids.begin()).isNull());
        // Index 0 is the opening GET on the same path, so index 1 is the first POST. The raw bytes
        // are checked because a parsed object would lose the order of the fields.
        const QByteArray sent = s.service.requestsTo(kCatalogPath).at(1).body;
        QVERIFY(sent.endsWith("\",\"code\":\"TERMS\",\"revisionId\":\"terms-r1\",\"digest\":\"dg-terms\",\"action\":\"ACCEPT\"}"));
    }

    void withdrawAsksFirstAndSendsThePreviousGrant()
    {
        Screen s;
        s.open(sampleCatalog());
        QVERIFY(s.harness.click(s.inCard("MARKETING", "documentWithdraw")));
        QVERIFY(QmlHarness::waitFor([&] { return shows(s.item("questionNo")); }));
        QCOMPARE(textOf(s.item("questionNo")), QStringLiteral("Отмена"));
        s.harness.screenshot(QStringLiteral("legal-documents-withdraw-question"));
        QVERIFY(s.harness.click(s.item("questionNo")));
        s.harness.settle(50);
        // Answering no sends nothing; the single request is the opening GET.
        QCOMPARE(s.service.requests().size(), 1);

        s.service.enqueue("POST", kCatalogPath, FakeResponse::json("{}"));
        s.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(sampleCatalog())));
        QVERIFY(s.harness.click(s.inCard("MARKETING", "documentWithdraw")));
        QVERIFY(QmlHarness::waitFor([&] { return shows(s.item("questionYes")); }));
        QVERIFY(s.harness.click(s.item("questionYes")));
        // Waiting for the second read first makes sure that the withdrawal has started; the idle
        // check alone could pass before that.
        QVERIFY(QmlHarness::waitFor([&] { return s.readsOf(kCatalogPath) == 2; }));
        QVERIFY(s.waitIdle());
        QCOMPARE(textOf(s.item("documentsMessage")), QStringLiteral("Отзыв сохранён."));
        const QJsonObject body = s.bodiesTo(kCatalogPath).first();
        QCOMPARE(body.value("code").toString(), QStringLiteral("MARKETING"));
        // The withdrawal names the revision that was granted, "old-1", and not "marketing-r1", the
        // one shown now.
        QCOMPARE(body.value("revisionId").toString(), QStringLiteral("old-1"));
        QCOMPARE(body.value("digest").toString(), QStringLiteral("old-dg"));
        QCOMPARE(body.value("action").toString(), QStringLiteral("WITHDRAW"));
    }

    // A changed document drops the kept body and asks for a new reading.
    void changedRevisionNeedsANewReading()
    {
        Screen s;
        s.open(sampleCatalog());
        s.read("TERMS");
        // Ticks through the state object; the row number 1 is TERMS in sampleCatalog().
        s.state()->toggle(1);
        QJsonObject changed = sampleCatalog();
        QJsonArray documents = changed.value("documents").toArray();
        documents.replace(1, document("TERMS", false, "terms-r2"));
        changed.insert("documents", documents);
        // The 409 makes the page read the catalogue again on its own, so the new revision is
        // queued right behind it.
        s.service.enqueue("POST", kCatalogPath, FakeResponse::json(409, "{\"code\":\"LEGAL_REVISION_CHANGED\"}"));
        s.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(changed)));
        s.state()->save(1);
        QVERIFY(QmlHarness::waitFor([&] { return s.readsOf(kCatalogPath) == 2; }));
        QVERIFY(s.waitIdle());
        s.harness.settle(30);
        QCOMPARE(textOf(s.item("documentsMessage")), QStringLiteral("Документ обновился. Прочитайте новую редакцию."));
        // The normal wording, not the one for repeating, shows that the refused body was dropped.
        QCOMPARE(textOf(s.inCard("TERMS", "documentSave")), QStringLiteral("Сохранить подтверждение"));
        // The earlier reading counted for terms-r1 only, so for terms-r2 the box is locked and
        // unticked again.
        QVERIFY(!s.inCard("TERMS", "documentBox")->isEnabled());
        QVERIFY(!s.inCard("TERMS", "documentBox")->property("checked").toBool());

        s.read("TERMS");
        s.state()->toggle(1);
        s.service.enqueue("POST", kCatalogPath, FakeResponse::json("{}"));
        s.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(changed)));
        s.state()->save(1);
        // GET, POST, GET and POST make four. The reload after the second save is not waited for,
        // since only the POST bodies are compared.
        QVERIFY(s.service.waitForRequests(4));
        const QList<QJsonObject> bodies = s.bodiesTo(kCatalogPath);
        QCOMPARE(bodies.size(), 2);
        QCOMPARE(bodies.at(1).value("revisionId").toString(), QStringLiteral("terms-r2"));
        // A body for another revision is a new operation and needs its own id.
        QVERIFY(bodies.at(1).value("requestId") != bodies.at(0).value("requestId"));
    }

    // Pushed on the page stack, the back arrow takes the page off it.
    void backPopsThePage()
    {
        // Uses SignedIn without Screen because here the Navigator creates the page.
        SignedIn s;
        s.service.setAnswer("GET", kCatalogPath, FakeResponse::json(json(sampleCatalog())));
        QmlHarness harness;
        // The StackView hands itself to the Navigator on completion, so push() may be called only
        // after this load.
        QVERIFY2(harness.loadText("import QtQuick\nimport QtQuick.Controls.Basic\nimport Velmora\n"
                                  "StackView {\n id: stack\n initialItem: Item {}\n Component.onCompleted: Navigator.stack = stack\n}\n"),
                 qPrintable(harness.lastErrors()));
        Navigator *navigator = Navigator::instance();
        QVERIFY(navigator->push(QVariant::fromValue(Navigator::Page::LegalConfirmationsScreen),
                                {{"controller", QVariant::fromValue(&s.controller)}}));
        QCOMPARE(navigator->depth(), 2);
        // A StackView is busy during its transition, and the back arrow is clicked only once the
        // page has come to rest.
        QVERIFY(QmlHarness::waitFor([&] { return shows(harness.findInScene("documentsList")) && !harness.root()->property("busy").toBool(); }));
        QVERIFY(harness.click(harness.findInScene("titleBarBack")));
        QVERIFY(QmlHarness::waitFor([&] { return navigator->depth() == 1; }));
    }

    void switchedOffAndLoadFailure()
    {
        Screen s;
        s.open(sampleCatalog(false));
        QVERIFY(shows(s.item("documentsDisabled")));
        // With confirmations switched off no row offers a decision, not even TERMS, which would
        // show box and save otherwise. Reading stays possible.
        for (int row = 0; row < 4; ++row) {
            const QVariantMap card = s.card(row);
            QVERIFY(!card.value("boxShown").toBool() && !card.value("saveShown").toBool() && !card.value("withdrawShown").toBool());
        }
        QVERIFY(s.card(0).value("readEnabled").toBool());

        // A second screen with its own service, since the first has already loaded its catalogue.
        Screen f;
        f.service.enqueue("GET", kCatalogPath, FakeResponse::json(500, "{}"));
        f.openPending();
        QVERIFY(QmlHarness::waitFor([&] { return shows(f.item("documentsFailed")); }));
        QCOMPARE(textOf(f.item("documentsFailed")->findChild<QQuickItem *>("stateMessage")), QStringLiteral("Отметки не изменены."));
        f.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(sampleCatalog())));
        // The button of the failure panel starts a new load, which takes the answer queued just
        // above.
        QVERIFY(f.harness.click(f.item("documentsFailed")->findChild<QQuickItem *>("r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return shows(f.item("documentsList")); }));
    }
};

QTEST_MAIN(TestLegalConfirmationsScreen)
#include "tst_legal_confirmations_screen.moc"

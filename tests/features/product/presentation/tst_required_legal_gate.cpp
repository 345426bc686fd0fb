/*
 * Tests the gate that stops a player until the required documents are accepted, both for the
 * player and for a representative acting for a child. Gate hosts the QML item and spies on its two
 * signals; tests tick boxes or call the state object, then compare the recorded requests. A submit
 * posts the open documents in catalogue order, for a child then the participation grant, and reads
 * the status again; only that reading ends the gate with accepted(). Bodies are kept after a
 * failure so that a retry repeats their request ids.
 */
#include "legal_fixture.h"
#include "manual_clock.h"

#include "core/async/run_detached.h"
#include "features/product/presentation/legal_catalog.h"
#include "features/product/presentation/required_legal_gate_state.h"

#include <QSignalSpy>
#include <QUuid>

using namespace legal;

Q_DECLARE_METATYPE(QJsonObject)

namespace {

const QString kChildPath = QStringLiteral("/v1/player/legal-confirmations/children/c-1");
const QString kPermissionPath = QStringLiteral("/v1/player/family/children/c-1/participation-permission");
// Built from kPermissionPath, which must stay above: constants of one source file are initialised
// from top to bottom.
const QString kGrantPath = kPermissionPath + QStringLiteral("/grant");
const QString kRevokePath = kPermissionPath + QStringLiteral("/revoke");

QJsonObject identity()
{
    // The gate shows name and city as one line. Only the two digests travel further, as
    // identityDigest and identityPolicyDigest in the DISSEMINATION body.
    return QJsonObject{{"policyDigest", "pol-7"},
                       {"snapshot", QJsonObject{{"identityDigest", "id-42"}, {"displayName", "Иван Петров"}, {"city", "Казань"}}}};
}

QJsonObject participation(bool canGrant, bool allowed, bool photo = false)
{
    // linkVersion and the policy's version and digest come back unchanged in the grant body.
    // canGrant says whether the representative may decide, participationAllowed whether the
    // permission already stands.
    return QJsonObject{{"enabled", true},
                       {"canGrant", canGrant},
                       {"ownPermission", QJsonObject{{"participationAllowed", allowed}, {"publicPhotoAllowed", photo}}},
                       {"linkVersion", 4},
                       {"policy", QJsonObject{{"version", "p-2"}, {"digest", "pd-2"}, {"text", "Разрешаю участие."}}}};
}

// The gate in a window, as the shell or the child page hosts it.
struct Gate : SignedIn {
    QmlHarness harness{QSize(1280, 1200)};
    QQuickItem *gate = nullptr;
    // The spies can be made only once the QML item exists, hence the pointers. The counters return
    // 0 while they are empty.
    std::unique_ptr<QSignalSpy> acceptedSpy;
    std::unique_ptr<QSignalSpy> exitSpy;

    // With a catalogue the gate shows it at once and sends no first request; with nullopt it loads
    // by itself. The child flag switches it to the child's paths and wording.
    void open(const std::optional<QJsonObject> &initial, bool child = false)
    {
        QVariantMap properties{{"controller", QVariant::fromValue(&controller)}};
        if (initial)
            properties.insert("initialCatalog", initial->toVariantMap());
        if (child) {
            properties.insert("childId", "c-1");
            properties.insert("childName", "Алиса");
        }
        gate = harness.loadModuleFile(QStringLiteral("features/product/presentation/RequiredLegalGate.qml"), properties);
        QVERIFY2(gate, qPrintable(harness.lastErrors()));
        watch();
        // The sheet moves during its entrance, so clicks wait until it has arrived.
        QVERIFY(QmlHarness::waitFor([this] { return state()->entrance() >= 1.0; }));
    }

    void watch()
    {
        // The signals are declared in QML and have no C++ member pointers, so the spies use the
        // string form. Emissions before this call are not counted.
        acceptedSpy = std::make_unique<QSignalSpy>(gate, SIGNAL(accepted()));
        exitSpy = std::make_unique<QSignalSpy>(gate, SIGNAL(exit()));
    }
    int acceptedCount() const { return acceptedSpy ? int(acceptedSpy->count()) : 0; }
    int exitCount() const { return exitSpy ? int(exitSpy->count()) : 0; }

    RequiredLegalGateState *state() const { return gate->findChild<RequiredLegalGateState *>(); }
    QQuickItem *item(const QString &name) const
    {
        if (QQuickItem *found = harness.find(name))
            return found;
        return harness.findInScene(name);
    }
    // Reads the active property of the button's wrapper; the item to click is the r4ActionButton
    // inside it.
    bool acceptActive() const { return item("gateAccept")->property("active").toBool(); }
    // A click toggles, so a second call for the same code takes the tick away.
    void tick(const QString &code) { QVERIFY(harness.click(item("consentBox-" + code))); }
    void tickAll(const QStringList &codes)
    {
        for (const QString &code : codes)
            tick(code);
    }
    QQuickItem *inside(const QString &holder, const QString &name) const
    {
        return item(holder) ? item(holder)->findChild<QQuickItem *>(name) : nullptr;
    }
    void accept() { QVERIFY(harness.click(inside("gateAccept", "r4ActionButton"))); }
    // Ends at once if nothing has started, so it must follow a call that has already made the
    // state busy.
    bool waitIdle() { return QmlHarness::waitFor([this] { return !state()->busy(); }); }
};

} // namespace

class TestRequiredLegalGate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void acceptedRule_data()
    {
        QTest::addColumn<QJsonObject>("catalog");
        QTest::addColumn<bool>("accepted");
        // A required guardian does not undo five acceptances. The same flag does lock the boxes of
        // an unfinished catalogue, as unusableCatalogue() shows.
        QJsonObject guardian = acceptedCatalog();
        guardian.insert("guardianRequired", true);
        QTest::newRow("all five accepted") << acceptedCatalog() << true;
        QTest::newRow("guardian required is ignored") << guardian << true;
        QTest::newRow("switched off") << catalog(acceptedCatalog().value("documents").toArray(), false) << false;
        QJsonObject textEnabled = acceptedCatalog();
        // The text "true" is not the boolean true, and the rule must not convert it.
        textEnabled.insert("enabled", "true");
        QTest::newRow("enabled as text") << textEnabled << false;
        QTest::newRow("one not accepted") << catalog(requiredDocuments({"TERMS", "PRIVACY", "PROCESSING", "RULES"})) << false;

        // DISSEMINATION appears twice here, published but open in one entry and accepted but
        // unpublished in the other. Both conditions must hold in the same entry, so the two halves
        // do not add up.
        QJsonArray split = requiredDocuments({"TERMS", "PRIVACY", "PROCESSING", "RULES"});
        QJsonObject unpublishedAccepted = document("DISSEMINATION", true);
        unpublishedAccepted.insert("published", false);
        split.append(unpublishedAccepted); // one copy published, the other accepted
        QTest::newRow("twice, never both published and accepted") << catalog(split) << false;
        QJsonArray twice = split;
        // A third entry meets both conditions and is enough; the weaker duplicates do not spoil
        // it.
        twice.append(document("DISSEMINATION", true));
        QTest::newRow("twice, one copy published and accepted") << catalog(twice) << true;

        QJsonArray missing = requiredDocuments({"TERMS", "PRIVACY", "PROCESSING", "RULES", "DISSEMINATION"});
        // Takes out PRIVACY. The accepted MARKETING does not replace it, and the bare string
        // "PRIVACY" appended below is not an object and must be skipped without error.
        missing.removeAt(1);
        missing.append(document("MARKETING", true));
        missing.append(QJsonValue("PRIVACY"));
        QTest::newRow("a code missing, other entries ignored") << catalog(missing) << false;
        QTest::newRow("no documents") << QJsonObject{{"enabled", true}} << false;
    }
    void acceptedRule()
    {
        QFETCH(QJsonObject, catalog);
        QFETCH(bool, accepted);
        QCOMPARE(requiredLegalAccepted(catalog), accepted);
    }

    // Ticking, the bodies in catalogue order with their keys, the busy wording and one onAccepted.
    void acceptsInCatalogueOrder()
    {
        Gate g;
        QJsonArray documents = requiredDocuments({"TERMS"});
        documents.append(document("MARKETING"));
        QJsonObject shown = catalog(documents);
        shown.insert("identity", identity());
        g.open(shown);

        QCOMPARE(textOf(g.item("gateTitle")), QStringLiteral("Перед началом игры"));
        QCOMPARE(textOf(g.item("gateIdentity")), QStringLiteral("Иван Петров · Казань"));
        QVERIFY(!shows(g.item("gateUnavailable")));
        // Only the required codes get a line; MARKETING is in the catalogue but not shown.
        QVERIFY(!g.item("consent-MARKETING"));
        QCOMPARE(g.item("consentLink-RULES")->property("plainText").toString(), QStringLiteral("Принимаю правила турниров"));
        QCOMPARE(textOf(g.item("gateExit")), QStringLiteral("Выйти из аккаунта"));
        // The accepted one is ticked and locked.
        QVERIFY(g.item("consentBox-TERMS")->property("checked").toBool());
        QVERIFY(!g.item("consentBox-TERMS")->isEnabled());
        QVERIFY(!shows(g.item("gateParticipation")) && !shows(g.item("gateRevoke")));

        const QStringList open{"PRIVACY", "PROCESSING", "RULES", "DISSEMINATION"};
        // The button is checked before each tick, so it must stay inactive with four, three, two
        // and one box open and turn active after the last.
        for (const QString &code : open) {
            QVERIFY2(!g.acceptActive(), qPrintable(code));
            g.tick(code);
        }
        QVERIFY(g.acceptActive());
        g.tick("RULES");
        QVERIFY(!g.acceptActive());
        // RULES is now the box ticked last, yet the expected order of the posts still has it
        // before DISSEMINATION. The order therefore comes from the catalogue and not from the
        // clicks.
        g.tick("RULES");
        g.harness.resize(QSize(1280, 820));
        g.harness.screenshot(QStringLiteral("legal-gate-ticked"));
        g.harness.resize(QSize(1280, 1200));

        // The queued answer holds the first confirm so that the busy state can be seen; the other
        // three confirms take the standing answer set next.
        g.service.enqueue("POST", kCatalogPath, FakeResponse::held());
        g.service.setAnswer("POST", kCatalogPath, FakeResponse::json("{}"));
        // This reading after the confirms is what ends the gate: it finds the five documents
        // accepted.
        g.service.setAnswer("GET", kCatalogPath, FakeResponse::json(json(acceptedCatalog())));
        g.accept();
        // The catalogue was passed in, so the first recorded request is already the PRIVACY
        // confirm.
        QVERIFY(g.service.waitForRequests(1));
        QCOMPARE(g.inside("gateAccept", "r4ActionLabel")->property("text").toString(), QStringLiteral("Сохраняем…"));
        for (const char *name : {"gateRefresh", "gateExit", "consentBox-RULES"})
            QVERIFY2(!g.item(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(g.service.release(FakeResponse::json("{}")));
        QVERIFY(QmlHarness::waitFor([&] { return g.acceptedCount() == 1; }));
        // Leaves time for a second emission, which the next count would reveal.
        g.harness.settle(50);
        QCOMPARE(g.acceptedCount(), 1);

        const QList<RecordedRequest> posts = g.service.requestsTo(kCatalogPath);
        QStringList codes;
        for (const RecordedRequest &post : posts) {
            // The status read uses the same path and is filtered out. It comes after the confirms,
            // so index 3 of the unfiltered list is still the fourth POST.
            if (post.method != "POST")
                continue;
            codes << post.json().value("code").toString();
            // A1 is the access token from the scripted login.
            QCOMPARE(post.header("authorization"), QByteArray("Bearer A1"));
        }
        QCOMPARE(codes, open);
        const QJsonObject privacy = g.bodiesTo(kCatalogPath).first();
        QVERIFY(!QUuid::fromString(privacy.value("requestId").toString()).isNull());
        QVERIFY(posts.first().body.endsWith("\",\"code\":\"PRIVACY\",\"revisionId\":\"privacy-r1\",\"digest\":\"dg-privacy\",\"action\":\"ACCEPT\"}"));
        QVERIFY(posts.first().body.startsWith("{\"requestId\":\""));
        // Only the publication consent carries the identity digests.
        const RecordedRequest dissemination = posts.at(3);
        QVERIFY(dissemination.body.endsWith(
            "\",\"code\":\"DISSEMINATION\",\"revisionId\":\"dissemination-r1\",\"digest\":\"dg-dissemination\",\"action\":\"ACCEPT\",\"identityDigest\":\"id-42\",\"identityPolicyDigest\":\"pol-7\"}"));
        QVERIFY(g.state()->finished());
        // A finished gate keeps its refresh locked, so no further request can start from it.
        QVERIFY(!g.item("gateRefresh")->isEnabled());
    }

    // A failed post keeps every body; a retry repeats their ids, a changed revision gets a new one.
    void keptBodiesRepeatTheirIds()
    {
        Gate g;
        // Three documents are accepted already, so a submit sends exactly two bodies: RULES, then
        // DISSEMINATION.
        g.open(catalog(requiredDocuments({"TERMS", "PRIVACY", "PROCESSING"})));
        g.tickAll({"RULES", "DISSEMINATION"});
        g.service.enqueue("POST", kCatalogPath, FakeResponse::json("{}"));
        // The first confirm succeeds and the second fails, which leaves the server ahead of the
        // catalogue shown on the gate.
        g.service.enqueue("POST", kCatalogPath, FakeResponse::json(500, "{\"code\":\"INTERNAL\"}"));
        g.accept();
        QVERIFY(g.waitIdle());
        QCOMPARE(textOf(g.item("gateMessage")), RequiredLegalGateState::submitFailedSentence());
        QCOMPARE(g.readsOf(kCatalogPath), 0); // nothing reloaded after a failure
        // The ticks survive the failure, so the player can send again without a new click on the
        // boxes.
        QVERIFY(g.acceptActive());

        // The shown catalogue still lists both: both go again, with their first ids.
        QJsonArray changed = requiredDocuments({"TERMS", "PRIVACY", "PROCESSING"});
        // Index 3 is RULES, now with another revision. It takes effect only after the retry, when
        // the gate reads the catalogue.
        changed.replace(3, document("RULES", false, "rules-r2"));
        g.service.enqueue("POST", kCatalogPath, FakeResponse::json("{}"));
        g.service.enqueue("POST", kCatalogPath, FakeResponse::json("{}"));
        g.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(catalog(changed))));
        g.accept();
        QVERIFY(g.waitIdle());
        QList<QJsonObject> bodies = g.bodiesTo(kCatalogPath);
        QCOMPARE(bodies.size(), 4);
        // Whole bodies are compared, request id included. RULES is sent again although its first
        // POST succeeded, because no reading has told the gate so; the repeated id marks it as the
        // same operation.
        QCOMPARE(bodies.at(2), bodies.at(0));
        QCOMPARE(bodies.at(3), bodies.at(1));
        QVERIFY(g.acceptedCount() == 0);
        // The confirms went through but the reading still lists open documents, so the gate asks
        // again instead of emitting accepted().
        QCOMPARE(textOf(g.item("gateMessage")), RequiredLegalGateState::catalogChangedSentence());
        // The new catalogue shows unticked lines.
        QVERIFY(!g.item("consentBox-RULES")->property("checked").toBool());
        QVERIFY(!g.acceptActive());

        g.tickAll({"RULES", "DISSEMINATION"});
        g.service.setAnswer("POST", kCatalogPath, FakeResponse::json("{}"));
        g.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(acceptedCatalog())));
        g.accept();
        QVERIFY(QmlHarness::waitFor([&] { return g.acceptedCount() == 1; }));
        bodies = g.bodiesTo(kCatalogPath);
        QCOMPARE(bodies.size(), 6);
        // Bodies 0 to 3 are the two earlier rounds; 4 and 5 belong to this one. The kept RULES
        // body names rules-r1 and cannot be used for rules-r2, so a fresh one is made.
        QCOMPARE(bodies.at(4).value("revisionId").toString(), QStringLiteral("rules-r2"));
        QVERIFY(bodies.at(4).value("requestId") != bodies.at(0).value("requestId"));
        // DISSEMINATION did not change, so its body goes out a third time with its first id, even
        // after the catalogue was replaced.
        QCOMPARE(bodies.at(5), bodies.at(1));
    }

    void unusableCatalogue_data()
    {
        QTest::addColumn<QJsonObject>("shown");
        QTest::addColumn<bool>("guardian");
        QTest::newRow("switched off") << catalog(requiredDocuments(), false) << false;
        QJsonArray unpublished = requiredDocuments();
        // One unpublished required document makes the whole catalogue unusable: the boxes of the
        // others are locked as well.
        QJsonObject rules = unpublished.at(3).toObject();
        rules.insert("published", false);
        unpublished.replace(3, rules);
        QTest::newRow("a required code unpublished") << catalog(unpublished) << false;
        QJsonObject guardian = catalog(requiredDocuments());
        guardian.insert("guardianRequired", true);
        QTest::newRow("guardian required") << guardian << true;
    }
    void unusableCatalogue()
    {
        QFETCH(QJsonObject, shown);
        QFETCH(bool, guardian);
        Gate g;
        g.open(shown);
        // The two notices exclude each other: a required guardian shows its own hint and not the
        // one about unavailable documents.
        QCOMPARE(shows(g.item("gateUnavailable")), !guardian);
        QCOMPARE(textOf(g.item("gateUnavailable")), QStringLiteral("Документы пока недоступны. Попробуйте позже."));
        QCOMPARE(shows(g.item("gateGuardianHint")), guardian);
        for (const char *code : {"TERMS", "PRIVACY", "RULES", "DISSEMINATION"})
            QVERIFY2(!g.item("consentBox-" + QString::fromLatin1(code))->isEnabled(), code);
        // Goes past the locked box straight to the state, which has to refuse the tick by itself.
        g.state()->toggle("TERMS");
        QVERIFY(!g.acceptActive());
        // Refresh and exit stay usable, otherwise the player would be stuck behind a gate that
        // cannot be completed.
        QVERIFY(enabledItem(g.item("gateRefresh")) && enabledItem(g.item("gateExit")));
        if (guardian)
            g.harness.screenshot(QStringLiteral("legal-gate-guardian"));

        // A refresh that finds everything accepted ends the gate without a confirm.
        g.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(acceptedCatalog())));
        QVERIFY(g.harness.click(g.item("gateRefresh")));
        QVERIFY(QmlHarness::waitFor([&] { return g.acceptedCount() == 1; }));
        // Nothing was posted: the reading alone was enough to end the gate.
        QVERIFY(g.bodiesTo(kCatalogPath).isEmpty());
    }

    void representativeGrant()
    {
        Gate g;
        QJsonObject shown = catalog(requiredDocuments({"TERMS", "PRIVACY", "PROCESSING", "RULES"}));
        shown.insert("participation", participation(true, false));
        // Without a given catalogue the child's gate makes two reads, the documents first and the
        // permission second. The answers are queued by path, and the order is checked below.
        g.service.enqueue("GET", kChildPath, FakeResponse::json(json(catalog(requiredDocuments({"TERMS", "PRIVACY", "PROCESSING", "RULES"})))));
        g.service.enqueue("GET", kPermissionPath, FakeResponse::json(json(participation(true, false))));
        g.open(std::nullopt, true);
        QVERIFY(QmlHarness::waitFor([&] { return g.state()->loadStatus() == RequiredLegalGateState::LoadStatus::Loaded; }));
        QCOMPARE(g.service.requests().at(0).path, kChildPath);
        QCOMPARE(g.service.requests().at(1).path, kPermissionPath);
        QCOMPARE(textOf(g.item("gateTitle")), QStringLiteral("Документы за ребёнка"));
        QCOMPARE(textOf(g.item("gateExit")), QStringLiteral("Назад"));
        QVERIFY(shows(g.item("gateParticipation")));
        QVERIFY(!shows(g.item("gateRevoke")));

        // The one open document is ticked, but a representative also has to give the participation
        // permission before the button becomes active.
        g.tick("DISSEMINATION");
        QVERIFY(!g.acceptActive()); // the permission is still missing
        QVERIFY(g.harness.click(g.item("participationBox")));
        QVERIFY(g.acceptActive());
        g.harness.resize(QSize(1280, 820));
        g.harness.screenshot(QStringLiteral("legal-gate-representative"));
        g.harness.resize(QSize(1280, 1200));

        // The policy opens as a text page over the gate.
        QVERIFY(g.harness.click(g.item("participationPolicy")));
        QVERIFY(QmlHarness::waitFor([&] { return shows(g.item("legalDocumentPage")); }));
        QCOMPARE(textOf(g.inside("legalDocumentPage", "titleBarTitle")), QStringLiteral("Разрешение представителя"));
        QCOMPARE(textOf(g.item("legalDocumentVersion")), QStringLiteral("Редакция p-2"));
        // Escape closes only the text page; the gate below ignores that key, as
        // entranceBackAndExit() checks.
        g.harness.pressKey(Qt::Key_Escape);
        QVERIFY(QmlHarness::waitFor([&] { return !g.item("legalDocumentPage"); }));

        g.service.enqueue("POST", kChildPath, FakeResponse::json("{}"));
        // The document confirm succeeds and the grant after it fails, so the retry has to deal
        // with both kept bodies.
        g.service.enqueue("POST", kGrantPath, FakeResponse::json(500, "{}"));
        g.accept();
        QVERIFY(g.waitIdle());
        QCOMPARE(textOf(g.item("gateMessage")), RequiredLegalGateState::submitFailedSentence());
        const RecordedRequest grant = g.service.requestsTo(kGrantPath).first();
        QVERIFY(grant.body.startsWith("{\"requestId\":\""));
        // The values come from participation(): link version 4, policy "p-2" with digest "pd-2".
        // The photo box was not ticked, so allowPublicPhoto is sent as false and not left out.
        QVERIFY(grant.body.endsWith("\",\"confirmed\":true,\"linkVersion\":4,\"policyVersion\":\"p-2\",\"policyDigest\":\"pd-2\",\"allowPublicPhoto\":false}"));

        // Ticking the photo line drops the kept grant: the next one has a new id.
        QVERIFY(g.harness.click(g.item("photoBox")));
        g.service.enqueue("POST", kChildPath, FakeResponse::json("{}"));
        g.service.enqueue("POST", kGrantPath, FakeResponse::json("{}"));
        QJsonObject done = acceptedCatalog();
        g.service.enqueue("GET", kChildPath, FakeResponse::json(json(done)));
        // The gate needs both readings to agree, the documents accepted and the permission given,
        // before it emits accepted().
        g.service.enqueue("GET", kPermissionPath, FakeResponse::json(json(participation(true, true, true))));
        g.accept();
        QVERIFY(QmlHarness::waitFor([&] { return g.acceptedCount() == 1; }));
        const QList<QJsonObject> grants = g.bodiesTo(kGrantPath);
        QCOMPARE(grants.size(), 2);
        // The photo choice is part of the grant, so a changed choice is another operation. Reusing
        // the old id would present two different bodies as one request.
        QVERIFY(grants.at(1).value("requestId") != grants.at(0).value("requestId"));
        QCOMPARE(grants.at(1).value("allowPublicPhoto"), QJsonValue(true));
        // The unaccepted document went again with its first id.
        const QList<QJsonObject> confirms = g.bodiesTo(kChildPath);
        QCOMPARE(confirms.size(), 2);
        // The document confirm had nothing to do with the photo box and is repeated whole,
        // although the server had already taken it.
        QCOMPARE(confirms.at(1), confirms.at(0));
    }

    void representativeWithoutRightToGrant()
    {
        Gate g;
        QJsonObject shown = catalog(requiredDocuments());
        // The first false is canGrant: this representative may look at the permission but not give
        // it.
        shown.insert("participation", participation(false, false));
        g.open(shown, true);
        g.tickAll({"TERMS", "PRIVACY", "PROCESSING", "RULES", "DISSEMINATION"});
        QVERIFY(!g.item("participationBox")->isEnabled());
        QVERIFY(!g.item("photoBox")->isEnabled());
        // Sets the tick past the disabled box; the button must stay inactive because the right to
        // grant is missing, not just the tick.
        g.state()->setParticipationTicked(true);
        QVERIFY(!g.acceptActive());
        // Calls submit() directly, as a click on the inactive button would not test the state's
        // own guard.
        g.state()->submit();
        g.harness.settle(50);
        // Submitting anyway confirms nothing and sends no grant.
        QVERIFY(g.service.requestsTo(kGrantPath).isEmpty());
    }

    void revokeAsksFirst()
    {
        Gate g;
        QJsonObject shown = acceptedCatalog();
        shown.insert("participation", participation(true, true, true));
        g.open(shown, true);
        // A permission that already stands is shown ticked and locked; taking it back goes through
        // the separate revoke button.
        QVERIFY(g.item("participationBox")->property("checked").toBool());
        QVERIFY(!g.item("participationBox")->isEnabled());
        QVERIFY(shows(g.item("gateRevoke")));

        QVERIFY(g.harness.click(g.item("gateRevoke")));
        QVERIFY(QmlHarness::waitFor([&] { return shows(g.item("questionNo")); }));
        g.harness.screenshot(QStringLiteral("legal-gate-revoke-question"));
        QVERIFY(g.harness.click(g.item("questionNo")));
        g.harness.settle(100);
        // The catalogue was passed in and the answer was no, so the service has seen no request so
        // far.
        QVERIFY(g.service.requests().isEmpty());

        g.service.enqueue("POST", kRevokePath, FakeResponse::json(500, "{}"));
        QVERIFY(g.harness.click(g.item("gateRevoke")));
        QVERIFY(QmlHarness::waitFor([&] { return shows(g.item("questionYes")); }));
        QVERIFY(g.harness.click(g.item("questionYes")));
        QVERIFY(g.service.waitForRequests(1));
        QVERIFY(g.waitIdle());
        QCOMPARE(textOf(g.item("gateMessage")), RequiredLegalGateState::revokeFailedSentence());

        QJsonObject revoked = acceptedCatalog();
        g.service.enqueue("POST", kRevokePath, FakeResponse::json("{}"));
        g.service.enqueue("GET", kChildPath, FakeResponse::json(json(revoked)));
        g.service.enqueue("GET", kPermissionPath, FakeResponse::json(json(participation(true, false))));
        // Runs the revocation itself, without the question, and waits for the task to end.
        waitTask(g.state()->runRevoke());
        QVERIFY(QmlHarness::waitFor([&] { return !shows(g.item("gateRevoke")); }));
        const QList<QJsonObject> revokes = g.bodiesTo(kRevokePath);
        QCOMPARE(revokes.size(), 2);
        // The body carries a request id and nothing else; the child is named by the path.
        QCOMPARE(revokes.at(1).keys(), QStringList{"requestId"});
        // A revoke keeps no body after a failure, unlike the confirms and the grant: the second
        // try has a new id.
        QVERIFY(revokes.at(1).value("requestId") != revokes.at(0).value("requestId"));
        QVERIFY(!g.item("participationBox")->property("checked").toBool());
        // The documents are still accepted, but without the permission the readings after the
        // revoke must not end the gate.
        QCOMPARE(g.acceptedCount(), 0);
    }

    // Whatever overlaps, onAccepted runs once and nothing is sent after it.
    void acceptedOnce()
    {
        Gate g;
        g.open(catalog(requiredDocuments({"TERMS", "PRIVACY", "PROCESSING", "RULES"})));
        // A standing answer holds any GET, so both refreshes stay open together.
        g.service.setAnswer("GET", kCatalogPath, FakeResponse::held());
        QVERIFY(g.harness.click(g.item("gateRefresh")));
        // A refresh does not lock its button, so the second click sends a second request. Both
        // answers then say accepted and only one may count.
        QVERIFY(g.harness.click(g.item("gateRefresh")));
        QVERIFY(QmlHarness::waitFor([&] { return g.service.heldCount() == 2; }));
        QVERIFY(g.service.release(FakeResponse::json(json(acceptedCatalog()))));
        QVERIFY(g.service.release(FakeResponse::json(json(acceptedCatalog()))));
        QVERIFY(QmlHarness::waitFor([&] { return g.acceptedCount() == 1; }));
        g.harness.settle(100);
        QCOMPARE(g.acceptedCount(), 1);

        // A refresh that answers during a submit ends the gate; the submit then stops.
        Gate h;
        h.open(catalog(requiredDocuments({"TERMS", "PRIVACY", "PROCESSING"})));
        h.tickAll({"RULES", "DISSEMINATION"});
        h.service.setAnswer("POST", kCatalogPath, FakeResponse::held());
        h.accept();
        QVERIFY(h.service.waitForRequests(1));
        h.service.enqueue("GET", kCatalogPath, FakeResponse::json(json(acceptedCatalog())));
        // Called on the state because the refresh button is locked during a submit.
        h.state()->refresh();
        QVERIFY(QmlHarness::waitFor([&] { return h.acceptedCount() == 1; }));
        // The confirm of RULES answers after the gate has ended. The submit must notice this and
        // stop before DISSEMINATION.
        QVERIFY(h.service.release(FakeResponse::json("{}")));
        h.harness.settle(150);
        QCOMPARE(h.acceptedCount(), 1);
        QCOMPARE(h.bodiesTo(kCatalogPath).size(), 1);
        // The only GET is the refresh; the stopped submit makes no status read of its own.
        QCOMPARE(h.readsOf(kCatalogPath), 1);
        // On a finished gate submitting and leaving do nothing: no exit signal, and the requests
        // stay at one POST and one GET.
        h.state()->submit();
        h.state()->leave();
        h.harness.settle(50);
        QCOMPARE(h.exitCount(), 0);
        QCOMPARE(h.service.requests().size(), 2);
    }

    void loadAndRefreshFailures()
    {
        Gate g;
        g.service.enqueue("GET", kCatalogPath, FakeResponse::held());
        g.open(std::nullopt);
        QVERIFY(shows(g.item("gateProgress")));
        QVERIFY(g.service.release(FakeResponse::json(503, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return shows(g.item("gateLoadFailed")); }));
        QCOMPARE(textOf(g.inside("gateLoadFailed", "stateTitle")), QStringLiteral("Не удалось загрузить документы"));
        g.harness.screenshot(QStringLiteral("legal-gate-load-failed"));

        // During the retry the panel stays until the answer.
        g.service.enqueue("GET", kCatalogPath, FakeResponse::held());
        QVERIFY(g.harness.click(g.inside("gateLoadFailed", "r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return g.service.heldCount() == 1; }));
        // The failure panel is not swapped for the loading indicator during a retry; it goes only
        // when the content can be shown.
        QVERIFY(shows(g.item("gateLoadFailed")));
        QVERIFY(g.service.release(FakeResponse::json(json(catalog(requiredDocuments())))));
        QVERIFY(QmlHarness::waitFor([&] { return shows(g.item("gateContent")); }));

        g.service.enqueue("GET", kCatalogPath, FakeResponse::dropped());
        QVERIFY(g.harness.click(g.item("gateRefresh")));
        QVERIFY(QmlHarness::waitFor([&] { return textOf(g.item("gateMessage")) == RequiredLegalGateState::refreshFailedSentence(); }));
        // A failed refresh leaves the loaded catalogue on screen and adds a message, whereas a
        // failed first load has only the panel to show.
        QVERIFY(shows(g.item("gateContent")));
        QCOMPARE(g.acceptedCount(), 0);
    }

    // An answer that arrives after the gate went away changes nothing and sends nothing.
    void lateAnswersAreDropped_data()
    {
        // The step selects which request is open when the gate is destroyed: 0 the first load, 1 a
        // confirm, 2 a refresh.
        QTest::addColumn<int>("step");
        QTest::newRow("first load") << 0;
        QTest::newRow("a confirm of the submit") << 1;
        QTest::newRow("a status refresh") << 2;
    }
    void lateAnswersAreDropped()
    {
        QFETCH(int, step);
        Gate g;
        if (step == 0) {
            g.service.enqueue("GET", kCatalogPath, FakeResponse::held());
            g.open(std::nullopt);
        } else {
            g.open(catalog(requiredDocuments({"TERMS", "PRIVACY", "PROCESSING", "RULES"})));
            // Completes the ticks, without which accept() would have nothing to send in step 1.
            g.tick("DISSEMINATION");
            if (step == 1) {
                g.service.enqueue("POST", kCatalogPath, FakeResponse::held());
                g.accept();
            } else {
                g.service.enqueue("GET", kCatalogPath, FakeResponse::held());
                g.state()->refresh();
            }
        }
        // The request must have reached the service before the gate is deleted, or there would be
        // no late answer to test.
        QVERIFY(QmlHarness::waitFor([&] { return g.service.heldCount() == 1; }));
        QPointer<RequiredLegalGateState> state = g.state();
        // Destroys the state along with the item, which the QPointer proves. From here g.gate
        // dangles, so state() must not be called; the spies and the service remain usable.
        delete g.gate;
        QVERIFY(!state);
        QVERIFY(g.service.release(FakeResponse::json(json(acceptedCatalog()))));
        g.harness.settle(150);
        // The late answer says accepted, and still no follow-up request or signal may come from
        // it.
        QCOMPARE(g.service.requests().size(), 1);
        QCOMPARE(g.acceptedCount(), 0);
    }

    // The entrance plays on the app clock even under reduced motion; back never closes the gate;
    // the exit is the host's.
    void entranceBackAndExit()
    {
        ManualClock clock;
        // Installed before the gate is loaded, so the entrance stands at 0 until the test moves
        // the time.
        clock.install();
        Gate g;
        // Gate::open() cannot be used here: it waits for the entrance to finish, which never
        // happens while the clock stands still.
        QVariantMap properties{{"controller", QVariant::fromValue(&g.controller)},
                               {"initialCatalog", catalog(requiredDocuments()).toVariantMap()}};
        g.gate = g.harness.loadModuleFile(QStringLiteral("features/product/presentation/RequiredLegalGate.qml"), properties);
        QVERIFY(g.gate);
        g.watch();
        QQuickItem *sheet = g.item("gateSheet");
        // The resting place puts the sheet's lower edge on the window's lower edge. The start lies
        // one sheet height lower: with a window of 1200 and a sheet of 500, it moves from 1200,
        // just out of sight, to 700.
        const qreal placed = g.harness.window().height() - sheet->height();
        QCOMPARE(g.state()->entrance(), 0.0);
        QCOMPARE(sheet->y(), placed + sheet->height());
        clock.advance(240);
        // After 240 of 480 the time is half over; a linear entrance would stand at 0.5.
        QVERIFY(g.state()->entrance() > 0.8 && g.state()->entrance() < 1.0); // ease-out: most of the way
        clock.advance(240);
        QCOMPARE(g.state()->entrance(), 1.0);
        g.harness.settle(20);
        QCOMPARE(sheet->y(), placed);
        // The sheet keeps a width of 560 in a window of 1280 instead of filling it.
        QCOMPARE(sheet->width(), 560.0);

        g.harness.pressKey(Qt::Key_Escape);
        g.harness.pressKey(Qt::Key_Back);
        g.harness.settle(20);
        QVERIFY(g.gate->isVisible());
        QCOMPARE(g.exitCount(), 0);

        // A document's link opens its text page; the gate stays as it was.
        QVERIFY(g.harness.click(g.item("consentLink-TERMS")));
        QVERIFY(QmlHarness::waitFor([&] { return shows(g.item("legalDocumentPage")); }));
        // The page takes the title from the catalogue entry, unlike the consent line on the gate,
        // which has its own wording.
        QCOMPARE(textOf(g.inside("legalDocumentPage", "titleBarTitle")), QStringLiteral("Документ TERMS"));
        QCOMPARE(textOf(g.item("legalDocumentVersion")), QStringLiteral("Редакция 3"));
        QCOMPARE(textOf(g.item("legalDocumentText")), QStringLiteral("Текст документа TERMS"));
        g.harness.screenshot(QStringLiteral("legal-gate-document-page"));
        QVERIFY(g.harness.click(g.inside("legalDocumentPage", "titleBarBack")));
        QVERIFY(QmlHarness::waitFor([&] { return !g.item("legalDocumentPage"); }));
        // Opening the text does not tick the box; consent needs its own click.
        QVERIFY(!g.item("consentBox-TERMS")->property("checked").toBool());

        QVERIFY(g.harness.click(g.item("gateExit")));
        // The gate only reports the wish to leave. It neither hides itself nor signs out.
        QCOMPARE(g.exitCount(), 1);
        // Takes the local clock out of use before it goes out of scope.
        Clock::setCurrent(nullptr);
    }

    // Over a stand-in shell: the shell stays drawn and takes no input; the exit signs out.
    void overTheShell()
    {
        SignedIn s;
        QmlHarness harness;
        // The shell is disabled until legalAccepted turns true, and the gate lies over it with an
        // empty background, so the shell stays visible underneath. shellClicks counts the clicks
        // that get through.
        const QByteArray qml = "\n"
"import QtQuick\n"
"import Velmora\n"
"Item {\n"
"    id: shell\n"
"    property AuthController controller\n"
"    property var catalog\n"
"    property int shellClicks: 0\n"
"    property bool legalAccepted: false\n"
"    R4DetailScaffold {\n"
"        anchors.fill: parent\n"
"        enabled: shell.legalAccepted\n"
"        Column {\n"
"            spacing: 16\n"
"            padding: 24\n"
"            Text { text: \"Главная\"; font: ArenaTheme.headlineLarge; color: ArenaTheme.headlineColor }\n"
"            ArenaButton { objectName: \"shellButton\"; text: \"Все турниры\"; onClicked: shell.shellClicks++ }\n"
"        }\n"
"    }\n"
"    RequiredLegalGate {\n"
"        objectName: \"overShellGate\"\n"
"        anchors.fill: parent\n"
"        visible: !shell.legalAccepted\n"
"        controller: shell.controller\n"
"        initialCatalog: shell.catalog\n"
"        background: Component { Item {} }\n"
"        onAccepted: shell.legalAccepted = true\n"
"    }\n"
"}\n"
"";
        QJsonObject shown = catalog(requiredDocuments({"TERMS", "PRIVACY"}));
        shown.insert("identity", identity());
        QQuickItem *root = harness.loadText(qml, {{"controller", QVariant::fromValue(&s.controller)},
                                                  {"catalog", shown.toVariantMap()}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        auto *state = root->findChild<RequiredLegalGateState *>();
        QVERIFY(QmlHarness::waitFor([&] { return state->entrance() >= 1.0; }));
        QQuickItem *gate = root->findChild<QQuickItem *>("overShellGate");
        QVERIFY(gate);
        QSignalSpy exits(gate, SIGNAL(exit()));
        harness.screenshot(QStringLiteral("legal-gate-over-shell"));

        // A raw click at a point of the window tests what lies there, while the click on the
        // button aims at a known item. Neither may reach the shell.
        QTest::mouseClick(&harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 110));
        QVERIFY(harness.click(root->findChild<QQuickItem *>("shellButton")));
        QCOMPARE(root->property("shellClicks").toInt(), 0);

        // Scripted before the exit, because the sign-out that follows sends this request.
        s.service.setAnswer("POST", QStringLiteral("/v1/auth/logout"), FakeResponse::json("{}"));
        QVERIFY(harness.click(root->findChild<QQuickItem *>("gateExit")));
        QVERIFY(QmlHarness::waitFor([&] { return exits.count() == 1; }));
        // The host's answer to the exit.
        runDetached(s.controller.logout());
        // The session ends through the host's logout() call; the gate itself contributes only the
        // exit signal counted above.
        QVERIFY(QmlHarness::waitFor([&] { return s.controller.status() == AuthController::AuthStatus::SignedOut; }));
    }
};

QTEST_MAIN(TestRequiredLegalGate)
#include "tst_required_legal_gate.moc"

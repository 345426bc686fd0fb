// The signed-in shell against the fake service: its two first requests, the documents gate and
// the input it holds back, the retry panels, the unfinished game as the shell's whole content,
// the two navigation layouts, and the notification router.
#include "../product_fixture.h"

#include "app/navigator.h"
#include "presentation_v4/features/tournaments/tournaments_section_state.h"
#include "presentation_v4/product_sections/product_v4_app_state.h"

#include <QtTest>

// Lets the enum be a column type in routes_data() and be fetched back in routes().
Q_DECLARE_METATYPE(ProductV4AppState::Destination)

namespace {

// The shell requests the first two paths when it loads, so a test has to prepare their answers
// before load(). The history path is read when a notification points to a tournament result.
const QString legalPath = QStringLiteral("/v1/player/legal-confirmations");
const QString activePath = QStringLiteral("/v1/player/realtime/active");
const QString historyPath = QStringLiteral("/v1/player/history");

// Every required document published and accepted.
QByteArray acceptedCatalogueText()
{
    QJsonArray documents;
    for (const char *code : {"PRIVACY", "PROCESSING", "TERMS", "RULES", "DISSEMINATION"})
        documents.append(QJsonObject{{"code", code}, {"published", true}, {"accepted", true}});
    return QJsonDocument(QJsonObject{{"enabled", true}, {"documents", documents}}).toJson(QJsonDocument::Compact);
}
// Built during static initialisation from the function above; it depends on no other global in
// this file.
const QByteArray acceptedCatalogue = acceptedCatalogueText();
// One published document that is not accepted is enough to open the gate.
const QByteArray openCatalogue = R"({"enabled":true,"documents":[{"code":"PRIVACY","published":true,"accepted":false}]})";
// The session id s-1 is what the live game page is later expected to receive in its launch data.
const QByteArray runningGame = R"({"active":true,"tournamentId":"t-1","sessionId":"s-1","streams":["game:s-1"],"moduleId":"individual"})";
const QByteArray noGame = R"({"active":false})";

// The shell is the first page of a real StackView, which is handed to Navigator on completion.
// Pages opened by the router therefore land above it, and a depth of 1 means that the shell alone
// is on the stack. The alias lets load() pass the controller from outside.
const QByteArray shellInStack = R"(
import QtQuick
import QtQuick.Controls.Basic
import Velmora
Item {
    property alias controller: shell.controller
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: ProductV4App { id: shell }
        Component.onCompleted: Navigator.stack = stack
    }
}
)";

} // namespace

// Each test prepares the service's answers, calls load() and then waits for a visible result,
// because the requests finish asynchronously. A held answer freezes the shell between request and
// reply, so a waiting state can be examined before release() lets it go on.
class TestProductV4App : public QObject {
    Q_OBJECT
private:
    // Owns the fake service and the controller that the scene uses, so it has to outlive the
    // harness.
    std::unique_ptr<ProductFixture> f;
    std::unique_ptr<QmlHarness> harness;
    // Not owned here. load() reads it from the scene, so it is usable after load() and not beyond
    // that harness.
    ProductV4AppState *app = nullptr;

    // Builds a new window and scene, so item pointers from an earlier load are no longer valid. On
    // a QML error it prints the messages and returns false, which the caller's QVERIFY turns into
    // a failure.
    bool load(QSize size = QSize(1280, 820))
    {
        harness = std::make_unique<QmlHarness>(size);
        if (!harness->loadText(shellInStack, {{QStringLiteral("controller"), QVariant::fromValue(f->controller.get())}})) {
            qWarning().noquote() << harness->lastErrors();
            return false;
        }
        app = qobject_cast<ProductV4AppState *>(harness->findInScene(QStringLiteral("productShell"))
                                                    ->property("shellState").value<QObject *>());
        // The cast gives null if the property holds some other type, and the load then counts as
        // failed.
        return app != nullptr;
    }
    // Asks whether the item is visible, not merely whether it exists; a section that was left can
    // be in the scene and still not be shown.
    bool shown(const char *name) const { return shownItem(*harness, QString::fromLatin1(name)); }
    // Searches afresh on each call and gives null when there is no such item, so !item(...) claims
    // that the item was not created, which is stronger than !shown(...).
    QQuickItem *item(const char *name) const { return harness->findInScene(QString::fromLatin1(name)); }
    // isEnabled() is the effective state, with the ancestors included. A disabled item also cuts
    // off its children from mouse and keyboard.
    bool inputAllowed() const { return item("shellApplication")->isEnabled(); }
    // The live game page's state: its result page's "Завершить просмотр" and its leave dialog's
    // "Выйти" run the shell's callbacks.
    QObject *liveGame() const { return item("liveGameScreen")->findChild<QObject *>(QStringLiteral("liveGameState")); }
    // Action buttons share one object name, so the search starts inside the panel; a search of the
    // whole scene could find another button.
    bool pressRetry(const char *panel)
    {
        return harness->click(item(panel)->findChild<QQuickItem *>(QStringLiteral("r4ActionButton")));
    }
    // Counts since init(), because the service is new for each test. The totals in a test
    // therefore include the request made by load().
    int requestsTo(const QString &path) const { return int(f->service.requestsTo(path).size()); }

private Q_SLOTS:
    // Runs before each test and each data row. These are the answers for sections that load on
    // their own beneath the panels, so a test has to state only the answers it is about.
    void init()
    {
        f = std::make_unique<ProductFixture>();
        f->service.setAnswer("GET", QStringLiteral("/v1/player/tournaments"), FakeResponse::json(ProductFixture::page({})));
        f->service.setAnswer("GET", QStringLiteral("/v1/player/leagues"), FakeResponse::json(R"({"leagues":[]})"));
        f->service.setAnswer("GET", QStringLiteral("/v1/player/profile"), FakeResponse::json(R"({"publicProfile":{}})"));
    }
    void cleanup()
    {
        // The scene goes first, as it still uses the controller and the service that the fixture
        // owns.
        harness.reset();
        f.reset();
    }

    // Proves that the shell does not wait for one answer before it sends the other request, and
    // that each answer unlocks its own part.
    void bothFirstRequestsLeaveTogether()
    {
        f->service.enqueue("GET", legalPath, FakeResponse::held());
        f->service.enqueue("GET", activePath, FakeResponse::held());
        QVERIFY(load());
        // Two requests held at once can happen only if the second left while the first was
        // unanswered.
        QVERIFY(QmlHarness::waitFor([&] { return f->service.heldCount() == 2; }));
        QCOMPARE(f->service.requestsTo(legalPath).first().header("authorization"), QByteArray("Bearer A1"));
        QCOMPARE(f->service.requestsTo(activePath).first().header("authorization"), QByteArray("Bearer A1"));
        // While the catalogue loads: the waiting panel without input and without any gate.
        QVERIFY(shown("activeGameWaiting"));
        QVERIFY(!inputAllowed());
        QVERIFY(!shown("requiredLegalGate") && !shown("legalFailedPanel"));

        // The answers are released one at a time: the catalogue alone enables input, while the
        // sections still wait for the answer about the active game.
        QVERIFY(f->service.release(FakeResponse::json(acceptedCatalogue)));
        QVERIFY(QmlHarness::waitFor([&] { return inputAllowed(); }));
        QVERIFY(!shown("requiredLegalGate"));
        QVERIFY(f->service.release(FakeResponse::json(noGame)));
        QVERIFY(QmlHarness::waitFor([&] { return shown("shellSections"); }));
        QVERIFY(shown("homeSection"));
        QVERIFY(!shown("resumeGame"));
    }

    // The catalogue is held, so input is off while the sections are already built below. The test
    // tries focus, keys and the rail, then admits the player and types into the same field.
    void keyboardIsHeldBackWhileTheGateIsOpen()
    {
        f->service.enqueue("GET", legalPath, FakeResponse::held());
        f->service.setAnswer("GET", activePath, FakeResponse::json(noGame));
        QVERIFY(load());
        QVERIFY(QmlHarness::waitFor([&] { return shown("shellSections"); }));
        // Selected through the state, because a click on the rail would have no effect yet.
        app->select(1);
        QVERIFY(QmlHarness::waitFor([&] { return shown("tournamentSearch"); }));
        auto *tournaments = harness->findInScene(QStringLiteral("tournamentsSection"))->property("sectionState").value<TournamentsSectionState *>();
        QVERIFY(tournaments);
        // The sections load beneath the gate.
        QVERIFY(QmlHarness::waitFor([&] { return requestsTo(QStringLiteral("/v1/player/tournaments")) >= 1; }));

        QQuickItem *search = item("tournamentSearch");
        // A true result here means that the click was sent, not that the field reacted; the focus
        // check below settles that.
        QVERIFY(harness->click(search));
        search->forceActiveFocus();
        QVERIFY(!search->hasActiveFocus());
        // The keys go to the window, as real ones would. With the gate failing, K would enter
        // text, Tab would move the focus and Return could activate something.
        QTest::keyClick(&harness->window(), Qt::Key_K);
        QTest::keyClick(&harness->window(), Qt::Key_Tab);
        QTest::keyClick(&harness->window(), Qt::Key_Return);
        // Both the field and the section's state are checked, since text could reach one without
        // the other.
        QCOMPARE(search->property("text").toString(), QString());
        QCOMPARE(tournaments->query(), QString());
        // Either the click is refused or it changes nothing; the line below requires the selection
        // to stay at 1 in both cases.
        QVERIFY(!harness->click(item("railItem_2")) || app->selected() == 1);
        QCOMPARE(app->selected(), 1);

        QVERIFY(f->service.release(FakeResponse::json(acceptedCatalogue)));
        QVERIFY(QmlHarness::waitFor([&] { return inputAllowed(); }));
        // Uses the item found before admission, so it relies on the section being kept, not
        // rebuilt, when input is enabled.
        QVERIFY(harness->type(search, QStringLiteral("k")));
        QCOMPARE(tournaments->query(), QStringLiteral("k"));
    }

    void catalogueThatIsNotAcceptedOpensTheGateUntilItAccepts()
    {
        // Enqueued for the shell's first request; the later answers are set once the gate is up.
        f->service.enqueue("GET", legalPath, FakeResponse::json(openCatalogue));
        f->service.setAnswer("GET", activePath, FakeResponse::json(noGame));
        QVERIFY(load());
        QVERIFY(QmlHarness::waitFor([&] { return shown("requiredLegalGate"); }));
        QVERIFY(!inputAllowed());
        // Accepted elsewhere meanwhile: the gate's refresh admits the player; once accepted it
        // never returns for this shell.
        f->service.setAnswer("GET", legalPath, FakeResponse::json(acceptedCatalogue));
        // The method is called by name through the meta-object; invokeMethod returns false if the
        // gate's state has no such method.
        QVERIFY(QMetaObject::invokeMethod(item("requiredLegalGate")->property("gateState").value<QObject *>(), "refresh"));
        QVERIFY(QmlHarness::waitFor([&] { return inputAllowed() && !shown("requiredLegalGate"); }));
        QVERIFY(!app->gateOpen());
        // The shell's own load, the gate's refresh, then this reload.
        f->service.setAnswer("GET", legalPath, FakeResponse::json(openCatalogue));
        app->retryLegalCatalog();
        // The count shows that the request arrived, not that its answer was applied, so the Ready
        // status is awaited as well. Without it the next check could pass before the unaccepted
        // catalogue was read.
        QVERIFY(QmlHarness::waitFor([&] { return requestsTo(legalPath) == 3 && app->legalCatalog()->status() == LoadState::Status::Ready; }));
        // The same catalogue opened the gate at the start of this test; after acceptance it has to
        // be ignored.
        QVERIFY(!app->gateOpen() && app->accepted());
    }

    // A failed check must not admit the player: input stays off from the error until a retry
    // brings an accepted catalogue.
    void failedCatalogueOffersRetryAndKeepsThePanelDuringIt()
    {
        f->service.enqueue("GET", legalPath, FakeResponse::json(500, "{}"));
        f->service.setAnswer("GET", activePath, FakeResponse::json(noGame));
        QVERIFY(load());
        QVERIFY(QmlHarness::waitFor([&] { return shown("legalFailedPanel"); }));
        QVERIFY(!inputAllowed());
        QCOMPARE(item("legalFailedPanel")->findChild<QQuickItem *>(QStringLiteral("stateTitle"))->property("text").toString(),
                 QStringLiteral("Не удалось проверить документы"));
        // The retry is held so that the moment between press and answer can be observed.
        f->service.enqueue("GET", legalPath, FakeResponse::held());
        QVERIFY(pressRetry("legalFailedPanel"));
        QVERIFY(QmlHarness::waitFor([&] { return f->service.heldCount() == 1; }));
        // The panel stays while the retry runs instead of giving way to a waiting panel.
        QVERIFY(shown("legalFailedPanel"));
        QVERIFY(f->service.release(FakeResponse::json(acceptedCatalogue)));
        QVERIFY(QmlHarness::waitFor([&] { return !shown("legalFailedPanel") && inputAllowed(); }));
    }

    // With the documents accepted, the failure of the active game check alone keeps the sections
    // away.
    void failedActiveGameCheckOffersRetry()
    {
        f->service.setAnswer("GET", legalPath, FakeResponse::json(acceptedCatalogue));
        f->service.enqueue("GET", activePath, FakeResponse::json(502, "{}"));
        QVERIFY(load());
        QVERIFY(QmlHarness::waitFor([&] { return shown("activeGameFailed"); }));
        // Not created at all, rather than created and hidden.
        QVERIFY(!item("shellSections"));
        f->service.enqueue("GET", activePath, FakeResponse::held());
        QVERIFY(pressRetry("activeGameFailed"));
        // Here the waiting panel replaces the failed one during the retry, unlike the documents
        // panel, which stays.
        QVERIFY(QmlHarness::waitFor([&] { return shown("activeGameWaiting") && f->service.heldCount() == 1; }));
        QVERIFY(f->service.release(FakeResponse::json(noGame)));
        QVERIFY(QmlHarness::waitFor([&] { return shown("shellSections"); }));
    }

    // The request counts follow the game: 1 for the load, 2 and 3 for the two finishes, 4 for the
    // explicit retry. Leaving the game adds none.
    void unfinishedGameBecomesTheWholeShell()
    {
        f->service.setAnswer("GET", legalPath, FakeResponse::json(acceptedCatalogue));
        f->service.enqueue("GET", activePath, FakeResponse::json(runningGame));
        QVERIFY(load());
        // A running game never opens by itself: Home offers the way back.
        QVERIFY(QmlHarness::waitFor([&] { return shown("resumeGame") && inputAllowed(); }));
        QVERIFY(harness->click(item("resumeGame")->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(QmlHarness::waitFor([&] { return shown("liveGameScreen"); }));
        // Neither navigation layout exists while the game is open, so no section can be chosen
        // from there.
        QVERIFY(!item("desktopNavigation") && !item("bottomNavigation"));
        QCOMPARE(item("liveGameScreen")->property("launch").toMap().value(QStringLiteral("sessionId")).toString(),
                 QStringLiteral("s-1"));

        // Finished: the waiting panel while the server is asked again, then Rating; a game that is
        // still running opens again at once.
        f->service.enqueue("GET", activePath, FakeResponse::held());
        QVERIFY(QMetaObject::invokeMethod(liveGame(), "finishViewing"));
        QVERIFY(QmlHarness::waitFor([&] { return shown("activeGameWaiting") && f->service.heldCount() == 1; }));
        // The Rating section is already selected while the answer is pending; it comes into view
        // when the server reports no game.
        QCOMPARE(app->selected(), 2);
        QVERIFY(f->service.release(FakeResponse::json(runningGame)));
        QVERIFY(QmlHarness::waitFor([&] { return shown("liveGameScreen"); }));
        QCOMPARE(requestsTo(activePath), 2);

        // The second finish gets a different answer, and the selection made earlier now becomes
        // visible.
        f->service.enqueue("GET", activePath, FakeResponse::json(noGame));
        QVERIFY(QMetaObject::invokeMethod(liveGame(), "finishViewing"));
        QVERIFY(QmlHarness::waitFor([&] { return shown("ratingSection"); }));
        QCOMPARE(requestsTo(activePath), 3);

        // Left: the Tournaments section, no new check, and no way back.
        f->service.enqueue("GET", activePath, FakeResponse::json(runningGame));
        // An explicit check opens a running game directly, whereas the check at startup only
        // offers the button on Home.
        app->retryActiveGame();
        QVERIFY(QmlHarness::waitFor([&] { return shown("liveGameScreen"); }));
        QVERIFY(QMetaObject::invokeMethod(liveGame(), "confirmLeave"));
        QVERIFY(QmlHarness::waitFor([&] { return shown("tournamentsSection"); }));
        QCOMPARE(app->selected(), 1);
        // Still 4: leaving does not ask the server again, so the game that the last answer
        // reported as running must not be offered.
        QCOMPARE(requestsTo(activePath), 4);
        QVERIFY(!app->canResume());
    }

    // The layout depends on the window's width, and 960 is the first width with the rail. The
    // shell is resized in place, so the state carries over between the layouts.
    void railFrom960BottomBarBelow()
    {
        f->service.setAnswer("GET", legalPath, FakeResponse::json(acceptedCatalogue));
        f->service.setAnswer("GET", activePath, FakeResponse::json(noGame));
        f->service.setAnswer("GET", QStringLiteral("/v1/player/profile"),
                             FakeResponse::json(R"({"publicProfile": {"displayName": "Иван Петров"}})"));
        f->service.setAnswer("GET", QStringLiteral("/v1/player/age-leagues"), FakeResponse::json("{}"));
        QVERIFY(load(QSize(960, 640)));
        QVERIFY(QmlHarness::waitFor([&] { return shown("shellSections") && inputAllowed(); }));
        QVERIFY(shown("desktopNavigation"));
        QVERIFY(!shown("bottomNavigation"));
        // Item numbers are the same in both layouts: 1 is Tournaments, 2 Rating and 3 Profile.
        QVERIFY(harness->click(item("railItem_1")));
        QVERIFY(QmlHarness::waitFor([&] { return shown("tournamentsSection"); }));
        QVERIFY(!shown("homeSection")); // alive, not shown
        QVERIFY(item("homeSection"));
        harness->settle(50);
        harness->screenshot(QStringLiteral("shell_960x640"));

        // One pixel below the limit is enough to swap the rail for the bottom bar.
        harness->resize(QSize(959, 640));
        QVERIFY(QmlHarness::waitFor([&] { return shown("bottomNavigation"); }));
        QVERIFY(!shown("desktopNavigation"));
        QVERIFY(harness->click(item("barItem_3")));
        QCOMPARE(app->selected(), 3);
        QVERIFY(harness->click(item("barItem_3"))); // the selected item again
        QCOMPARE(app->selected(), 3);
        // Set before the sign-out button is pressed at the end of the test, so the request finds
        // an answer.
        f->service.setAnswer("POST", QStringLiteral("/v1/auth/logout"), FakeResponse::json("{}"));
        harness->settle(50);
        harness->screenshot(QStringLiteral("shell_959x640"));

        harness->resize(QSize(1600, 820));
        QVERIFY(QmlHarness::waitFor([&] { return shown("desktopNavigation"); }));
        // The content stops growing at 1280 although the window is 1600 wide, and the rail keeps
        // its width of 236.
        QCOMPARE(item("desktopNavigation")->parentItem()->width(), 1280.0);
        QCOMPARE(item("desktopNavigation")->width(), 236.0);
        harness->resize(QSize(1280, 820));
        harness->settle(50);
        harness->screenshot(QStringLiteral("shell_1280x820"));

        // The profile's "Выйти", at the end of its list, signs out.
        QVERIFY(QmlHarness::waitFor([&] { return shown("profileContent"); }));
        QQuickItem *list = item("profileContent");
        // Scrolls to the very end: a list 1500 high in a view of 820 would get contentY 680. The
        // sign-out button is the last entry, and a click needs it inside the window.
        list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
        harness->settle(30);
        QVERIFY(harness->click(item("serviceSignOut")));
        // Waits for the request to arrive; what the shell shows after signing out is not examined.
        QVERIFY(QmlHarness::waitFor([&] { return requestsTo(QStringLiteral("/v1/auth/logout")) == 1; }));
    }

    // Uses a small scene of its own, without the shell, because the card needs nothing but a
    // profile.
    void readinessCardListsWhatIsMissing()
    {
        QmlHarness card(QSize(600, 200));
        QVERIFY2(card.loadText(R"(import QtQuick
import Velmora
Column {
    width: 600
    property int taps: 0
    R4Avatar { objectName: "avatar"; size: 52; avatarKey: "avatar-wizard-cat" }
    R4ProfileReadiness {
        objectName: "readiness"
        width: 600
        profile: ({ publicProfile: { displayName: "Игрок" }, privateAccount: { city: "  " } })
        onTapped: parent.taps++
    }
})"), qPrintable(card.lastErrors()));
        // All three are missing: the name is the default one, the city is blank and the date of
        // birth is absent.
        QCOMPARE(card.findInScene(QStringLiteral("profileReadinessLine"))->property("text").toString(),
                 QStringLiteral("Укажите имя, город, дату рождения"));
        QVERIFY(card.click(card.findInScene(QStringLiteral("profileReadiness"))));
        QCOMPARE(card.root()->property("taps").toInt(), 1);
        QCOMPARE(card.findInScene(QStringLiteral("avatar"))->width(), 52.0);

        // Nothing missing: no room at all.
        QQuickItem *readiness = card.findInScene(QStringLiteral("readiness"));
        // Changes the profile on the living card, so the card must follow its property and not
        // just its first value.
        readiness->setProperty("profile", QVariantMap{
            {"publicProfile", QVariantMap{{"displayName", "Соня"}}},
            {"privateAccount", QVariantMap{{"city", "Тверь"}, {"dateOfBirth", "2015-04-01"}}}});
        QVERIFY(!readiness->isVisible());
        // Hidden alone is not enough: a layout that reads the implicit height would still leave a
        // gap.
        QCOMPARE(readiness->implicitHeight(), 0.0);
    }

    // routeFor() is static, so these rows run without loading the shell. The security category is
    // decided first, then the destination type, and a type of NONE falls back to the category.
    void routes_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<ProductV4AppState::Destination>("destination");
        QTest::addColumn<QString>("id");
        using D = ProductV4AppState::Destination;
        // The capital F shows that upper-case digits are accepted and that the id is passed on
        // unchanged.
        const QString uuid = QStringLiteral("0F8fad5b-d9cb-469f-a165-70867728950e");
        // An argument left invalid leaves its key out of the map, so the rows test absent keys
        // rather than null values. n({}, {}) gives an empty map.
        const auto n = [](QVariant category, QVariant type, QVariant id = {}) {
            QVariantMap item;
            if (category.isValid())
                item.insert(QStringLiteral("category"), category);
            if (type.isValid())
                item.insert(QStringLiteral("destinationType"), type);
            if (id.isValid())
                item.insert(QStringLiteral("destinationId"), id);
            return item;
        };
        QTest::addRow("tournament") << n("GAME", "TOURNAMENT", uuid) << D::TournamentDetail << uuid;
        QTest::addRow("tournament, id 42 as text") << n("GAME", "TOURNAMENT", "42") << D::None << "";
        QTest::addRow("tournament, id 42 as number") << n("GAME", "TOURNAMENT", 42) << D::None << "";
        // The pattern has to cover the whole text; a match that tolerates a final newline would
        // let this id through.
        QTest::addRow("tournament, uuid and a newline") << n("GAME", "TOURNAMENT", uuid + "\n") << D::None << "";
        // The id is kept in the route although the security page was chosen by category.
        QTest::addRow("security wins over the type") << n("SECURITY", "TOURNAMENT", uuid) << D::SecuritySettings << uuid;
        QTest::addRow("result") << n("RATING", "TOURNAMENT_RESULT", uuid) << D::TournamentResult << uuid;
        // A result cannot be opened without a valid id, so the route is None.
        QTest::addRow("result without uuid") << n("RATING", "TOURNAMENT_RESULT", "r-1") << D::None << "";
        QTest::addRow("season, preselected") << n("RATING", "SEASON", uuid) << D::SeasonCatalog << uuid;
        // The season catalogue opens without an id as well, so a bad one is dropped and the
        // destination stays.
        QTest::addRow("season, non-uuid id") << n("RATING", "SEASON", "spring") << D::SeasonCatalog << "";
        QTest::addRow("rating") << n("GAME", "RATING") << D::RatingHub << "";
        QTest::addRow("none with rating category") << n("RATING", "NONE") << D::RatingHub << "";
        QTest::addRow("none with achievements") << n("ACHIEVEMENTS", "NONE") << D::Achievement << "";
        QTest::addRow("none with achievement") << n("ACHIEVEMENT", "NONE") << D::Achievement << "";
        QTest::addRow("none with billing") << n("BILLING", "NONE") << D::None << "";
        QTest::addRow("subscription") << n("GAME", "SUBSCRIPTION") << D::None << "";
        // Type names are case-sensitive. The valid id still comes back with None, so a caller must
        // look at the destination first.
        QTest::addRow("lower case type") << n("GAME", "tournament", uuid) << D::None << uuid;
        QTest::addRow("nothing at all") << n({}, {}) << D::None << "";
    }
    void routes()
    {
        QFETCH(QVariantMap, item);
        QFETCH(ProductV4AppState::Destination, destination);
        QFETCH(QString, id);
        const ProductV4AppState::Route route = ProductV4AppState::routeFor(item);
        QCOMPARE(route.destination, destination);
        QCOMPARE(route.id, id);
    }

    // Each opened page is closed again before the next call, so depth 2 means one page above the
    // shell and 1 means none.
    void routerOpensPagesAndSaysWhenThereIsNone()
    {
        f->service.setAnswer("GET", legalPath, FakeResponse::json(acceptedCatalogue));
        f->service.setAnswer("GET", activePath, FakeResponse::json(noGame));
        QVERIFY(load());
        QVERIFY(QmlHarness::waitFor([&] { return shown("shellSections"); }));
        const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        // The history links the tournament's id to the revision id that the detail page needs. The
        // stray number 3 has to be skipped without spoiling the list.
        const QJsonArray history{QJsonObject{{"resultRevisionId", "rev-7"}, {"tournamentId", uuid}}, 3};
        f->service.setAnswer("GET", historyPath, FakeResponse::json(QJsonDocument(history).toJson()));
        bool done = false;
        // The item is taken by value, so it lives in the coroutine's frame while the call is
        // suspended. The captured locals outlive it because the test waits for done. A QCoro task
        // starts running at once, so the returned task can be dropped.
        auto route = [&](QVariantMap item) -> QCoro::Task<void> {
            done = false;
            co_await app->openNotificationDestination(item);
            done = true;
        };
        auto topPage = [&] { return Navigator::instance()->stack()->property("currentItem").value<QQuickItem *>(); };

        // A result of the history: its detail, with the row's revision id; resolves on close.
        route({{"category", "RATING"}, {"destinationType", "TOURNAMENT_RESULT"}, {"destinationId", uuid}});
        QVERIFY(QmlHarness::waitFor([&] { return Navigator::instance()->depth() == 2; }));
        QCOMPARE(topPage()->objectName(), QStringLiteral("historyDetailPage"));
        QCOMPARE(topPage()->property("resultRevisionId").toString(), QStringLiteral("rev-7"));
        // The call is still suspended while the page is open; closing it is what completes the
        // call.
        QVERIFY(!done);
        Navigator::instance()->pop();
        QVERIFY(QmlHarness::waitFor([&] { return done; }));

        // Not in the history: the rating hub.
        route({{"category", "RATING"}, {"destinationType", "TOURNAMENT_RESULT"}, {"destinationId", "1b4e28ba-2fa1-11d2-883f-0016d3cca427"}});
        QVERIFY(QmlHarness::waitFor([&] { return Navigator::instance()->depth() == 2; }));
        QCOMPARE(topPage()->objectName(), QStringLiteral("ratingHub"));
        Navigator::instance()->pop();
        QVERIFY(QmlHarness::waitFor([&] { return done; }));

        route({{"category", "GAME"}, {"destinationType", "TOURNAMENT"}, {"destinationId", uuid}});
        QVERIFY(QmlHarness::waitFor([&] { return shown("tournamentDetail"); }));
        QCOMPARE(topPage()->property("tournamentId").toString(), uuid);
        Navigator::instance()->pop();
        QVERIFY(QmlHarness::waitFor([&] { return done; }));

        // Nothing to open: the snack bar, at once; an achievement: not even that.
        QSignalSpy snacks(app, &ProductV4AppState::snackMessage);
        route({{"category", "BILLING"}, {"destinationType", "NONE"}});
        // No waiting: with no page to open, the coroutine runs to its end before route() returns.
        QVERIFY(done);
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().first().toString(), QStringLiteral("Вся информация об этом событии — в уведомлении."));
        route({{"category", "ACHIEVEMENTS"}, {"destinationType", "NONE"}});
        QVERIFY(done);
        // Still 1: the achievement call completed without a message of its own.
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(Navigator::instance()->depth(), 1);

        // A failed history read fails the call.
        f->service.setAnswer("GET", historyPath, FakeResponse::json(500, "{}"));
        bool failed = false;
        // There is no category here; the destination type alone leads to the history read.
        const QVariantMap result{{"destinationType", "TOURNAMENT_RESULT"}, {"destinationId", uuid}};
        // The exception comes out of co_await, so it has to be caught inside a coroutine. Sent
        // through route(), it would stay in the dropped task and done would just remain false.
        auto failing = [&]() -> QCoro::Task<void> {
            try {
                co_await app->openNotificationDestination(result);
            } catch (const std::exception &) {
                failed = true;
            }
        };
        failing();
        QVERIFY(QmlHarness::waitFor([&] { return failed; }));
        // After a failed read no page is opened, not even the rating hub that serves for a result
        // missing from the history.
        QCOMPARE(Navigator::instance()->depth(), 1);
    }
};

QTEST_MAIN(TestProductV4App)
#include "tst_product_v4_app.moc"

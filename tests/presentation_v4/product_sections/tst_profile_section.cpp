// The "Кабинет" section against the fake service: the header and data rows read from the profile
// and the age-league answer, the loading, failed and reloading states, every way out to a page and
// which of them reload on return, the photo tap, and the sign-out.
#include "profile_fixture.h"

#include "core/async/load_state.h"
#include "presentation_v4/product_sections/product_format.h"
#include "presentation_v4/product_sections/r4_edit_profile_screen_state.h"
#include "presentation_v4/product_sections/r4_profile_state.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A load asks for both paths, and either one failing fails it. Only this one is counted when a
// test asks how often the section has loaded.
const QString kProfile = QStringLiteral("/v1/player/profile");
const QString kAgeLeagues = QStringLiteral("/v1/player/age-leagues");

// The rating here, 1480, differs on purpose from the league answer's 1515, so the header text
// tells which of the two was used.
const QByteArray kProfileAnswer = R"({"publicProfile": {"displayName": "Иван Петров", "avatarKey": "avatar-robo-helper"},
    "privateAccount": {"city": "Казань", "dateOfBirth": "2012-05-07"},
    "stats": {"rating": 1480, "tournamentsPlayed": 23}, "settings": {"highContrast": false}})";
// The current code matches the second league, so a header that simply took the first name would
// fail. The adminLocked flag is what the edit page later reports as birthLocked.
const QByteArray kLeaguesAnswer = R"({"current": {"leagueCode": "AGE_10_13", "ratingTotal": 1515, "adminLocked": true},
    "leagues": [{"code": "AGE_6_9", "name": "Лига 6–9 лет"}, {"code": "AGE_10_13", "name": "Лига 10–13 лет"}]})";

// The section on the first page; the inbox action counts its calls.
const QByteArray kSectionPage = "R4Background { objectName: 'first'; property int inbox: 0\n"
                                "  R4Profile { objectName: 'section'; anchors.fill: parent; clients: stack.clients;"
                                " onNotificationsRequested: parent.inbox++ } }";

// One scripted section per test. The constructor sets the answers, show() loads the page and fills
// state, and the other helpers need that done first. The helpers return bool instead of checking
// themselves, because a QVERIFY inside a helper would leave only the helper and let the test run
// on.
struct Section : ProfileFixture {
    // A QPointer turns null when the QML page that holds the object is destroyed.
    QPointer<R4ProfileState> state;

    explicit Section(const QByteArray &profile = kProfileAnswer, const QByteArray &leagues = kLeaguesAnswer)
    {
        // These answers stand for repeated requests, so later reloads get them too. An enqueued
        // answer is used once and goes ahead of them.
        service.setAnswer("GET", kProfile, FakeResponse::json(profile));
        service.setAnswer("GET", kAgeLeagues, FakeResponse::json(leagues));
    }
    bool show()
    {
        loadStack(kSectionPage);
        QQuickItem *section = scene(QStringLiteral("section"));
        if (!section) {
            qWarning("%s", qPrintable(harness.lastErrors()));
            return false;
        }
        // value() gives null if the property is missing or of another type; the test of state
        // below then stops before waitReady() dereferences it.
        state = section->property("profileState").value<R4ProfileState *>();
        return state && waitReady();
    }
    bool waitReady()
    {
        // The comma drops the result of settle() and yields true, and && runs it only after Ready
        // was reached. A timeout returns false at once.
        return QmlHarness::waitFor([this] { return state->load()->status() == LoadState::Status::Ready; }) && (harness.settle(20), true);
    }
    // Counts every profile request the service recorded, including those sent by another page, so
    // tests compare against an earlier count.
    int loads() const { return int(service.requestsTo(kProfile).size()); }
    // isVisible() is also false when a parent is hidden. An item that does not exist counts as not
    // shown, so a negated check does not tell hidden from absent.
    bool shows(const QString &name) const { return scene(name) && scene(name)->isVisible(); }
    bool click(const QString &name) { return harness.click(scene(name)); }
    // Scrolls the list until the row is in sight, then taps it.
    bool tap(const QString &name)
    {
        QQuickItem *row = scene(name);
        auto *flick = scene(QStringLiteral("profileContent"));
        if (!row || !flick)
            return false;
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        // Mapped to the content item, not the window, so the result does not depend on how far the
        // list is already scrolled.
        const qreal top = row->mapToItem(content, QPointF()).y();
        // Content shorter than the view would make the difference negative, and std::clamp needs
        // its upper bound to be no less than the lower.
        const qreal most = std::max(0.0, flick->property("contentHeight").toReal() - flick->height());
        // Aims to put the row 200 below the top edge, within the scroll range. With a view of 700
        // and content of 1200, a row at 900 asks for 700, is held to 500 and ends up at 400 in the
        // view.
        flick->setProperty("contentY", std::clamp(top - 200, 0.0, most));
        // The scroll has to take effect before the click, which works from the row's position on
        // screen.
        harness.settle(30);
        return harness.click(row);
    }
    bool back()
    {
        // Tries the named button first, then the one inside the current page; each step runs only
        // if the one before reported failure.
        if (!click(QStringLiteral("titleBarBack")) && !harness.click(topBack()))
            Navigator::instance()->pop(); // a page with a title bar of its own
        // Depth 1 is the section's own page, so this helper suits tests that went one page deep.
        // The stack must settle too before the next click or lookup.
        return QmlHarness::waitFor([] { return Navigator::instance()->depth() == 1; }) && stackSettled();
    }
    QQuickItem *topBack() const
    {
        // Both a missing root and an empty currentItem end up as null here.
        QQuickItem *top = harness.root() ? harness.root()->property("currentItem").value<QQuickItem *>() : nullptr;
        if (!top)
            return nullptr;
        // Searches only beneath the current page, so a button of the same name on a page below it
        // is not picked. The loop returns the first match.
        for (QQuickItem *item : top->findChildren<QQuickItem *>(QStringLiteral("titleBarBack")))
            return item;
        return nullptr;
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with the _data suffix supplies the rows for
// its namesake. Each test that needs a page builds its own Section, so scripted answers and
// request counts do not carry over.
class TestProfileSection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void birthDateRow_data()
    {
        // The column holds a QJsonValue, not a string, so that a number and an absent key can be
        // rows as well.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("row");
        const QString missing = QStringLiteral("Укажите дату рождения");
        QTest::newRow("date") << QJsonValue("2012-05-07") << "07.05.2012";
        QTest::newRow("UTC midnight") << QJsonValue("2012-05-07T00:00:00Z") << "07.05.2012";
        // This moment is 04:30 on 8 May in UTC; the row still shows the 7th, the day as written.
        QTest::newRow("as written, not moved to local time") << QJsonValue("2012-05-07T23:30:00-05:00") << "07.05.2012";
        QTest::newRow("empty") << QJsonValue("") << missing;
        // The format used for display is not accepted as input.
        QTest::newRow("not a date") << QJsonValue("07.05.2012") << missing;
        // Has the right shape, but February 2012 ended on the 29th.
        QTest::newRow("no such day") << QJsonValue("2012-02-30") << missing;
        // The same digits as a number are not turned into a date.
        QTest::newRow("a number") << QJsonValue(20120507) << missing;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << missing;
    }
    void birthDateRow()
    {
        QFETCH(QJsonValue, value);
        // QTEST compares the result with the named column of the current row. The method is
        // static, so no page or service is needed.
        QTEST(R4ProfileState::profileBirthDateRow(value), "row");
    }

    void header_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QByteArray>("leagues");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("league");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("tournaments");
        QTest::addColumn<QString>("cityRow");
        QTest::addColumn<QString>("birthRow");
        // With a current league, its ratingTotal of 1515 wins over the 1480 in the stats.
        QTest::newRow("current league") << kProfileAnswer << kLeaguesAnswer << "Иван Петров" << "Лига 10–13 лет" << "1515"
                                        << "23" << "Казань" << "07.05.2012";
        QTest::newRow("no current league: the stats rating")
            << kProfileAnswer << QByteArray(R"({"leagues": [{"code": "AGE_6_9", "name": "Лига 6–9 лет"}]})") << "Иван Петров"
            << "Ваш игровой профиль" << "1480" << "23" << "Казань" << "07.05.2012";
        // An unknown code gives the neutral line instead of the raw code, and without a
        // ratingTotal the rating falls back to the stats.
        QTest::newRow("a current code no league has") << kProfileAnswer
                                                      << QByteArray(R"({"current": {"leagueCode": "AGE_99"}, "leagues": []})")
                                                      << "Иван Петров" << "Ваш игровой профиль" << "1480" << "23" << "Казань"
                                                      << "07.05.2012";
        // Empty objects still count as a successful load. An unknown rating is a dash, while an
        // unknown tournament count is 0.
        QTest::newRow("nothing known") << QByteArray("{}") << QByteArray("{}") << "Игрок" << "Ваш игровой профиль" << "—"
                                       << "0" << "Укажите город" << "Укажите дату рождения";
    }
    void header()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArray, leagues);
        Section section(profile, leagues);
        QVERIFY(section.show());
        QTEST(section.text(QStringLiteral("profileName")), "name");
        QTEST(section.text(QStringLiteral("profileLeagueLine")), "league");
        QTEST(section.text(QStringLiteral("profileRating")), "rating");
        QTEST(section.text(QStringLiteral("profileTournaments")), "tournaments");
        QTEST(section.scene(QStringLiteral("profileDataCity"))->property("subtitle").toString(), "cityRow");
        QTEST(section.scene(QStringLiteral("profileDataBirthDate"))->property("subtitle").toString(), "birthRow");
        // The column cannot serve here, as without a city it holds the prompt text. QString()
        // equals an empty string too, so either form means the header's city line is hidden.
        QCOMPARE(section.shows(QStringLiteral("profileCity")), section.state->city() != QString());
        // The expected visibility comes from the formatter applied to the loaded profile, so the
        // rule for an empty line is not repeated here.
        QCOMPARE(section.shows(QStringLiteral("profileReadiness")), !ProductFormat::profileReadinessLine(section.state->profile()).isEmpty());
    }

    void loadsRetriesAndKeepsContent()
    {
        Section section;
        // Drops the constructor's answers, so the held response below is what the first profile
        // request meets.
        section.service.clearScripts();
        section.service.enqueue("GET", kProfile, FakeResponse::held());
        section.service.setAnswer("GET", kAgeLeagues, FakeResponse::json(kLeaguesAnswer));
        // show() would not do here: it waits for Ready, which cannot come while the profile is
        // held.
        section.loadStack(kSectionPage);
        section.state = section.scene(QStringLiteral("section"))->property("profileState").value<R4ProfileState *>();
        // Both requests arrive although the profile is unanswered, so the league request does not
        // wait for it.
        QVERIFY(section.service.waitForRequests(2));
        QVERIFY(section.shows(QStringLiteral("profileLoading")));
        QCOMPARE(section.scene(QStringLiteral("profileLoading"))->property("title").toString(), QStringLiteral("Загружаем профиль"));
        for (const RecordedRequest &request : section.service.requests())
            QCOMPARE(request.header("authorization"), QByteArray("Bearer A1"));

        // Either request failing fails the load; "Повторить" loads again.
        QVERIFY(section.service.release(FakeResponse::json(500, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return section.shows(QStringLiteral("profileFailed")); }));
        QCOMPARE(section.scene(QStringLiteral("profileFailed"))->property("title").toString(),
                 QStringLiteral("Не удалось загрузить профиль"));
        section.service.setAnswer("GET", kProfile, FakeResponse::json(kProfileAnswer));
        // Fails one league request only. The profile now succeeds, which shows that the second
        // request alone can fail the load, and the retry then finds the standing league answer.
        section.service.enqueue("GET", kAgeLeagues, FakeResponse::json(500, "{}"));
        section.state->reload();
        QVERIFY(QmlHarness::waitFor([&] { return section.state->load()->status() == LoadState::Status::Failed; }));
        QVERIFY(QmlHarness::waitFor([&] { return section.shows(QStringLiteral("profileFailed")); }));
        // The button is looked up inside the failed panel, since its name is not specific to this
        // panel.
        QVERIFY(section.harness.click(section.scene(QStringLiteral("profileFailed"))->findChild<QQuickItem *>(QStringLiteral("stateAction"))));
        QVERIFY(section.waitReady());
        QVERIFY(section.shows(QStringLiteral("profileContent")));

        // A reload after a success keeps the content; a failed one replaces it by the error panel.
        section.service.enqueue("GET", kProfile, FakeResponse::held());
        // Hiding and showing the section again is what starts this reload; reload() is not called.
        section.state->setSectionVisible(false);
        section.state->setSectionVisible(true);
        // Holding the answer keeps the reload under way while the next two checks look at the
        // screen.
        QVERIFY(QmlHarness::waitFor([&] { return section.service.heldCount() == 1; }));
        QVERIFY(section.shows(QStringLiteral("profileContent")));
        QVERIFY(!section.shows(QStringLiteral("profileLoading")));
        QVERIFY(section.service.release(FakeResponse::json(503, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return section.shows(QStringLiteral("profileFailed")); }));
        QVERIFY(!section.shows(QStringLiteral("profileContent")));
    }

    void opensEveryPage_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("page");
        // Whether the section itself loads again on return; pageLoads counts the profile requests
        // made by the opened page.
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<int>("pageLoads");
        QTest::newRow("favourites") << "quickFavorites" << "favoriteTournamentsScreen" << false << 0;
        QTest::newRow("history") << "quickHistory" << "ratingHub" << false << 0;
        QTest::newRow("leagues") << "quickLeagues" << "leagueCatalogPage" << false << 0;
        QTest::newRow("family") << "quickFamily" << "familyScreen" << false << 0;
        // Settings and security both raise the count by one, but here it is the section's reload
        // and there the page's own request.
        QTest::newRow("settings") << "serviceSettings" << "settingsScreen" << true << 0;
        QTest::newRow("security") << "serviceSecurity" << "securityScreen" << false << 1;
        QTest::newRow("documents") << "serviceLegal" << "legalScreen" << false << 0;
        QTest::newRow("support") << "serviceSupport" << "supportScreen" << false << 0;
    }
    void opensEveryPage()
    {
        QFETCH(QString, row);
        QFETCH(QString, page);
        QFETCH(bool, reloads);
        QFETCH(int, pageLoads); // the security page reads the profile itself
        Section section;
        QVERIFY(section.show());
        // Taken once the section is ready, so its first load is left out of the comparison.
        const int before = section.loads();
        QVERIFY(section.tap(row));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 2; }));
        QVERIFY(section.stackSettled());
        QQuickItem *top = section.harness.root()->property("currentItem").value<QQuickItem *>();
        QCOMPARE(top->objectName(), page);
        QVERIFY(section.back());
        // Waiting for the count would not show that nothing more comes; the pause gives an
        // unwanted reload time to be recorded.
        section.harness.settle(100);
        // For settings this is before + 0 + 1, for security before + 1 + 0, and for the others
        // before unchanged.
        QCOMPARE(section.loads(), before + pageLoads + (reloads ? 1 : 0));
    }

    void notificationsAndSubscription()
    {
        Section section;
        QVERIFY(section.show());
        // The inbox is the shell's: the row calls its action and pushes nothing.
        QVERIFY(section.tap(QStringLiteral("quickNotifications")));
        QCOMPARE(section.scene(QStringLiteral("first"))->property("inbox").toInt(), 1);
        QCOMPARE(Navigator::instance()->depth(), 1);
        // Outside production builds there is no subscription row.
        QVERIFY(!section.state->subscriptionShown());
        QVERIFY(!section.shows(QStringLiteral("serviceSubscription")));
    }

    void editPageFromTheProfile()
    {
        Section section;
        QVERIFY(section.show());
        // The header's edit button: no photo choice; the age league's lock is handed over.
        QVERIFY(section.click(QStringLiteral("profileEdit")));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 2; }));
        QVERIFY(section.stackSettled());
        // Read only after the stack has settled, when the page and its state exist.
        auto *edit = section.scene(QStringLiteral("editProfilePage"))->property("editState").value<R4EditProfileScreenState *>();
        QVERIFY(edit);
        QVERIFY(!edit->choosePhoto());
        QVERIFY(edit->birthLocked());
        QCOMPARE(edit->city(), QStringLiteral("Казань"));
        // Counted with the edit page already open, so the one extra request expected below belongs
        // to the return.
        const int before = section.loads();
        QVERIFY(section.back());
        QVERIFY(QmlHarness::waitFor([&] { return section.loads() == before + 1; }));

        // The avatar: straight to the photo choice.
        QVERIFY(section.waitReady());
        QVERIFY(section.click(QStringLiteral("profileAvatar")));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 2; }));
        QVERIFY(QmlHarness::waitFor([&] { return section.shows(QStringLiteral("photoSourceAvatar")); }));
        // Looked up afresh: the earlier pointer belonged to the page that back() closed.
        edit = section.scene(QStringLiteral("editProfilePage"))->property("editState").value<R4EditProfileScreenState *>();
        QVERIFY(edit && edit->choosePhoto());
    }

    void signsOutAtOnce()
    {
        Section section;
        QVERIFY(section.show());
        QVERIFY(section.tap(QStringLiteral("serviceSignOut")));
        // One tap is enough; no confirmation step comes between it and the signed-out status.
        QVERIFY(QmlHarness::waitFor([&] { return section.controller.status() == AuthController::AuthStatus::SignedOut; }));
        // Read without waiting, so the logout request must have been recorded by the time the
        // status changes, and exactly once.
        QCOMPARE(section.service.requestsTo(QStringLiteral("/v1/auth/logout")).size(), 1);
    }

    void screenshot()
    {
        // No dateOfBirth is given, so the picture shows the birth date row with its prompt; the
        // leagues are the default answer.
        Section section(R"({"publicProfile": {"displayName": "Иван Петров", "avatarKey": "avatar-space-explorer"},
                            "privateAccount": {"city": "Казань"}, "stats": {"rating": 1480, "tournamentsPlayed": 23}})");
        QVERIFY(section.show());
        section.harness.screenshot(QStringLiteral("profile"));
        auto *flick = section.scene(QStringLiteral("profileContent"));
        // Scrolls to the very end for the second picture, which needs content taller than the
        // view.
        flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
        section.harness.settle(30);
        section.harness.screenshot(QStringLiteral("profile-service"));
    }
};

// Supplies main() with the application object. The .moc include after it is needed because a
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestProfileSection)
#include "tst_profile_section.moc"

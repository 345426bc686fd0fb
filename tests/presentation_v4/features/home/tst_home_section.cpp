// Home against the fake service: its loading, failed and content states, the five answers and
// their fallbacks, the resume card, the promotion's picture rule, the upcoming tournaments by
// local day, and a news item through its page to the text it shares.
#include "../../product_fixture.h"

#include "app/navigator.h"
#include "platform/share_channel.h"
#include "presentation_v4/features/home/home_section_state.h"
#include "presentation_v4/features/home/news_detail_state.h"
#include "presentation_v4/v4_design_system/r4_layout.h"

#include <QtTest>

namespace {

// The five addresses that Home loads from. The tests use them both to script answers and to count
// requests.
const QString catalogPath = QStringLiteral("/v1/player/tournaments");
const QString leaguesPath = QStringLiteral("/v1/player/leagues");
const QString profilePath = QStringLiteral("/v1/player/profile");
const QString newsPath = QStringLiteral("/v1/player/news");
const QString promotionPath = QStringLiteral("/v1/player/home-promotion");

// Home in a page stack; while running is set it has a resume action, as the shell gives it.
const QByteArray homeInStack = R"(
import QtQuick
import QtQuick.Controls.Basic
import Velmora
Item {
    id: root
    property alias clients: home.clients
    property bool running: false
    property int resumed: 0
    property alias stack: stack
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: R4Background {
            R4Home {
                id: home
                anchors.fill: parent
                sectionVisible: true
                canResume: root.running
                onResumeRequested: root.resumed++
            }
        }
        Component.onCompleted: Navigator.stack = stack
    }
}
)";


QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

} // namespace

// Each test first scripts the service and then calls load, because the page sends its requests as
// soon as it is shown. An answer put in with enqueue serves one request; after it the standing
// answer from setAnswer applies again, which is how a failure is followed by a successful retry.
class TestHomeSection : public QObject {
    Q_OBJECT
private:
    // Owns the fake service, the platform and the clients that the page uses.
    std::unique_ptr<ProductFixture> f;
    std::unique_ptr<QmlHarness> harness;
    // Belongs to the scene in harness: valid only after load has succeeded and until harness is
    // replaced or reset.
    HomeSectionState *state = nullptr;
    // Texts that reached the share channel, in order.
    QStringList shared;

    // Builds a fresh window and page on the current fixture. It returns false when the QML does
    // not load or holds no HomeSectionState, so callers must check it before using state.
    bool load(QVariantMap extra = {})
    {
        harness = std::make_unique<QmlHarness>(QSize(1000, 1100));
        // The page gets a plain pointer, so f has to outlive the scene.
        extra.insert(QStringLiteral("clients"), QVariant::fromValue(f->clients.get()));
        if (!harness->loadText(homeInStack, extra)) {
            qWarning().noquote() << harness->lastErrors();
            return false;
        }
        state = harness->root()->findChild<HomeSectionState *>();
        return state != nullptr;
    }
    bool shown(const char *name) const { return shownItem(*harness, QString::fromLatin1(name)); }
    QString text(const char *name) const { return itemText(*harness, QString::fromLatin1(name)); }
    bool waitForPanel(HomeSectionState::Panel panel)
    {
        return QmlHarness::waitFor([&] { return state->panel() == panel; });
    }
    // Items are numbered from 1 while the cards on the page count from 0: newsCard_1 shows "n-2".
    // A count of 0 answers with an empty list.
    void answerNews(int count)
    {
        QJsonArray items;
        for (int i = 1; i <= count; ++i)
            items.append(QJsonObject{{"slug", QStringLiteral("n-%1").arg(i)}, {"title", QStringLiteral("Новость %1").arg(i)},
                                     {"excerpt", QStringLiteral("Коротко %1").arg(i)}});
        f->service.setAnswer("GET", newsPath, FakeResponse::json(json({{"items", items}})));
    }

private Q_SLOTS:
    void init()
    {
        // Fixed so that the expected local days do not depend on the machine the test runs on.
        qputenv("TZ", "UTC-3"); // POSIX: three hours east of UTC
        f = std::make_unique<ProductFixture>();
        shared.clear();
        // Takes over the share channel: the text is recorded and the call is answered as a
        // success, without touching a clipboard.
        f->platform.registry.setHandler(ShareChannel::name, [this](const QString &, const QVariant &arguments, ChannelReply reply) {
            shared << arguments.toMap().value(ShareChannel::keyText).toString();
            reply(QVariant());
        });
        f->service.setAnswer("GET", profilePath,
                             FakeResponse::json(R"({"publicProfile":{"displayName":"Маша","avatarKey":""},"privateAccount":{"city":"Казань","dateOfBirth":"2014-05-01"}})"));
        // No tournaments, promotion or news by default; a test that needs them overrides the
        // answer before load.
        f->service.setAnswer("GET", catalogPath, FakeResponse::json(ProductFixture::page({})));
        f->service.setAnswer("GET", leaguesPath, FakeResponse::json(R"({"leagues":[{"code":"JUNIOR","name":"Юниоры"}]})"));
        f->service.setAnswer("GET", promotionPath, FakeResponse::json(R"({})"));
        answerNews(0);
    }
    void cleanup()
    {
        // The scene goes first, since it still points to the clients owned by the fixture.
        harness.reset();
        f.reset();
        // The variable belongs to the whole process and would otherwise outlast the test.
        qunsetenv("TZ");
    }

    // Loading until the five answers are in; a profile or catalogue failure fails the page, a
    // news failure only offers its own retry, and a reload after success keeps the content.
    void loadingFailedAndRetried()
    {
        // Keeps the catalogue request open, so the loading state can be examined for as long as
        // needed.
        f->service.enqueue("GET", catalogPath, FakeResponse::held());
        QVERIFY(load());
        QVERIFY(QmlHarness::waitFor([&] { return f->service.heldCount() == 1; }));
        QVERIFY(shown("homeLoading"));
        QCOMPARE(f->service.requestsTo(profilePath).first().header("authorization"), QByteArray("Bearer A1"));
        // News and promotion were asked for while the catalogue was still open: the requests do
        // not wait for it.
        QCOMPARE(f->service.requestsTo(newsPath).size(), 1);
        QCOMPARE(f->service.requestsTo(promotionPath).size(), 1);
        QVERIFY(f->service.release(FakeResponse::json(500, R"({"code":"BOOM"})")));
        QVERIFY(waitForPanel(HomeSectionState::Panel::Failed));
        QVERIFY(shown("homeFailed"));

        // The retry now gets a profile and a catalogue but fails on the three others, and must
        // still reach the content.
        f->service.enqueue("GET", newsPath, FakeResponse::json(503, R"({"code":"DOWN"})"));
        f->service.enqueue("GET", leaguesPath, FakeResponse::json(503, R"({"code":"DOWN"})"));
        f->service.enqueue("GET", promotionPath, FakeResponse::json(503, R"({"code":"DOWN"})"));
        // The button is searched inside the failed panel, because its object name says nothing
        // about the panel it belongs to.
        QVERIFY(harness->click(harness->findInScene(QStringLiteral("homeFailed"))->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QVERIFY(waitForPanel(HomeSectionState::Panel::Content));
        QVERIFY(state->newsUnavailable());
        QVERIFY(shown("newsRetry"));
        // A failed promotion only leaves out its card; unlike the news, it offers no retry.
        QVERIFY(!shown("promotionCard"));

        answerNews(1);
        // Holding the profile stops the reload halfway. The held request also shows that the news
        // retry loads the profile again, not only the news.
        f->service.enqueue("GET", profilePath, FakeResponse::held());
        QVERIFY(harness->click(harness->findInScene(QStringLiteral("newsRetry"))));
        QVERIFY(QmlHarness::waitFor([&] { return f->service.heldCount() == 1; }));
        QVERIFY(shown("homeContent")); // the previous content stays while the reload runs
        // A profile without a name: the greeting below falls back to the general word for a
        // player.
        QVERIFY(f->service.release(FakeResponse::json(R"({"publicProfile":{}})")));
        QVERIFY(QmlHarness::waitFor([&] { return state->news().size() == 1; }));
        QVERIFY(!shown("newsRetry"));
        QCOMPARE(text("homeGreeting"), QStringLiteral("Привет, игрок!"));
    }

    void contentAndResumeCard()
    {
        answerNews(5);
        f->service.setAnswer("GET", promotionPath,
                             FakeResponse::json(R"({"promotion":{"published":true,"title":"Зимний кубок","body":"Успейте записаться","imageUrl":"qrc:/promotion.png"}})"));
        // In local time, three hours ahead, "early" starts on the 5th at 03:30, "late" on the 6th
        // at 02:30 and "next" on the 6th at 03:30. "gone" would fall on the 5th but is dropped as
        // cancelled, which leaves one card for the 5th and two for the 6th.
        f->service.setAnswer("GET", catalogPath, FakeResponse::json(ProductFixture::page({
            ProductFixture::tournament("late", "Поздний", {{"startAt", "2026-03-05T23:30:00Z"}, {"status", "REGISTRATION_OPEN"}}),
            ProductFixture::tournament("early", "Ранний", {{"startAt", "2026-03-05T00:30:00Z"}}),
            ProductFixture::tournament("gone", "Отменён", {{"startAt", "2026-03-05T10:00:00Z"}, {"status", "CANCELLED"}}),
            ProductFixture::tournament("next", "Следующий", {{"startAt", "2026-03-06T00:30:00Z"}, {"previewOnly", true}}),
        })));
        QVERIFY(load());
        QVERIFY(waitForPanel(HomeSectionState::Panel::Content));
        QVERIFY(!shown("resumeCard"));
        QCOMPARE(text("homeGreeting"), QStringLiteral("Привет, Маша!"));

        // Only the first two news items; an address other than https shows the placeholder.
        QCOMPARE(state->news().size(), 2);
        // Cards count from 0, so these are the second card, which exists, and a third, which must
        // not.
        QVERIFY(shown("newsCard_1") && !harness->findInScene(QStringLiteral("newsCard_2")));
        // The card itself stays although its qrc picture address is refused.
        QVERIFY(shown("promotionCard") && shown("promotionPlaceholder"));
        QCOMPARE(text("promotionTitle"), QStringLiteral("Зимний кубок"));

        // 23:30 UTC on the 5th and 00:30 UTC on the 6th share the local 6th, three hours east.
        QCOMPARE(state->groups().size(), 2);
        QCOMPARE(text("dayHeading_0"), HomeSectionState::dayHeading(QDate(2026, 3, 5)));
        QVERIFY(text("dayHeading_1").startsWith(QStringLiteral("пятница, 6 марта 2026")));
        // Each group is a map, and its "model" entry carries the list model with that day's cards.
        auto *sixth = state->groups().at(1).toMap().value("model").value<TournamentListModel *>();
        QCOMPARE(sixth->cards().size(), 2);
        QCOMPARE(sixth->cards().at(0).tournamentId, QStringLiteral("late"));
        QCOMPARE(sixth->data(sixth->index(0), TournamentListModel::AccentRole).value<QColor>(), R4Layout::mint());
        QVERIFY(!shown("noUpcoming"));
        harness->screenshot(QStringLiteral("home"));

        // A preview card does nothing; another opens its page, and Home reloads when it closes.
        state->openTournament(QStringLiteral("next"));
        // Only Home is on the stack, so the preview card has pushed nothing.
        QCOMPARE(Navigator::instance()->depth(), 1);
        // Each load asks for the profile once, so this count stands for the number of loads. It is
        // taken before the page opens, so that any reload from here on is noticed.
        const int loads = int(f->service.requestsTo(profilePath).size());
        state->openTournament(QStringLiteral("late"));
        QVERIFY(QmlHarness::waitFor([&] { return shown("tournamentDetail"); }));
        Navigator::instance()->pop();
        QVERIFY(QmlHarness::waitFor([&] { return int(f->service.requestsTo(profilePath).size()) == loads + 1; }));

        // The shell offers resuming while a game runs.
        harness->root()->setProperty("running", true);
        QVERIFY(QmlHarness::waitFor([&] { return shown("resumeCard"); }));
        // Emits the item's signal by name, without going through a mouse click.
        QVERIFY(QMetaObject::invokeMethod(harness->findInScene(QStringLiteral("resumeGame")), "triggered"));
        QCOMPARE(harness->root()->property("resumed").toInt(), 1);
    }

    void statusFilterDecidesTheEmptyCard_data()
    {
        QTest::addColumn<QJsonArray>("tournaments");
        // True when no tournament counts as upcoming. This is separate from the number of day
        // groups, since a tournament without a usable date is upcoming but belongs to no day.
        QTest::addColumn<bool>("emptyCard");
        QTest::addColumn<int>("groups");
        QTest::newRow("none") << QJsonArray{} << true << 0;
        QTest::newRow("finished and cancelled")
            << QJsonArray{ProductFixture::tournament("a", "A", {{"status", "FINISHED"}, {"startAt", "2026-03-05T10:00:00Z"}}),
                          ProductFixture::tournament("b", "B", {{"status", "CANCELLED"}, {"startAt", "2026-03-05T10:00:00Z"}})}
            << true << 0;
        // One start that cannot be parsed and one tournament given no start: no day group, yet the
        // empty card must not appear.
        QTest::newRow("upcoming without a date") << QJsonArray{ProductFixture::tournament("c", "C", {{"startAt", "soon"}}),
                                                               ProductFixture::tournament("d", "D")}
                                                 << false << 0;
        // The empty array is only a placeholder; the test function puts in a catalogue with the
        // other key for this row.
        QTest::newRow("items in place of tournaments") << QJsonArray{} << false << 1;
    }
    void statusFilterDecidesTheEmptyCard()
    {
        QFETCH(QJsonArray, tournaments);
        QFETCH(bool, emptyCard);
        QFETCH(int, groups);
        QJsonObject catalogue{{"tournaments", tournaments}};
        // The tag is a C string, so one side is a QByteArray to compare the characters and not the
        // pointers.
        if (QTest::currentDataTag() == QByteArray("items in place of tournaments"))
            catalogue = {{"items", QJsonArray{ProductFixture::tournament("e", "E", {{"startAt", "2026-03-05T10:00:00Z"}})}}};
        bool any = false;
        // Returns the day groups and reports through the second argument whether any tournament
        // was upcoming at all.
        QCOMPARE(HomeSectionState::upcomingDays(catalogue, &any).size(), groups);
        QCOMPARE(!any, emptyCard);
    }

    void promotionPicture_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("https") << "https://cdn.example.org/p.png" << true;
        // The scheme is matched without regard to case.
        QTest::newRow("upper case https") << "HTTPS://cdn.example.org/p.png" << true;
        QTest::newRow("http") << "http://cdn.example.org/p.png" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/assets/x.png" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("relative") << "p.png" << false;
        // The scheme alone is not enough: with three slashes the host is empty.
        QTest::newRow("https without a host") << "https:///p.png" << false;
    }
    void promotionPicture()
    {
        QFETCH(QString, url);
        QFETCH(bool, loaded);
        // A refused address comes back empty, which the page shows as the placeholder.
        QCOMPARE(!HomeSectionState::safePicture(url).isEmpty(), loaded);
    }

    void newsDate_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("shown");
        // A plain date has no time, so the zone does not move it.
        QTest::newRow("date") << QJsonValue("2026-03-05") << "5 марта 2026";
        // 22:30 UTC is 01:30 local on the next day, which here is also the next year.
        QTest::newRow("late UTC is the next local day") << QJsonValue("2026-12-31T22:30:00Z") << "1 января 2027";
        // 01:00 at +05:00 is 20:00 UTC on 30 April and 23:00 local, so the day goes back and not
        // forward.
        QTest::newRow("offset") << QJsonValue("2026-05-01T01:00:00+05:00") << "30 апреля 2026";
        // A value that is no date gives an empty text instead of an error.
        QTest::newRow("garbage") << QJsonValue("вчера") << "";
        QTest::newRow("missing") << QJsonValue() << "";
    }
    void newsDate()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, shown);
        QCOMPARE(NewsDetailState::newsDate(value), shown);
    }

    // A news card opens its page with the full item; the page shows it and shares title and excerpt.
    void newsItemThroughItsPageToTheShareText()
    {
        answerNews(2);
        // The title differs from the one in the list, so the check below shows that the page uses
        // this answer and not the card's data.
        f->service.setAnswer("GET", QStringLiteral("/v1/player/news/n-2"),
                             FakeResponse::json(R"({"title":"Новый сезон","publishedAt":"2026-03-05T10:00:00Z","excerpt":"Старт в марте","body":"Подробности сезона."})"));
        QVERIFY(load());
        QVERIFY(waitForPanel(HomeSectionState::Panel::Content));
        // The second card, whose slug is "n-2".
        QVERIFY(harness->click(harness->findInScene(QStringLiteral("newsCard_1"))));
        QVERIFY(QmlHarness::waitFor([&] { return shown("newsDetail"); }));
        QCOMPARE(text("newsTitle"), QStringLiteral("Новый сезон"));
        QCOMPARE(text("newsDate"), QStringLiteral("5 марта 2026"));
        QCOMPARE(text("newsBody"), QStringLiteral("Подробности сезона."));
        harness->settle(400); // the push transition ends
        harness->screenshot(QStringLiteral("news-item"));
        harness->findInScene(QStringLiteral("newsDetail"))->findChild<NewsDetailState *>()->share();
        QVERIFY(QmlHarness::waitFor([&] { return shared.size() == 1; }));
        // Title, blank line, excerpt; the body is left out.
        QCOMPARE(shared.first(), QStringLiteral("Новый сезон\n\nСтарт в марте"));
        QCOMPARE(Navigator::instance()->depth(), 2);

        // Back on Home, a news item that fails to load leaves Home as it was, with the snack bar.
        Navigator::instance()->pop();
        const int loads = int(f->service.requestsTo(profilePath).size());
        // Set only now, after the first item was opened, and for the other slug, so the failure
        // meets a page that is already loaded.
        f->service.setAnswer("GET", QStringLiteral("/v1/player/news/n-1"), FakeResponse::json(500, R"({"code":"BOOM"})"));
        QVERIFY(QmlHarness::waitFor([&] { return shown("homeContent"); }));
        // Created before the call so that no message is missed. The message follows the service's
        // answer, which arrives while wait runs the event loop.
        QSignalSpy messages(state, &HomeSectionState::message);
        state->openNews(QStringLiteral("n-1"));
        QVERIFY(messages.wait());
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Не удалось открыть новость. Попробуйте ещё раз."));
        // The failed item has pushed no page.
        QCOMPARE(Navigator::instance()->depth(), 1);
        QCOMPARE(int(f->service.requestsTo(profilePath).size()), loads); // returning from news does not reload
    }

    void shareTextFallbacks_data()
    {
        QTest::addColumn<QJsonObject>("news");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QJsonObject{{"title", "Т"}, {"excerpt", "К"}} << "Т\n\nК";
        // Without a title the application's name takes its place.
        QTest::newRow("no title") << QJsonObject{{"excerpt", "К"}} << "Вельмора\n\nК";
        // Without an excerpt the blank line stays at the end of the text.
        QTest::newRow("no excerpt") << QJsonObject{{"title", "Т"}} << "Т\n\n";
    }
    void shareTextFallbacks()
    {
        QFETCH(QJsonObject, news);
        QFETCH(QString, text);
        QCOMPARE(NewsDetailState::shareTextOf(news), text);
    }
};

QTEST_MAIN(TestHomeSection)
#include "tst_home_section.moc"

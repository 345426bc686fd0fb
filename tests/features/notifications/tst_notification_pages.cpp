// The notification inbox and the notification preferences against the fake service.
#include "../../presentation_v4/product_fixture.h"

#include "features/notifications/presentation/notification_inbox_state.h"
#include "features/notifications/presentation/notification_preference_model.h"
#include "features/notifications/presentation/notification_preferences_state.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Also the stem of the write paths: the tests append "/n-1/read" or "/read-all" to it.
const QString inboxPath = QStringLiteral("/v1/player/notifications");
const QString preferencesPath = QStringLiteral("/v1/player/notification-preferences");

// readAt decides whether a note counts as read: a time string means read, JSON null means unread.
// QJsonValue() is null rather than undefined, so the key is still present in an unread note.
QJsonObject note(const QString &id, bool read, const QString &category = QStringLiteral("TOURNAMENT"))
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("category"), category},
            {QStringLiteral("title"), QStringLiteral("Заголовок ") + id},
            {QStringLiteral("body"), QStringLiteral("Текст ") + id},
            {QStringLiteral("readAt"), read ? QJsonValue(QStringLiteral("2026-01-10T10:00:00Z")) : QJsonValue()}};
}

// The inbox answer wraps its notes in an object under "items"; inbox({}) therefore gives
// {"items":[]}, which is not the same input as a bare {}.
QByteArray inbox(const QJsonArray &items)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("items"), items}}).toJson(QJsonDocument::Compact);
}

// enabled and mandatory are QJsonValue instead of bool so that a row can pass a value of the wrong
// type, such as the string "true".
QJsonObject preference(const QString &category, const QString &channel, QJsonValue enabled, QJsonValue mandatory)
{
    return {{QStringLiteral("category"), category}, {QStringLiteral("channel"), channel},
            {QStringLiteral("enabled"), enabled}, {QStringLiteral("mandatory"), mandatory}};
}

// The preferences answer is a bare array, without the "items" wrapper of the inbox.
QByteArray list(const QJsonArray &items) { return QJsonDocument(items).toJson(QJsonDocument::Compact); }

// Loads the inbox page on top of a fixture and records which notes it opens. It holds the fixture
// by reference, so the fixture must be declared first and outlive it. state stays null until
// load() has succeeded, and since the opener captures this, the page must stay where it is after
// that.
struct InboxPage {
    ProductFixture &f;
    QmlHarness harness{QSize(1280, 820)};
    NotificationInboxState *state = nullptr;
    QStringList opened;

    explicit InboxPage(ProductFixture &fixture) : f(fixture) {}
    // Script the first GET before calling this: the page requests its inbox as part of loading,
    // without a click. On false the reason is in harness.lastErrors().
    bool load()
    {
        if (!harness.loadText("import Velmora\nNotificationInbox {}\n",
                              {{QStringLiteral("clients"), QVariant::fromValue(f.clients.get())}}))
            return false;
        // The page creates its own state object, so it is looked up by type in the page's tree;
        // this struct does not own it.
        state = harness.root()->findChild<NotificationInboxState *>();
        // Stands in for navigation and notes the id it was asked to open. The co_return makes the
        // lambda a coroutine, as the opener has to hand back a task.
        state->setOpener([this](QVariantMap item) -> QCoro::Task<void> {
            opened.append(item.value(QStringLiteral("id")).toString());
            co_return;
        });
        return true;
    }
    // Gives an empty string while the panel is hidden, so a title left in an invisible panel
    // cannot satisfy a check.
    QString panelTitle() { return shownItem(harness, QStringLiteral("inboxPanel")) ? itemText(harness, QStringLiteral("stateTitle")) : QString(); }
};

} // namespace

class TestNotificationPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Walks one page through load, failure, retry, list and reload. The GET answers are held back,
    // because the loading panel could otherwise be gone before the test looks at it.
    void inboxShowsLoadingOnEveryLoadAndRetriesAFailure()
    {
        ProductFixture f;
        f.service.enqueue("GET", inboxPath, FakeResponse::held());
        InboxPage page(f);
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        // The request has arrived but its answer is still held, so the page must be in its loading
        // state here.
        QVERIFY(f.service.waitForRequests(1));
        QCOMPARE(page.panelTitle(), QStringLiteral("Загружаем уведомления"));
        // The retry button belongs to the failed state; while loading there is nothing to retry.
        QVERIFY(!shownItem(page.harness, QStringLiteral("stateAction")));
        QCOMPARE(f.service.requests().first().header("authorization"), QByteArray("Bearer A1"));

        // A recorded request is not necessarily parked yet, and release() needs a parked one. That
        // is why heldCount() is polled before a release throughout this test.
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() > 0; }));
        QVERIFY(f.service.release(FakeResponse::json(500, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return page.panelTitle() == u"Уведомления временно недоступны"; }));
        page.harness.screenshot(QStringLiteral("notification_inbox_failed"));

        // Queued before the click, since the click is what sends the next GET.
        f.service.enqueue("GET", inboxPath, FakeResponse::held());
        QVERIFY(page.harness.click(page.harness.findInScene(QStringLiteral("stateAction"))));
        QVERIFY(QmlHarness::waitFor([&] { return page.panelTitle() == u"Загружаем уведомления"; }));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() > 0; }));
        QVERIFY(f.service.release(FakeResponse::json(inbox({note("n-1", false)}))));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(page.harness, QStringLiteral("inboxList")); }));

        // A reload after a read mark shows the loading panel again, not the old list.
        f.service.enqueue("POST", inboxPath + QStringLiteral("/n-1/read"), FakeResponse::json(204, ""));
        // The POST is answered at once while the GET after it is held, so the page stops exactly
        // at the reload and the loading panel can be observed.
        f.service.enqueue("GET", inboxPath, FakeResponse::held());
        QVERIFY(page.harness.click(page.harness.findInScene(QStringLiteral("notificationRow_0"))));
        QVERIFY(QmlHarness::waitFor([&] { return page.panelTitle() == u"Загружаем уведомления"; }));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() > 0; }));
        // The server now returns the same note with a readAt time. No unread note is left, so the
        // heading changes from a count to the "all caught up" text.
        QVERIFY(f.service.release(FakeResponse::json(inbox({note("n-1", true)}))));
        QVERIFY(QmlHarness::waitFor([&] { return itemText(page.harness, QStringLiteral("inboxHeading")) == u"Вы в курсе всех событий"; }));
    }

    // Pairs a raw inbox answer with the heading expected above the list. An answer without "items"
    // is expected to look like an empty list and not like a failure.
    void inboxHeadingAndEmptyPanel_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("heading"); // empty: the empty panel
        QTest::newRow("no items key") << QByteArray("{}") << QString();
        QTest::newRow("empty list") << inbox({}) << QString();
        QTest::newRow("all read") << inbox({note("a", true), note("b", true), note("c", true)})
                                  << QStringLiteral("Вы в курсе всех событий");
        // Note b has a null readAt and note e has no readAt key at all. Both count as unread,
        // which gives 2 out of 5.
        QTest::newRow("two of five unread")
            << inbox({note("a", true), note("b", false), note("c", true), note("d", true),
                      QJsonObject{{"id", "e"}, {"title", "Без отметки"}, {"body", ""}, {"category", "RATING"}}})
            << QStringLiteral("Непрочитанных: 2");
    }
    // The heading column also picks the branch: with an empty heading the list is not expected,
    // and the panel title and message are checked instead.
    void inboxHeadingAndEmptyPanel()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, heading);
        ProductFixture f;
        f.service.setAnswer("GET", inboxPath, FakeResponse::json(answer));
        InboxPage page(f);
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        if (heading.isEmpty()) {
            QVERIFY(QmlHarness::waitFor([&] { return page.panelTitle() == u"Новых уведомлений нет"; }));
            QCOMPARE(itemText(page.harness, QStringLiteral("stateMessage")), QStringLiteral("Важные события турниров появятся здесь"));
            page.harness.screenshot(QStringLiteral("notification_inbox_empty"));
        } else {
            QVERIFY(QmlHarness::waitFor([&] { return shownItem(page.harness, QStringLiteral("inboxList")); }));
            QCOMPARE(itemText(page.harness, QStringLiteral("inboxHeading")), heading);
            // The row's tag goes into the name so that the rows do not share one screenshot.
            page.harness.screenshot(QStringLiteral("notification_inbox_") + QTest::currentDataTag());
        }
    }

    // Four stages run on the same page and build on each other: opened grows from n-2 to n-2, n-1
    // and must then stay at two entries through the failed read mark.
    void openingMarksUnreadReadFirstAndIsExclusive()
    {
        ProductFixture f;
        // This answer stays in force for later GETs, so n-1 is still unread after its read mark
        // and the reload. The failure stage below relies on that to open row 0 as an unread note
        // again.
        f.service.setAnswer("GET", inboxPath, FakeResponse::json(inbox({note("n-1", false), note("n-2", true)})));
        InboxPage page(f);
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        // Waits for the last row, so that both rows can be inspected below.
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(page.harness, QStringLiteral("notificationRow_1")); }));
        auto *unreadTitle = page.harness.findInScene(QStringLiteral("notificationTitle_0"));
        // Unread notes stand out in two ways, a heavier title and the "new" badge.
        QCOMPARE(unreadTitle->property("font").value<QFont>().weight(), QFont::ExtraBold);
        QVERIFY(shownItem(page.harness, QStringLiteral("notificationNew_0")));
        QVERIFY(!shownItem(page.harness, QStringLiteral("notificationNew_1")));

        // A read item goes straight to the router.
        f.service.clearRequests();
        QVERIFY(page.harness.click(page.harness.findInScene(QStringLiteral("notificationRow_1"))));
        QVERIFY(QmlHarness::waitFor([&] { return page.opened == QStringList{"n-2"}; }));
        // Checked after the opener has run: a read note needs neither a read mark nor a reload, so
        // nothing may have been sent since clearRequests().
        QVERIFY(f.service.requests().isEmpty());

        // An unread one: the read mark, then the reload, then the router; a second tap meanwhile
        // does nothing.
        const QString readPath = inboxPath + QStringLiteral("/n-1/read");
        // Holding the answer keeps the state busy long enough to try other actions in the
        // meantime.
        f.service.enqueue("POST", readPath, FakeResponse::held());
        QVERIFY(page.harness.click(page.harness.findInScene(QStringLiteral("notificationRow_0"))));
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(page.state->busy());
        // Called on the state directly, so the guard being tested is the one in the state and not
        // a disabled row. Had open(1) gone through, n-2 would be in opened a second time; had
        // readAll() gone through, there would be a second POST.
        page.state->open(1);
        page.state->readAll();
        // Gives a stray request time to reach the service before the count is taken.
        page.harness.settle(50);
        QCOMPARE(f.service.requests().size(), 1);
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() > 0; }));
        QVERIFY(f.service.release(FakeResponse::json(204, "")));
        // The opener runs after the reload, so both its entry and the end of the busy phase are
        // awaited.
        QVERIFY(QmlHarness::waitFor([&] { return page.opened.size() == 2 && !page.state->busy(); }));
        QCOMPARE(page.opened.last(), QStringLiteral("n-1"));
        QVERIFY(f.service.waitForRequests(2));
        // Indexes count from the clearRequests() above. Opening the read note sent nothing, so the
        // read mark is request 0 and the reload is request 1.
        QCOMPARE(f.service.requests().at(0).method, QByteArray("POST"));
        QCOMPARE(f.service.requests().at(0).path, readPath);
        QCOMPARE(f.service.requests().at(1).path, inboxPath);

        // A failed read mark opens nothing and shows the snack bar.
        QSignalSpy errors(page.state, &NotificationInboxState::showError);
        f.service.enqueue("POST", readPath, FakeResponse::json(500, "{}"));
        // The reload replaced the list with the loading panel for a while; row 0 has to be back
        // before it is opened again.
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(page.harness, QStringLiteral("notificationRow_0")); }));
        page.state->open(0);
        QTRY_VERIFY(!errors.isEmpty());
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Не удалось выполнить действие. Попробуйте ещё раз."));
        // Still the two entries from before: the note is not opened when its read mark failed.
        QCOMPARE(page.opened.size(), 2);
        QVERIFY(!page.state->busy());

        // A failing router ends in the same snack bar.
        errors.clear();
        // The co_return after the throw is never reached, but it turns the lambda into a
        // coroutine. The exception is therefore kept in the task and comes out when the task is
        // awaited, not at the call.
        page.state->setOpener([](QVariantMap) -> QCoro::Task<void> { throw std::runtime_error("router"); co_return; });
        // Row 1 is already read, so the state goes straight to the opener and no POST has to be
        // scripted.
        page.state->open(1);
        QTRY_VERIFY(!errors.isEmpty());
        // A failure must also end the busy phase, or the page would ignore later actions.
        QVERIFY(QmlHarness::waitFor([&] { return !page.state->busy(); }));
    }

    // Marking a note read needs its id as text for the path. With a numeric id the state must
    // report an error before it sends or opens anything.
    void unreadItemWithoutTextIdFailsWithoutARequest()
    {
        ProductFixture f;
        QJsonObject odd = note("x", false);
        // Replaces the text id with a number; the note stays unread, so opening it would need the
        // read mark.
        odd.insert(QStringLiteral("id"), 42);
        f.service.setAnswer("GET", inboxPath, FakeResponse::json(inbox({odd})));
        InboxPage page(f);
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        // The note is still listed despite its odd id; the id matters once the note is opened.
        QVERIFY(QmlHarness::waitFor([&] { return page.state->model()->rowCount() == 1; }));
        f.service.clearRequests();
        QSignalSpy errors(page.state, &NotificationInboxState::showError);
        page.state->open(0);
        QTRY_VERIFY(!errors.isEmpty());
        QVERIFY(f.service.requests().isEmpty());
        QVERIFY(page.opened.isEmpty());
    }

    // Covers both outcomes of "read all": success sends the POST and then reloads, failure raises
    // showError.
    void readAllSendsAndReloadsOrShowsTheSnackBar()
    {
        ProductFixture f;
        f.service.setAnswer("GET", inboxPath, FakeResponse::json(inbox({note("n-1", false)})));
        InboxPage page(f);
        QVERIFY2(page.load(), qPrintable(page.harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(page.harness, QStringLiteral("inboxList")); }));
        page.harness.screenshot(QStringLiteral("notification_inbox_list"));

        f.service.clearRequests();
        // Used up by the click below, while the GET scripted with setAnswer() keeps answering the
        // reload.
        f.service.enqueue("POST", inboxPath + QStringLiteral("/read-all"), FakeResponse::json(204, ""));
        QVERIFY(page.harness.click(page.harness.findInScene(QStringLiteral("inboxReadAll"))));
        QVERIFY(f.service.waitForRequests(2));
        QCOMPARE(f.service.requests().at(0).path, inboxPath + QStringLiteral("/read-all"));
        QCOMPARE(f.service.requests().at(1).path, inboxPath);

        QSignalSpy errors(page.state, &NotificationInboxState::showError);
        f.service.enqueue("POST", inboxPath + QStringLiteral("/read-all"), FakeResponse::json(503, "{}"));
        // The reload from the first half may still be running, and a call made while the state is
        // busy is ignored. Without this wait the second readAll() could do nothing and no error
        // would come.
        QVERIFY(QmlHarness::waitFor([&] { return !page.state->busy() && shownItem(page.harness, QStringLiteral("inboxList")); }));
        page.state->readAll();
        QTRY_VERIFY(!errors.isEmpty());
    }

    // The inbox and the preferences map categories separately, and the rows pin down where they
    // differ. ACHIEVEMENTS has its own icon in the inbox but is unknown to the preferences, which
    // fall back to the general icon and title; GAME is the reverse case and falls back in the
    // inbox.
    void categoryIcons_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("inbox");
        QTest::addColumn<QString>("preferences");
        QTest::addColumn<QString>("title");
        QTest::newRow("tournament") << "TOURNAMENT" << "emoji_events" << "emoji_events" << "Турниры";
        QTest::newRow("tournaments") << "TOURNAMENTS" << "emoji_events" << "notifications" << "Системные";
        QTest::newRow("achievements") << "ACHIEVEMENTS" << "military_tech" << "notifications" << "Системные";
        QTest::newRow("achievement") << "ACHIEVEMENT" << "military_tech" << "military_tech" << "Достижения";
        QTest::newRow("subscription") << "SUBSCRIPTION" << "receipt_long" << "notifications" << "Системные";
        QTest::newRow("billing") << "BILLING" << "receipt_long" << "workspace_premium" << "Абонемент";
        QTest::newRow("rating") << "RATING" << "leaderboard" << "leaderboard" << "Рейтинг";
        QTest::newRow("security") << "SECURITY" << "shield" << "security" << "Безопасность";
        QTest::newRow("game") << "GAME" << "notifications" << "sports_esports" << "Игра";
        QTest::newRow("unknown") << "PROMO" << "notifications" << "notifications" << "Системные";
    }
    void categoryIcons()
    {
        QFETCH(QString, category);
        // Hides the helper function inbox() inside this slot.
        QFETCH(QString, inbox);
        QFETCH(QString, preferences);
        QFETCH(QString, title);
        // The lookups are static, so no page, service or model object is needed.
        QCOMPARE(NotificationListModel::categoryIcon(category), inbox);
        QCOMPARE(NotificationPreferenceModel::categoryIcon(category), preferences);
        QCOMPARE(NotificationPreferenceModel::categoryTitle(category), title);
    }

    // The line under a preference is the channel's name, with a suffix when the pair is mandatory.
    // A channel that is not recognised gets a neutral text in place of its raw code.
    void channelLines_data()
    {
        QTest::addColumn<QJsonObject>("preference");
        QTest::addColumn<QString>("line");
        QTest::newRow("push") << preference("GAME", "PUSH", true, false) << "На устройство";
        QTest::newRow("in app, mandatory") << preference("GAME", "IN_APP", true, true) << "В приложении · обязательно";
        QTest::newRow("email") << preference("GAME", "EMAIL", true, false) << "Электронная почта";
        QTest::newRow("unknown") << preference("GAME", "SMS", true, false) << "Основной канал";
        // The string "true" is not the JSON value true, so the suffix must be left out.
        QTest::newRow("mandatory not exactly true") << preference("GAME", "PUSH", true, "true") << "На устройство";
    }
    void channelLines()
    {
        // Hides the helper function preference() inside this slot.
        QFETCH(QJsonObject, preference);
        QFETCH(QString, line);
        QCOMPARE(NotificationPreferenceModel::channelLine(preference), line);
    }

    // Follows the preferences page from loading through a failure to a successful retry, with the
    // first answer held so that the loading title can be read.
    void preferencesLoadFailAndRetry()
    {
        ProductFixture f;
        f.service.enqueue("GET", preferencesPath, FakeResponse::held());
        QmlHarness harness(QSize(1280, 820));
        QVERIFY2(harness.loadText("import Velmora\nNotificationPreferences {}\n",
                                  {{QStringLiteral("clients"), QVariant::fromValue(f.clients.get())}}),
                 qPrintable(harness.lastErrors()));
        QVERIFY(f.service.waitForRequests(1));
        QCOMPARE(itemText(harness, QStringLiteral("stateTitle")), QStringLiteral("Загружаем настройки"));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() > 0; }));
        QVERIFY(f.service.release(FakeResponse::json(500, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return itemText(harness, QStringLiteral("stateTitle")) == u"Настройки недоступны"; }));
        QCOMPARE(itemText(harness, QStringLiteral("stateMessage")), QStringLiteral("Не удалось загрузить каналы уведомлений."));
        // Set before the click, because the retry sends its GET straight away.
        f.service.setAnswer("GET", preferencesPath, FakeResponse::json("[]"));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("stateAction"))));
        // An empty list still shows the page with an empty card.
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("preferencesCard")); }));
        QVERIFY(!shownItem(harness, QStringLiteral("preferenceSwitch_0")));
    }

    // A switch shows what the server last reported and not what was tapped. The test first lets a
    // write fail, then lets one succeed, and finally tries to write a mandatory pair.
    void switchFollowsTheServerAndAFailureShowsTheLine()
    {
        ProductFixture f;
        // Positions matter: switch 0 is on and can be changed, switch 1 is mandatory, switch 2 is
        // off and can be changed. The numbers in the item names and in toggle() follow this order.
        const QJsonArray before{preference("TOURNAMENT", "PUSH", true, false), preference("GAME", "IN_APP", false, true),
                                preference("RATING", "SMS", false, false)};
        f.service.setAnswer("GET", preferencesPath, FakeResponse::json(list(before)));
        QmlHarness harness(QSize(1280, 820));
        QVERIFY2(harness.loadText("import Velmora\nNotificationPreferences {}\n",
                                  {{QStringLiteral("clients"), QVariant::fromValue(f.clients.get())}}),
                 qPrintable(harness.lastErrors()));
        // Waits for the last of the three switches, so that the lookups below find them all.
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("preferenceSwitch_2")); }));
        auto *state = harness.root()->findChild<NotificationPreferencesState *>();
        auto *first = harness.findInScene(QStringLiteral("preferenceSwitch_0"));
        auto *mandatory = harness.findInScene(QStringLiteral("preferenceSwitch_1"));
        auto *third = harness.findInScene(QStringLiteral("preferenceSwitch_2"));
        QVERIFY(first->isEnabled());
        QVERIFY(!mandatory->isEnabled());
        QCOMPARE(itemText(harness, QStringLiteral("preferenceChannel_1")), QStringLiteral("В приложении · обязательно"));
        harness.screenshot(QStringLiteral("notification_preferences"));

        // A failed write: the switch never moved, and the amber line says so.
        f.service.clearRequests();
        // Held so that the switches can be examined while the write is still open.
        f.service.enqueue("PATCH", preferencesPath, FakeResponse::held());
        QVERIFY(harness.click(first));
        QVERIFY(f.service.waitForRequests(1));
        // Tapping a switch that is on asks for enabled false. Comparing objects leaves the key
        // order open.
        QCOMPARE(f.service.requests().first().json(),
                 (QJsonObject{{"category", "TOURNAMENT"}, {"channel", "PUSH"}, {"enabled", false}}));
        // Still on: the tap alone must not move it before the server has agreed.
        QVERIFY(first->property("checked").toBool());
        QVERIFY(!third->isEnabled()); // every switch waits for the write
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() > 0; }));
        QVERIFY(f.service.release(FakeResponse::json(500, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return shownItem(harness, QStringLiteral("preferencesError")); }));
        QCOMPARE(itemText(harness, QStringLiteral("preferencesError")), QStringLiteral("Изменение не сохранено. Попробуйте ещё раз."));
        QVERIFY(first->property("checked").toBool());
        // The switches are released after a failure too; the next step clicks this one.
        QVERIFY(third->isEnabled());
        harness.screenshot(QStringLiteral("notification_preferences_error"));

        // The next write succeeds: the line goes, the switch shows what the server sends back.
        QJsonArray after = before;
        // Changes the copy only, since QJsonArray has value semantics: before keeps RATING off,
        // after has it on.
        after[2] = preference("RATING", "SMS", true, false);
        // A 204 carries no preferences, so the new value has to come from the GET that follows.
        // That is why the GET answer is replaced before the click.
        f.service.enqueue("PATCH", preferencesPath, FakeResponse::json(204, ""));
        f.service.setAnswer("GET", preferencesPath, FakeResponse::json(list(after)));
        QVERIFY(harness.click(third));
        QVERIFY(QmlHarness::waitFor([&] {
            // Looked up again inside the poll: the reload can rebuild the rows, and the pointer
            // fetched earlier might then no longer be the item on screen.
            QQuickItem *now = harness.findInScene(QStringLiteral("preferenceSwitch_2"));
            return now && now->property("checked").toBool() && !state->busy();
        }));
        QVERIFY(!shownItem(harness, QStringLiteral("preferencesError")));

        // A mandatory pair is never written, whatever the caller asks.
        f.service.clearRequests();
        // Switch 1 is disabled and cannot be clicked, so the state is called directly. The stored
        // value is false, so asking for true is a real change and not dropped for being the same.
        state->toggle(1, true);
        // Leaves time for a wrongly sent request to show up before the list is checked.
        harness.settle(50);
        QVERIFY(f.service.requests().isEmpty());
    }
};

// These tests load QML scenes and click in them, so they need a GUI application and not just an
// event loop.
QTEST_MAIN(TestNotificationPages)
#include "tst_notification_pages.moc"

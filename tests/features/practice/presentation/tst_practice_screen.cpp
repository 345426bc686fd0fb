// The practice page against the fake service and the manual clock: a round from the card to the
// summary, the countdown and its automatic skip, and an unconfirmed command that survives a
// failure and a new page.
#include "api_client_testing.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "qml_harness.h"

#include "app/navigator.h"
#include "core/di/app_dependencies.h"
#include "core/format/iso_date_time.h"
#include "design_system/arena_preferences.h"
#include "design_system/arena_preferences_scope.h"
#include "features/practice/data/practice_failure.h"
#include "features/practice/presentation/practice_screen_state.h"
#include "platform/keychain_channel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {
using ApiClientTesting::configFor;

const QString sessions = QStringLiteral("/v1/practice/sessions");
// The "s-1" in the path must match the sessionId that snapshot() puts into each reply, or the
// page's commands would go to a path with no queued responses.
const QString commands = QStringLiteral("/v1/practice/sessions/s-1/commands");
// The server's clock stands years away from the local one: only its own difference counts.
const qint64 serverNowMs = 1'903'000'000'000;

// Adds the fields shared by the replies to the phase's own ones. Both times are derived from
// serverNowMs, so the difference between them is exactly leftMs: 25'000 gives a deadline 25
// seconds after serverTime, and a negative value gives one already past.
QByteArray snapshot(QJsonObject fields, qint64 leftMs = 20'000)
{
    fields.insert(QStringLiteral("sessionId"), QStringLiteral("s-1"));
    fields.insert(QStringLiteral("questionCount"), 8);
    fields.insert(QStringLiteral("serverTime"), IsoDateTime::format(QDateTime::fromMSecsSinceEpoch(serverNowMs, Qt::UTC)));
    fields.insert(QStringLiteral("deadline"),
                  IsoDateTime::format(QDateTime::fromMSecsSinceEpoch(serverNowMs + leftMs, Qt::UTC)));
    return QJsonDocument(fields).toJson(QJsonDocument::Compact);
}

// The index counts from zero, so question(0) is shown as question 1 of 8. The order of the options
// matters to the tests: practiceOption1 is the second entry, key B.
FakeResponse question(int index, qint64 leftMs = 20'000)
{
    const QJsonArray options{QJsonObject{{"key", "A"}, {"text", QStringLiteral("Венера")}},
                             QJsonObject{{"key", "B"}, {"text", QStringLiteral("Меркурий")}},
                             QJsonObject{{"key", "C"}, {"text", QStringLiteral("Марс")}}};
    return FakeResponse::json(
        snapshot({{"phase", "QUESTION"},
                  {"questionIndex", index},
                  {"question", QJsonObject{{"text", QStringLiteral("Какая планета ближе всего к Солнцу?")}, {"options", options}}}},
                 leftMs));
}

// Without a selected text the field is left out of the reply altogether, as for a skip or a
// timeout. The deadline equals serverTime here, which must not set off a skip, since nothing is
// being asked in this phase.
FakeResponse reveal(int index, const QString &outcome, const QString &selected = {})
{
    QJsonObject result{{"outcome", outcome}, {"correctText", QStringLiteral("Меркурий")}};
    if (!selected.isEmpty())
        result.insert(QStringLiteral("selectedText"), selected);
    return FakeResponse::json(snapshot({{"phase", "REVEAL"}, {"questionIndex", index}, {"result", result}}, 0));
}

FakeResponse finished(int correct)
{
    return FakeResponse::json(snapshot({{"phase", "FINISHED"}, {"questionIndex", 7}, {"correct", correct}}, 0));
}

// One test's world: clock, platform, service, preferences and a window. Member order matters:
// dependencies is built from service, and harness refers to the object held by window, so each
// must come after what it uses. The window is on the heap so that the destructor can drop it ahead
// of the other members; harness must not be used after that.
struct PracticeFixture {
    ManualClock clock;
    TestPlatform platform;
    FakeService service;
    ArenaPreferences preferences;
    AppDependencies dependencies{configFor(service)};
    std::unique_ptr<QmlHarness> window;
    QmlHarness &harness;

    PracticeFixture() : window(std::make_unique<QmlHarness>(QSize(1100, 860))), harness(*window)
    {
        // Installed before any page is loaded, so a countdown runs on this clock from its first
        // moment and moves only when a test advances it.
        clock.install();
        ArenaPreferencesScope::instance()->setPreferences(&preferences);
        preferences.apply(QVariantMap{{QStringLiteral("reducedMotion"), true}});
    }
    ~PracticeFixture()
    {
        window.reset(); // the pages go before the preferences and the configuration they use
        // The scope is a singleton that outlives the fixture, while preferences is a member about
        // to be destroyed. Clearing the pointer keeps the next fixture from meeting a dangling
        // one.
        ArenaPreferencesScope::instance()->setPreferences(nullptr);
    }

    // The practice card on a page stack, the way Home shows it.
    bool loadEntry()
    {
        // The stack's transitions are null, so a push or pop takes effect without an animation to
        // wait for. Navigator gets this stack on completion, which is what makes the depth checks
        // in open() and in the tests refer to it. The config is passed as a pointer to the
        // fixture's own dependencies, so the pages must not outlive the fixture.
        return harness.loadText(R"(
import QtQuick
import QtQuick.Controls.Basic
import Velmora
Item {
    id: root
    property AppDependencies config
    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        pushEnter: null; pushExit: null; popEnter: null; popExit: null
        initialItem: Item { PracticeEntry { width: 640; config: root.config } }
    }
    Component.onCompleted: Navigator.stack = stack
}
)",
                                {{QStringLiteral("config"), QVariant::fromValue(&dependencies)}});
    }
    // Opens the practice page from the card; its state once the page is on the stack.
    PracticeScreenState *open()
    {
        // Each step that fails returns null, so the caller's QVERIFY(state) stops the test before
        // the pointer is used. Depth 2 means the card's page with the practice page above it. The
        // reply to the session request has to be queued before this call, because opening the page
        // sends that request.
        if (!harness.click(harness.findInScene(QStringLiteral("practiceStart"))))
            return nullptr;
        if (!QmlHarness::waitFor([] { return Navigator::instance()->depth() == 2; }))
            return nullptr;
        QQuickItem *page = harness.findInScene(QStringLiteral("practiceScreen"));
        return page ? page->property("screenState").value<PracticeScreenState *>() : nullptr;
    }
    QString text(const QString &name) const
    {
        // A missing item gives a text that names it, so a failed comparison shows which object
        // name was not found.
        QQuickItem *item = harness.findInScene(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    bool shown(const QString &name) const
    {
        // An item that is absent counts as not shown, so a negated check passes both when the item
        // is hidden and when it was never created.
        QQuickItem *item = harness.findInScene(name);
        return item && item->isVisible();
    }
    bool click(const QString &name) { return harness.click(harness.findInScene(name)); }
    // R4Action: "active" tells whether it takes taps.
    bool active(const QString &name) const { return harness.findInScene(name)->property("active").toBool(); }
    // The count covers all commands since the fixture was made, not those since the last call. It
    // must match exactly: if more have been sent, the wait runs out and the check fails.
    bool waitSent(int count) { return QmlHarness::waitFor([&] { return service.requestsTo(commands).size() == count; }); }
    // Call it only after a command has arrived: last() requires a non-empty list.
    QJsonObject lastCommand() const { return service.requestsTo(commands).last().json(); }
};

bool waitView(PracticeScreenState *state, PracticeScreenState::View view)
{
    // Waiting for the view alone is not enough: while the state is busy it ignores answers and
    // skips, so a tap made too early would be lost and the test would hang on the next wait.
    return QmlHarness::waitFor([&] { return state->view() == view && !state->busy(); });
}

} // namespace

// Each page test builds its own fixture, so queued replies, clock and kept commands never leak
// between tests. A reply is queued before the tap that needs it, then waitView() follows the state
// to the next view. A held reply freezes a request in flight until release() supplies the answer,
// which lets a test look at the moment in between. The secondsLeft, accuracy and failureSentences
// tests call static functions of the state and need no window.
class TestPracticeScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundFromTheCardToTheSummary()
    {
        PracticeFixture f;
        QVERIFY2(f.loadEntry(), qPrintable(f.harness.lastErrors()));
        // Held so that the Preparing view lasts long enough to be checked; an immediate reply
        // could replace it first.
        f.service.enqueue("POST", sessions, FakeResponse::held());
        PracticeScreenState *state = f.open();
        QVERIFY(state);
        QVERIFY(f.service.waitForRequests(1));
        QCOMPARE(state->view(), PracticeScreenState::View::Preparing);
        QVERIFY(f.shown(QStringLiteral("practicePreparing")));
        QVERIFY(f.service.release(question(0)));
        QVERIFY(waitView(state, PracticeScreenState::View::Question));

        QCOMPARE(f.text(QStringLiteral("practiceQuestionLine")), QStringLiteral("Вопрос 1 из 8"));
        QCOMPARE(f.text(QStringLiteral("practiceQuestion")), QStringLiteral("Какая планета ближе всего к Солнцу?"));
        // The clock has not been advanced since the reply, so the full 20'000 ms are left and the
        // number is exact.
        QCOMPARE(f.text(QStringLiteral("practiceSeconds")), QStringLiteral("20"));
        QCOMPARE(f.harness.findInScene(QStringLiteral("practiceOption1"))->property("optionText").toString(),
                 QStringLiteral("Меркурий"));
        f.harness.settle(50);
        f.harness.screenshot(QStringLiteral("practice_question"));

        // A second tap while the answer is on its way sends nothing.
        f.service.enqueue("POST", commands, FakeResponse::held());
        QVERIFY(f.click(QStringLiteral("practiceOption1")));
        QVERIFY(f.waitSent(1));
        QVERIFY(state->busy());
        QVERIFY(!f.harness.findInScene(QStringLiteral("practiceOption0"))->isEnabled());
        // The option is already disabled, so a tap would prove nothing about the state. Calling it
        // directly checks that it refuses a second command by itself.
        state->answer(QStringLiteral("A"));
        state->skip();
        QVERIFY(f.service.release(reveal(0, QStringLiteral("CORRECT"), QStringLiteral("Меркурий"))));
        QVERIFY(waitView(state, PracticeScreenState::View::Reveal));
        // Checked after the reply has come, to show that the two extra calls were dropped and not
        // put off until the state was free.
        QCOMPARE(f.service.requestsTo(commands).size(), 1);
        QCOMPARE(f.lastCommand().value("kind").toString(), QStringLiteral("ANSWER"));
        QCOMPARE(f.lastCommand().value("optionKey").toString(), QStringLiteral("B"));
        QCOMPARE(f.lastCommand().value("questionIndex").toInt(), 0);
        QCOMPARE(f.text(QStringLiteral("practiceRevealTitle")), QStringLiteral("Верно!"));
        QCOMPARE(state->revealColor(), QColor(0xFFAFBAD4));
        QCOMPARE(f.text(QStringLiteral("practiceCorrect")), QStringLiteral("Меркурий"));
        QCOMPARE(f.text(QStringLiteral("practiceSelected")), QStringLiteral("Ваш ответ: Меркурий"));
        QCOMPARE(f.harness.findInScene(QStringLiteral("practiceNext"))->property("label").toString(), QStringLiteral("Далее"));
        f.harness.screenshot(QStringLiteral("practice_reveal"));

        f.service.enqueue("POST", commands, question(1));
        QVERIFY(f.click(QStringLiteral("practiceNext")));
        QVERIFY(waitView(state, PracticeScreenState::View::Question));
        QCOMPARE(f.lastCommand().value("kind").toString(), QStringLiteral("NEXT"));
        QCOMPARE(f.text(QStringLiteral("practiceQuestionLine")), QStringLiteral("Вопрос 2 из 8"));

        f.service.enqueue("POST", commands, reveal(1, QStringLiteral("SKIPPED")));
        QVERIFY(f.click(QStringLiteral("practiceSkip")));
        QVERIFY(waitView(state, PracticeScreenState::View::Reveal));
        // Comparing the whole object proves that a skip carries no optionKey or other field. The
        // requestId is copied from the command itself, so its value is not tested here.
        QCOMPARE(f.lastCommand(), (QJsonObject{{"requestId", f.lastCommand().value("requestId")}, {"kind", "SKIP"}, {"questionIndex", 1}}));
        QCOMPARE(f.text(QStringLiteral("practiceRevealTitle")), QStringLiteral("Вопрос пропущен"));
        QVERIFY(!f.shown(QStringLiteral("practiceSelected")));

        // The last question's reveal leads to the summary.
        f.service.enqueue("POST", commands, question(7));
        // The reply jumps from question 1 to question 7: the page takes the index from the service
        // and does not count by itself, so the test can reach the end without playing every
        // question.
        QVERIFY(f.click(QStringLiteral("practiceNext")));
        QVERIFY(waitView(state, PracticeScreenState::View::Question));
        f.service.enqueue("POST", commands, reveal(7, QStringLiteral("WRONG"), QStringLiteral("Марс")));
        QVERIFY(f.click(QStringLiteral("practiceOption2")));
        QVERIFY(waitView(state, PracticeScreenState::View::Reveal));
        QCOMPARE(f.text(QStringLiteral("practiceRevealTitle")), QStringLiteral("Неверно"));
        // Index 7 of 8 is the last question, so the button leads to the summary and its label
        // changes from the one seen at index 0.
        QCOMPARE(f.harness.findInScene(QStringLiteral("practiceNext"))->property("label").toString(),
                 QStringLiteral("Посмотреть итог"));

        f.service.enqueue("POST", commands, finished(5));
        QVERIFY(f.click(QStringLiteral("practiceNext")));
        QVERIFY(waitView(state, PracticeScreenState::View::Finished));
        QCOMPARE(f.text(QStringLiteral("practiceScore")), QStringLiteral("5 из 8"));
        // 5 / 8 is 62.5 percent, rounded up to 63.
        QCOMPARE(f.text(QStringLiteral("practiceAccuracy")), QStringLiteral("Точность: 63%"));
        f.harness.settle(50);
        f.harness.screenshot(QStringLiteral("practice_summary"));

        // "Ещё раз" starts a new session with a new capability.
        const QByteArray firstToken = f.service.requestsTo(sessions).first().header("x-practice-token");
        f.service.enqueue("POST", sessions, question(0));
        QVERIFY(f.click(QStringLiteral("practiceAgain")));
        QVERIFY(waitView(state, PracticeScreenState::View::Question));
        QCOMPARE(f.service.requestsTo(sessions).size(), 2);
        QVERIFY(f.service.requestsTo(sessions).last().header("x-practice-token") != firstToken);

        QVERIFY(f.click(QStringLiteral("titleBarBack")));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 1; }));
    }

    void countdownRunsOnTheLocalClockAndSkipsOnce()
    {
        PracticeFixture f;
        QVERIFY2(f.loadEntry(), qPrintable(f.harness.lastErrors()));
        // Five seconds more than the ring's full span, to tell the displayed number apart from the
        // ring's progress.
        f.service.enqueue("POST", sessions, question(0, 25'000));
        PracticeScreenState *state = f.open();
        QVERIFY(state);
        QVERIFY(waitView(state, PracticeScreenState::View::Question));
        QQuickItem *ring = f.harness.findInScene(QStringLiteral("practiceRing"));

        // 25 s: the ring stays full until 20 s remain and turns urgent below 6.
        QCOMPARE(state->displayedSeconds(), 25);
        QCOMPARE(ring->property("progress").toReal(), 1.0);
        // 25'000 - 4'750 leaves 20'250 ms. The seconds round up, so the display says 21 and the
        // ring is still full.
        f.clock.advance(4'750);
        QCOMPARE(state->displayedSeconds(), 21);
        QCOMPARE(ring->property("progress").toReal(), 1.0);
        // Exactly 20'000 ms are left now: the display reaches 20, and from here on the ring starts
        // to empty.
        f.clock.advance(250);
        QCOMPARE(f.text(QStringLiteral("practiceSeconds")), QStringLiteral("20"));
        f.clock.advance(1'000);
        QCOMPARE(ring->property("progress").toReal(), 19.0 / 20);
        // 5 + 1 + 13 = 19 seconds have passed and 6 are left, the last value that is not urgent.
        // One more second brings it to 5.
        f.clock.advance(13'000);
        QCOMPARE(state->displayedSeconds(), 6);
        QVERIFY(!ring->property("urgent").toBool());
        f.clock.advance(1'000);
        QVERIFY(ring->property("urgent").toBool());
        f.harness.screenshot(QStringLiteral("practice_question_urgent"));
        // The countdown must send nothing by itself before it reaches zero.
        QVERIFY(f.service.requestsTo(commands).isEmpty());

        // Time is up: one skip, however many ticks pass while it runs.
        f.service.enqueue("POST", commands, FakeResponse::held());
        // 20 seconds have gone, so these five use up the rest exactly. The held reply keeps the
        // skip in flight while the clock moves on.
        f.clock.advance(5'000);
        QVERIFY(f.waitSent(1));
        QCOMPARE(state->displayedSeconds(), 0);
        f.clock.advance(1'000);
        // Gives a stray second request time to reach the service, so that the count below would
        // catch it.
        f.harness.settle(30);
        QCOMPARE(f.service.requestsTo(commands).size(), 1);
        QCOMPARE(f.lastCommand().value("kind").toString(), QStringLiteral("SKIP"));
        // The raw bytes are kept, not the parsed fields, so the later comparison covers the
        // requestId as well.
        const QByteArray skip = f.service.requestsTo(commands).last().body;

        // It fails: the error stops the tick; "Повторить" resends the same skip.
        QVERIFY(f.service.release(FakeResponse::json(503, "{}")));
        QVERIFY(waitView(state, PracticeScreenState::View::Failed));
        QCOMPARE(f.text(QStringLiteral("practiceError")),
                 QStringLiteral("Не удалось связаться с сервером. Ответ не потерян — повторите попытку."));
        // The deadline is long past, so a countdown still running in the Failed view would send
        // another skip within these two seconds.
        f.clock.advance(2'000);
        f.harness.settle(30);
        QCOMPARE(f.service.requestsTo(commands).size(), 1);
        f.service.enqueue("POST", commands, reveal(0, QStringLiteral("TIMEOUT")));
        QVERIFY(f.click(QStringLiteral("practiceRetry")));
        QVERIFY(waitView(state, PracticeScreenState::View::Reveal));
        // The same bytes mean the same requestId: a retry repeats the old command and does not
        // make a new one.
        QCOMPARE(f.service.requestsTo(commands).last().body, skip);
        QCOMPARE(f.text(QStringLiteral("practiceRevealTitle")), QStringLiteral("Время вышло"));

        // A deadline already past by the server's clock: 0 at once, and the next tick skips.
        f.service.enqueue("POST", commands, question(1, -3'000));
        QVERIFY(f.click(QStringLiteral("practiceNext")));
        QVERIFY(waitView(state, PracticeScreenState::View::Question));
        // The deadline lies 3 seconds before serverTime; the display stops at 0 and does not go
        // negative.
        QCOMPARE(state->displayedSeconds(), 0);
        f.service.enqueue("POST", commands, reveal(1, QStringLiteral("TIMEOUT")));
        f.clock.advance(250);
        QVERIFY(waitView(state, PracticeScreenState::View::Reveal));
        // Time goes on in the Reveal view, where no further skip may follow.
        f.clock.advance(1'000);
        f.harness.settle(30);
        // The four are the failed skip, its resend, the NEXT and the skip of question 1.
        QCOMPARE(f.service.requestsTo(commands).size(), 4);
        QCOMPARE(f.lastCommand().value("kind").toString(), QStringLiteral("SKIP"));
        QCOMPARE(f.lastCommand().value("questionIndex").toInt(), 1);
    }

    void unconfirmedAnswerSurvivesANewPage()
    {
        PracticeFixture f;
        QVERIFY2(f.loadEntry(), qPrintable(f.harness.lastErrors()));
        f.service.enqueue("POST", sessions, question(0));
        PracticeScreenState *state = f.open();
        QVERIFY(state);
        QVERIFY(waitView(state, PracticeScreenState::View::Question));
        // After a 502 the page can't know whether the answer was accepted, so it has to keep the
        // command and repeat it unchanged.
        f.service.enqueue("POST", commands, FakeResponse::json(502, "{}"));
        QVERIFY(f.click(QStringLiteral("practiceOption1")));
        QVERIFY(waitView(state, PracticeScreenState::View::Failed));
        const QByteArray answer = f.service.requestsTo(commands).last().body;
        f.harness.screenshot(QStringLiteral("practice_error"));

        // The page goes, a new one opens over the same keychain (as after a restart): it sends
        // the kept answer, with its id, instead of reading the session.
        QVERIFY(f.click(QStringLiteral("titleBarBack")));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 1; }));
        // The pop lowers the depth at once, but the page item may be deleted a little later.
        // Without this wait open() could find the old page by its name and return its state.
        QVERIFY(QmlHarness::waitFor([&] { return f.harness.findInScene(QStringLiteral("practiceScreen")) == nullptr; }));
        f.service.enqueue("POST", commands, reveal(0, QStringLiteral("CORRECT"), QStringLiteral("Меркурий")));
        // The old pointer belongs to the page that has gone, so the state has to be fetched anew.
        state = f.open();
        QVERIFY(state);
        QVERIFY(waitView(state, PracticeScreenState::View::Reveal));
        QCOMPARE(f.service.requestsTo(commands).size(), 2);
        QCOMPARE(f.service.requestsTo(commands).last().body, answer);
        // Still the one request from the first page: the second page went on with the kept session
        // and did not start another.
        QCOMPARE(f.service.requestsTo(sessions).size(), 1);
        QCOMPARE(f.text(QStringLiteral("practiceSelected")), QStringLiteral("Ваш ответ: Меркурий"));

        // An expired session on "Далее": the expiry text; "Новая тренировка" starts over.
        f.service.enqueue("POST", commands, FakeResponse::json(401, "{}"));
        QVERIFY(f.click(QStringLiteral("practiceNext")));
        QVERIFY(waitView(state, PracticeScreenState::View::Failed));
        QCOMPARE(f.text(QStringLiteral("practiceError")), QStringLiteral("Время тренировки истекло. Начните новую."));
        f.service.enqueue("POST", sessions, question(0));
        QVERIFY(f.click(QStringLiteral("practiceNewRound")));
        QVERIFY(waitView(state, PracticeScreenState::View::Question));
        QCOMPARE(f.service.requestsTo(sessions).size(), 2);
        // The failed answer, its resend and the rejected NEXT. The new round must not send that
        // NEXT again, though it too ended in a failure.
        QCOMPARE(f.service.requestsTo(commands).size(), 3);
    }

    void unreadableTimesAreAFailure()
    {
        PracticeFixture f;
        QVERIFY2(f.loadEntry(), qPrintable(f.harness.lastErrors()));
        // The reply itself is a success and valid JSON, but its times are plain words. With no
        // countdown to be had from them, the page must show a failure and not a question without a
        // limit.
        f.service.enqueue("POST", sessions,
                          FakeResponse::json(R"({"sessionId":"s-1","phase":"QUESTION","serverTime":"soon","deadline":"later"})"));
        PracticeScreenState *state = f.open();
        QVERIFY(state);
        QVERIFY(waitView(state, PracticeScreenState::View::Failed));
        // Retry has to take taps here, otherwise the user would be stuck on the error.
        QVERIFY(f.active(QStringLiteral("practiceRetry")));
    }

    void secondsLeft_data()
    {
        QTest::addColumn<QString>("serverTime");
        QTest::addColumn<QString>("deadline");
        QTest::addColumn<int>("seconds"); // -1: unreadable
        // 12'400 ms is 12.4 seconds; rounding up to 13 keeps the display from reaching 0 while
        // there is still time to answer.
        QTest::newRow("12.4 s rounds up") << "2026-03-01T10:00:00Z" << "2026-03-01T10:00:12.400Z" << 13;
        QTest::newRow("whole seconds") << "2026-03-01T10:00:00.000Z" << "2026-03-01T10:00:20.000Z" << 20;
        // 0.9 ms is lost when the time is read in whole milliseconds, so the difference is 0 and
        // there is nothing to round up to 1.
        QTest::newRow("under a millisecond") << "2026-03-01T10:00:00Z" << "2026-03-01T10:00:00.000900Z" << 0;
        // 13:00 at +03:00 is 10:00 UTC, so 5 seconds are left. Comparing the written hours without
        // the offsets would make the deadline look long past.
        QTest::newRow("offsets") << "2026-03-01T13:00:00+03:00" << "2026-03-01T10:00:05Z" << 5;
        // The difference is -10 seconds, given as 0. A passed deadline is a valid result and must
        // stay distinct from an unreadable one.
        QTest::newRow("deadline passed") << "2026-03-01T10:00:10Z" << "2026-03-01T10:00:00Z" << 0;
        QTest::newRow("no deadline") << "2026-03-01T10:00:10Z" << "" << -1;
        QTest::newRow("no server time") << "tomorrow" << "2026-03-01T10:00:00Z" << -1;
    }
    void secondsLeft()
    {
        QFETCH(QString, serverTime);
        QFETCH(QString, deadline);
        QFETCH(int, seconds);
        QJsonObject answer{{"serverTime", serverTime}};
        // An empty column leaves the field out, so the "no deadline" row tests a missing key and
        // not an empty string.
        if (!deadline.isEmpty())
            answer.insert(QStringLiteral("deadline"), deadline);
        // An empty optional becomes -1, which can't be mistaken for a real result, as passed
        // deadlines give 0.
        QCOMPARE(PracticeScreenState::secondsLeft(answer).value_or(-1), seconds);
    }

    void accuracy_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("percent"); // -1: none
        // 62.5 becomes 63, and 87.5 in the next row becomes 88: halves go up. 1 of 3 is 33.3 and
        // goes down to 33.
        QTest::newRow("5 of 8") << 5 << 8 << 63;
        QTest::newRow("7 of 8") << 7 << 8 << 88;
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("all") << 8 << 8 << 100;
        QTest::newRow("none") << 0 << 8 << 0;
        // With no questions there is nothing to divide by, so the result is empty; 0 percent is
        // kept for a round with no correct answers.
        QTest::newRow("empty game") << 0 << 0 << -1;
    }
    void accuracy()
    {
        QFETCH(int, correct);
        QFETCH(int, count);
        QFETCH(int, percent);
        QCOMPARE(PracticeScreenState::accuracyPercent(correct, count).value_or(-1), percent);
    }

    void failureSentences()
    {
        // The auto parameter keeps the concrete type of each failure, so make_exception_ptr stores
        // a whole PracticeFailure or runtime_error and not a copy cut down to a base class.
        const auto sentence = [](auto failure) { return PracticeScreenState::failureSentence(std::make_exception_ptr(failure)); };
        QCOMPARE(sentence(PracticeFailure(401)), QStringLiteral("Время тренировки истекло. Начните новую."));
        const QString generic = QStringLiteral("Не удалось связаться с сервером. Ответ не потерян — повторите попытку.");
        // Only 401 has its own sentence. Another status, even a 403, and an exception that is no
        // PracticeFailure at all share the general one, which promises that the answer is kept.
        QCOMPARE(sentence(PracticeFailure(500)), generic);
        QCOMPARE(sentence(PracticeFailure(403)), generic);
        QCOMPARE(sentence(std::runtime_error("network")), generic);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp: it
// brings in the generated code through which Qt Test finds the slots.
QTEST_MAIN(TestPracticeScreen)
#include "tst_practice_screen.moc"

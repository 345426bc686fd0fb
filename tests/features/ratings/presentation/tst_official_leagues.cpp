// The official age leagues and a league's table against the fake service: what each answer
// draws, the confirmed move with its request ids and busy wording, failures, and the views.
#include "rating_testing.h"

#include "core/async/load_state.h"
#include "features/ratings/presentation/league_leaderboard_page_state.h"
#include "features/ratings/presentation/official_leagues_view_state.h"

#include <QSignalSpy>
#include <QtTest>

using namespace RatingTesting;

namespace {

// The target league is part of the path, so requests to this path count moves to AGE_10_13 and no
// others.
const QString kSelect = QStringLiteral("/v1/player/age-leagues/AGE_10_13/select");
const QString kBoard = QStringLiteral("/v1/player/ratings/leaderboard");

// Builds an age leagues answer around the given current league. AGE_6_9 carries no "selectable",
// AGE_14 has a null upper age, and the last entry is a bare string that must be skipped: the
// tables below expect three cards from these four entries.
QJsonObject ages(const QJsonObject &current, const QString &base = "AGE_10_13", bool profileComplete = true)
{
    QJsonObject out{{"enabled", true},
                    {"current", current},
                    {"profileComplete", profileComplete},
                    {"leagues", QJsonArray{QJsonObject{{"code", "AGE_6_9"}, {"name", "Лига 6–9"}, {"minAge", 6}, {"maxAge", 9}},
                                           QJsonObject{{"code", "AGE_10_13"}, {"name", "Лига 10–13"}, {"minAge", 10}, {"maxAge", 13}, {"selectable", true}},
                                           QJsonObject{{"code", "AGE_14"}, {"name", "Лига 14+"}, {"minAge", 14}, {"maxAge", QJsonValue::Null}, {"selectable", true}},
                                           "not a league"}}};
    // An empty base leaves the field out altogether, which is how the answer looks for a player
    // without an age group.
    if (!base.isEmpty())
        out.insert("baseLeagueCode", base);
    return out;
}

// Hands the answer straight to the state instead of having it fetched, so the service has seen no
// requests when a test begins. The state is a member of the derived struct and is destroyed before
// Base and its service.
struct Fixture : Base {
    OfficialLeaguesViewState state;
    explicit Fixture(const QJsonObject &answer)
    {
        attach(state);
        state.setAgeLeagues(answer.toVariantMap());
    }
    // Flattens a card to "name | age range | third part". The third part is the own-league mark if
    // the card is current, else the button text if it is selectable, else the note. buttonEnabled
    // is not part of it.
    QStringList cards() const
    {
        QStringList out;
        for (const QVariantMap &c : state.leagues()->cards())
            out << c.value("name").toString() + " | " + c.value("ageRange").toString() + " | "
                       + (c.value("current").toBool() ? "Ваша лига" : c.value("selectable").toBool() ? c.value("buttonText").toString() : c.value("note").toString());
        return out;
    }
};

} // namespace

class TestOfficialLeagues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawing_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("cards");
        // AGE_10_13 is both selectable and current, and current wins, so its card shows the mark
        // and no button text. The null upper age of AGE_14 reads "от 14 лет".
        QTest::newRow("in the own group, the selectable own league has no button")
            << ages({{"leagueCode", "AGE_10_13"}, {"ratingTotal", 420}}) << "Лига 10–13"
            << "Возрастная группа: Лига 10–13. Можно выбрать свою или старшую группу." << false
            << QStringList({"Лига 6–9 | Возрастная группа 6–9 лет | Младшая возрастная группа",
                            "Лига 10–13 | Возрастная группа 10–13 лет | Ваша лига",
                            "Лига 14+ | Возрастная группа от 14 лет | Выбрать лигу"});
        // With no base league and an incomplete profile both the name and the group text ask for
        // the profile. The leagues marked selectable still offer their button; the note changes
        // for AGE_6_9, which is not.
        QTest::newRow("no current league, no age group, profile incomplete")
            << ages({}, "", false) << "Сначала заполните профиль"
            << "Для определения лиги укажите имя, город и дату рождения в профиле." << false
            << QStringList({"Лига 6–9 | Возрастная группа 6–9 лет | Нужно заполнить профиль",
                            "Лига 10–13 | Возрастная группа 10–13 лет | Выбрать лигу",
                            "Лига 14+ | Возрастная группа от 14 лет | Выбрать лигу"});
        // The lock changes the note of the league that cannot be selected, while AGE_10_13 keeps
        // its button text because the answer still calls it selectable. The group text follows the
        // base league, not the current one.
        QTest::newRow("locked by an administrator")
            << ages({{"leagueCode", "AGE_14"}, {"adminLocked", true}}) << "Лига 14+"
            << "Возрастная группа: Лига 10–13. Можно выбрать свою или старшую группу." << true
            << QStringList({"Лига 6–9 | Возрастная группа 6–9 лет | Выбор закреплён",
                            "Лига 10–13 | Возрастная группа 10–13 лет | Выбрать лигу",
                            "Лига 14+ | Возрастная группа от 14 лет | Ваша лига"});
    }
    void drawing()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(bool, locked);
        QFETCH(QStringList, cards);
        Fixture f(answer);
        QCOMPARE(f.state.currentName(), name);
        QCOMPARE(f.state.ageGroupText(), group);
        QCOMPARE(f.state.locked(), locked);
        QCOMPARE(f.cards(), cards);
    }

    // A move takes two steps: choose() emits a signal with the question and confirm() sends the
    // request. The state itself never waits for the dialog, so doing nothing after choose() is the
    // cancelled case.
    void choosingAsksFirstThenSendsEachTimeWithANewId()
    {
        Fixture f(ages({{"leagueCode", "AGE_6_9"}}));
        QSignalSpy asked(&f.state, &OfficialLeaguesViewState::confirmationRequested);
        QSignalSpy refreshed(&f.state, &OfficialLeaguesViewState::refreshRequested);
        f.state.choose("AGE_10_13");
        QCOMPARE(asked.size(), 1);
        // The second argument of the signal is the finished question, with the league's name
        // already put in.
        QCOMPARE(asked.first().at(1).toString(), "Перейти в Лига 10–13?");
        // Gives the event loop time to deliver a request that should not exist; without the pause
        // the check would pass too early.
        QTest::qWait(30);
        QVERIFY(f.service.requests().isEmpty()); // cancelled: nothing sent

        // A held answer keeps the move running, so the busy state can be looked at before
        // release() ends it.
        f.service.enqueue("POST", kSelect, FakeResponse::held());
        f.state.confirm("AGE_10_13");
        QVERIFY(f.state.choosing());
        // Row 1 is AGE_10_13, the target, and takes the busy wording. Row 2 is AGE_14: it keeps
        // its text but is disabled while the move runs.
        QCOMPARE(f.state.leagues()->field(1, "buttonText").toString(), "Переходим…");
        QCOMPARE(f.state.leagues()->field(2, "buttonText").toString(), "Выбрать лигу");
        QVERIFY(!f.state.leagues()->field(2, "buttonEnabled").toBool());
        // Both calls must be ignored while a move runs; a second question would raise the signal
        // count above 1.
        f.state.choose("AGE_14"); // one move at a time
        f.state.confirm("AGE_14");
        QCOMPARE(asked.size(), 1);
        QVERIFY(f.service.waitForRequests(1));
        QVERIFY(f.service.release(FakeResponse::json("{}")));
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.choosing(); }));
        // A move that succeeds asks its owner to reload through this signal; the state does not
        // fetch the leagues itself.
        QCOMPARE(refreshed.size(), 1);

        f.service.setAnswer("POST", kSelect, FakeResponse::json("{}"));
        // Confirms the same league again without choose(). Each confirmed move makes its own
        // request id, even when the target is unchanged.
        f.state.confirm("AGE_10_13");
        QVERIFY(QmlHarness::waitFor([&] { return refreshed.size() == 2; }));
        const auto sent = f.service.requestsTo(kSelect);
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent[0].json().value("requestId").toString().isEmpty());
        QVERIFY(sent[0].json().value("requestId") != sent[1].json().value("requestId"));
        QCOMPARE(sent[0].header("Authorization"), QByteArray("Bearer tok"));
    }

    // After a refused move the buttons work again and no refresh is asked for, so the cards on
    // screen stay as they were.
    void aFailedMoveSaysSoAndAllowsAnother()
    {
        Fixture f(ages({{"leagueCode", "AGE_6_9"}}));
        QSignalSpy refreshed(&f.state, &OfficialLeaguesViewState::refreshRequested);
        f.service.enqueue("POST", kSelect, FakeResponse::json(409, R"({"code":"LEAGUE_LOCKED"})"));
        f.state.confirm("AGE_10_13");
        QVERIFY(QmlHarness::waitFor([&] { return !f.state.choosing(); }));
        // The text is a general one; the code LEAGUE_LOCKED from the answer does not show in it.
        QCOMPARE(f.state.failureText(), "Не удалось изменить лигу. Обновите экран и попробуйте ещё раз.");
        QVERIFY(f.state.leagues()->field(1, "buttonEnabled").toBool());
        QCOMPARE(refreshed.size(), 0);
        // The second answer is held to prove that the old failure text goes away when the next try
        // starts, not when it succeeds.
        f.service.enqueue("POST", kSelect, FakeResponse::held());
        f.state.confirm("AGE_10_13");
        QVERIFY(f.state.failureText().isEmpty());
        // The count includes the refused request, so 2 means the new one has arrived.
        QVERIFY(f.service.waitForRequests(2));
        QVERIFY(f.service.release(FakeResponse::json("{}")));
        QVERIFY(QmlHarness::waitFor([&] { return refreshed.size() == 1; }));
    }

    void theViewConfirmsInADialog()
    {
        // The view is given the answer through its own properties below. From this fixture the
        // test uses the service and the page properties, not f.state.
        Fixture f(ages({{"leagueCode", "AGE_6_9"}, {"ratingTotal", 120}}));
        f.service.setAnswer("POST", kSelect, FakeResponse::json("{}"));
        QmlHarness harness;
        QVariantMap props = f.pageProperties();
        props.insert("ageLeagues", ages({{"leagueCode", "AGE_6_9"}, {"ratingTotal", 120}}).toVariantMap());
        QQuickItem *view = loadPage(harness, "OfficialLeaguesView.qml", props);
        QVERIFY2(view, qPrintable(harness.lastErrors()));
        harness.settle();
        harness.screenshot("official-leagues");
        QVERIFY(harness.click(harness.findInScene("choose_AGE_10_13")));
        // The lookup gives null until the dialog exists, so the pointer is tested before its
        // visibility.
        QVERIFY(QmlHarness::waitFor([&] { auto *d = harness.findInScene("chooseConfirm"); return d && d->isVisible(); }));
        harness.settle(300);
        harness.screenshot("official-leagues-confirm");
        QVERIFY(harness.click(harness.findInScene("chooseCancel")));
        harness.settle(300);
        // Cancelling closes the question without a request, and the same button must then be able
        // to open it again.
        QVERIFY(f.service.requests().isEmpty());
        QVERIFY(harness.click(harness.findInScene("choose_AGE_10_13")));
        QVERIFY(QmlHarness::waitFor([&] { auto *d = harness.findInScene("chooseConfirm"); return d && d->isVisible(); }));
        harness.settle(300);
        QVERIFY(harness.click(harness.findInScene("chooseConfirm")));
        QVERIFY(f.service.waitForRequests(1));
        // The path carries the league, so this also proves that the dialog confirmed the card that
        // was clicked.
        QCOMPARE(f.service.requests().first().path, kSelect);
    }

    void leagueTable()
    {
        Base f;
        // The queue is used up in order: opening the page gets the 500, and pressing retry gets
        // the table.
        f.service.enqueue("GET", kBoard, FakeResponse::json(500, "{}"));
        // The second row has neither place nor total, and "me" holds just its account id, so the
        // placeholders are tested in both spots. The bare 5 is not an object and must be skipped,
        // which leaves two rows.
        f.service.enqueue("GET", kBoard, FakeResponse::json(json(QJsonObject{
            {"items", QJsonArray{QJsonObject{{"accountId", 1}, {"place", 1}, {"fullName", "Анна Котова"}, {"city", "Казань"}, {"total", 90}},
                                 QJsonObject{{"accountId", 2}, {"displayName", "Лев"}, {"avatarKey", "avatar-fox"}}, 5}},
            {"me", QJsonObject{{"accountId", 2}}}})));
        QmlHarness harness;
        QVariantMap props = f.pageProperties();
        props.insert("leagueCode", "AGE_10_13");
        props.insert("leagueName", "Лига 10–13");
        QQuickItem *page = loadPage(harness, "LeagueLeaderboardPage.qml", props);
        QVERIFY2(page, qPrintable(harness.lastErrors()));
        // The page creates its own state and shows it through this property, so the checks below
        // read the state that really draws the table.
        auto *state = page->property("tableState").value<LeagueLeaderboardPageState *>();
        QVERIFY(QmlHarness::waitFor([&] { return state->load()->shown() == LoadState::Status::Failed; }));
        QCOMPARE(harness.find("stateTitle")->property("text").toString(), "Не удалось загрузить рейтинг");
        QVERIFY(harness.click(harness.find("stateAction"))); // "Повторить"
        QVERIFY(QmlHarness::waitFor([&] { return state->load()->shown() == LoadState::Status::Ready; }));
        // The last request is the retry; it must ask the same league from offset 0.
        const auto call = f.service.requestsTo(kBoard).last();
        QCOMPARE(queryValue(call, "scopeType"), "LEAGUE");
        QCOMPARE(queryValue(call, "scopeKey"), "AGE_10_13");
        QCOMPARE(queryValue(call, "offset"), "0");
        const auto &rows = state->rows()->rows();
        QCOMPARE(rows.size(), 2);
        // This table joins the city to the name with a dot, whereas the Rating section keeps the
        // city in a separate detail field.
        QCOMPARE(rows[0].name, "Анна Котова · Казань");
        QCOMPARE(rows[1].total, "0");
        QCOMPARE(rows[1].place, "—");
        // A row is the player's own when its accountId equals the one in "me", here 2.
        QVERIFY(rows[1].own && !rows[0].own);
        QVERIFY(state->meShown());
        QCOMPARE(state->meText(), "Ваш результат: 0 баллов");
        QCOMPARE(state->mePlace(), "—");
        harness.settle();
        harness.screenshot("league-table");

        // A reload keeps the table until the new answer; an empty one says why.
        f.service.enqueue("GET", kBoard, FakeResponse::held());
        QVERIFY(harness.click(harness.findInScene("refreshLeague")));
        // Three requests by now: the failed load, the retry and this reload. While the third is
        // held the status must stay Ready, or the table would vanish during the refresh.
        QVERIFY(f.service.waitForRequests(3));
        QCOMPARE(state->load()->shown(), LoadState::Status::Ready);
        QVERIFY(f.service.release(FakeResponse::json(R"({"items": []})")));
        QVERIFY(QmlHarness::waitFor([&] { return state->rows()->count() == 0; }));
        // The new answer has no "me", so the player's own result must go too and not linger from
        // the earlier table.
        QVERIFY(!state->meShown());
        harness.settle();
        QVERIFY(harness.findInScene("leagueTableEmpty")->isVisible());
    }
};

QTEST_MAIN(TestOfficialLeagues)
#include "tst_official_leagues.moc"

/*
 * Drives the tournament identity screen end to end: the QML is loaded against a scripted HTTP
 * service, and the checks read visible items, the state object behind them and the recorded
 * requests. Each scenario builds its own Screen, so queued answers and request counts start fresh.
 * Answers have to be queued before the load, click or press that triggers the request, and a
 * successful POST needs a GET queued behind it because the screen then reloads. The scenarios
 * cover the failure texts, the states that offer no decision, confirming, repeating and
 * withdrawing, a changed identity and a failed first load.
 */
#include "legal_fixture.h"

#include "features/product/presentation/tournament_identity_screen_state.h"

#include <QUuid>

using namespace legal;

Q_DECLARE_METATYPE(QJsonObject)

namespace {

const QString kIdentityPath = QStringLiteral("/v1/player/legal-confirmations/tournament-identity");

// Builds the server's answer to the GET. Without a snapshot the key is absent altogether, not null
// or empty. The digests pol-1 and id-1 must come back unchanged in the POST body, which the raw
// body check below relies on.
QJsonObject identityState(bool confirmed, bool withSnapshot = true)
{
    QJsonObject state{{"enabled", true},
                      {"parentRequired", false},
                      {"confirmed", confirmed},
                      {"text", "Турнир покажет эти данные в рейтинге."},
                      {"policyDigest", "pol-1"}};
    if (withSnapshot)
        state.insert("snapshot", QJsonObject{{"displayName", "Иван Петров"}, {"city", "Казань"}, {"identityDigest", "id-1"}});
    return state;
}

// The inherited part supplies service and controller. Members are destroyed before the base, so
// the harness goes away while the controller handed to the QML still exists.
struct Screen : SignedIn {
    QmlHarness harness;
    QQuickItem *screen = nullptr;

    // Answers the first GET with a successful body and returns once the view has left Loading,
    // whether it shows a notice or the form. A failing first load has to be scripted by hand, as
    // loadFailure() does.
    void open(const QJsonObject &first)
    {
        service.enqueue("GET", kIdentityPath, FakeResponse::json(json(first)));
        screen = harness.loadModuleFile(QStringLiteral("features/product/presentation/TournamentIdentityScreen.qml"),
                                        {{"controller", QVariant::fromValue(&controller)}});
        QVERIFY2(screen, qPrintable(harness.lastErrors()));
        QVERIFY(QmlHarness::waitFor([this] { return state()->view() != TournamentIdentityScreenState::View::Loading; }));
        harness.settle(30);
    }
    // Needs a loaded screen, since the pointer is dereferenced without a check. waitLoaded()
    // depends on it too.
    TournamentIdentityScreenState *state() const { return screen->findChild<TournamentIdentityScreenState *>(); }
    QQuickItem *item(const QString &name) const { return harness.find(name); }
    // Both conditions matter: the form can be the current view while a POST is still running. A
    // screen that shows a notice doesn't satisfy this, so notices() doesn't use it.
    bool waitLoaded() { return QmlHarness::waitFor([this] { return !state()->busy() && state()->view() == TournamentIdentityScreenState::View::Form; }); }
};

} // namespace

class TestTournamentIdentityScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failureSentences()
    {
        QCOMPARE(TournamentIdentityScreenState::failureSentence(QStringLiteral("TOURNAMENT_IDENTITY_CHANGED")),
                 QStringLiteral("Данные изменились. Проверьте их и подтвердите заново."));
        QCOMPARE(TournamentIdentityScreenState::failureSentence(QStringLiteral("OPERATION_FAILED")),
                 QStringLiteral("Не удалось сохранить. Повторите попытку."));
        // An absent code means no reply arrived, which reads differently from a server that
        // answered with a refusal.
        QCOMPARE(TournamentIdentityScreenState::failureSentence(std::nullopt), QStringLiteral("Нет ответа сервера. Повторите попытку."));
    }

    void notices_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("notice");
        QJsonObject off = identityState(false);
        off.insert("enabled", false);
        QTest::newRow("switched off") << off << "Подтверждение пока недоступно.";
        QJsonObject child = identityState(false);
        child.insert("parentRequired", true);
        QTest::newRow("child, not confirmed") << child << "За ребёнка подтверждение даёт родитель в разделе «Семья».";
        // The previous row already holds its own copy, so changing child here leaves that row
        // unconfirmed.
        child.insert("confirmed", true);
        QTest::newRow("child, confirmed") << child << "Показ данных уже подтверждён.";
        QTest::newRow("no snapshot") << identityState(false, false) << "Сначала заполните имя, фамилию и город в профиле.";
    }
    void notices()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, notice);
        Screen s;
        s.open(answer);
        QCOMPARE(textOf(s.item("identityNotice")), notice);
        QVERIFY(shows(s.item("identityNotice")));
        QVERIFY(!shows(s.item("identityDecide")) && !shows(s.item("identityBox")));
        // Presses through the state object because the button is hidden. The count stays at 1, the
        // opening GET, so the state itself refuses to send and doesn't rely on the button being
        // out of reach.
        s.state()->press();
        s.harness.settle(30);
        QCOMPARE(s.service.requests().size(), 1);
    }

    void confirmRepeatThenWithdraw()
    {
        Screen s;
        s.open(identityState(false));
        QCOMPARE(textOf(s.item("identityLine")), QStringLiteral("Иван Петров · Казань"));
        QCOMPARE(textOf(s.item("identityExplanation")), QStringLiteral("Турнир покажет эти данные в рейтинге."));
        QCOMPARE(textOf(s.item("identityDecide")), QStringLiteral("Подтвердить"));
        QVERIFY(!s.item("identityDecide")->isEnabled());
        QVERIFY(s.harness.click(s.item("identityBox")));
        QVERIFY(s.item("identityDecide")->isEnabled());
        s.harness.screenshot(QStringLiteral("tournament-identity-screen"));

        // An unknown code falls back to the general sentence. No GET is queued because this
        // failure doesn't reload the form.
        s.service.enqueue("POST", kIdentityPath, FakeResponse::json(422, "{\"code\":\"SOMETHING\"}"));
        QVERIFY(s.harness.click(s.item("identityDecide")));
        QVERIFY(s.service.waitForRequests(2));
        QVERIFY(s.waitLoaded());
        QCOMPARE(textOf(s.item("identityMessage")), QStringLiteral("Не удалось сохранить. Повторите попытку."));
        // The kept body locks the box and keeps the button.
        QVERIFY(!s.item("identityBox")->isEnabled());
        QVERIFY(s.item("identityDecide")->isEnabled());
        s.harness.screenshot(QStringLiteral("tournament-identity-failed"));

        s.service.enqueue("POST", kIdentityPath, FakeResponse::json("{}"));
        // Holding the reload keeps the screen between the accepted POST and the fresh state, long
        // enough to check the progress item.
        s.service.enqueue("GET", kIdentityPath, FakeResponse::held());
        QVERIFY(s.harness.click(s.item("identityDecide")));
        QVERIFY(QmlHarness::waitFor([&] { return s.service.heldCount() == 1; }));
        QVERIFY(shows(s.item("identityProgress"))); // every reload after a success
        QVERIFY(s.service.release(FakeResponse::json(json(identityState(true)))));
        QVERIFY(s.waitLoaded());
        QVERIFY(shows(s.item("identityConfirmed")));
        QVERIFY(!shows(s.item("identityBox")));
        QCOMPARE(textOf(s.item("identityDecide")), QStringLiteral("Отозвать подтверждение"));
        QVERIFY(!shows(s.item("identityMessage")));

        // Withdrawal needs no tick: the box is hidden once confirmed, and the same button sends
        // the opposite decision.
        s.service.enqueue("POST", kIdentityPath, FakeResponse::json("{}"));
        s.service.enqueue("GET", kIdentityPath, FakeResponse::json(json(identityState(false))));
        QVERIFY(s.harness.click(s.item("identityDecide")));
        // The six are the opening GET, the refused POST, its repeat, the reload, the withdrawal
        // and the second reload. A reload after the 422 would break this count.
        QVERIFY(QmlHarness::waitFor([&] { return s.service.requests().size() == 6; }));
        QVERIFY(s.waitLoaded());

        const QList<QJsonObject> bodies = s.bodiesTo(kIdentityPath);
        QCOMPARE(bodies.size(), 3);
        // The repeat sends the same body, requestId included, so both attempts carry one identity.
        QCOMPARE(bodies.at(1), bodies.at(0));
        QVERIFY(!QUuid::fromString(bodies.at(0).value("requestId").toString()).isNull());
        // Compares raw bytes because a parsed QJsonObject doesn't keep the order of keys as sent.
        // Index 1 is the first POST, as index 0 is the opening GET.
        QVERIFY(s.service.requestsTo(kIdentityPath).at(1).body.endsWith(
            "\",\"identityDigest\":\"id-1\",\"policyDigest\":\"pol-1\",\"accepted\":true}"));
        QCOMPARE(bodies.at(2).value("accepted"), QJsonValue(false));
        // A new decision gets a new requestId; only a repeat of a failed one reuses it.
        QVERIFY(bodies.at(2).value("requestId") != bodies.at(0).value("requestId"));
    }

    void changedIdentityAndNoConnection()
    {
        Screen s;
        s.open(identityState(false));
        s.state()->setTicked(true);
        // Qt resends a request whose connection dropped once: both attempts find no server.
        s.service.enqueue("POST", kIdentityPath, FakeResponse::dropped());
        s.service.enqueue("POST", kIdentityPath, FakeResponse::dropped());
        s.state()->press();
        QVERIFY(QmlHarness::waitFor([&] { return !s.state()->busy(); }));
        QCOMPARE(textOf(s.item("identityMessage")), QStringLiteral("Нет ответа сервера. Повторите попытку."));

        QJsonObject changed = identityState(false);
        changed.insert("snapshot", QJsonObject{{"displayName", "Иван Сидоров"}, {"city", "Казань"}, {"identityDigest", "id-2"}});
        // Unlike the 422 above, this code makes the screen fetch the data again, so a GET is
        // queued as well.
        s.service.enqueue("POST", kIdentityPath, FakeResponse::json(409, "{\"code\":\"TOURNAMENT_IDENTITY_CHANGED\"}"));
        s.service.enqueue("GET", kIdentityPath, FakeResponse::json(json(changed)));
        s.state()->press();
        // Only the second GET carries the new surname, so seeing it proves the reload was applied
        // and not just the refusal.
        QVERIFY(QmlHarness::waitFor([&] { return textOf(s.item("identityLine")) == QStringLiteral("Иван Сидоров · Казань"); }));
        QVERIFY(s.waitLoaded());
        QCOMPARE(textOf(s.item("identityMessage")), QStringLiteral("Данные изменились. Проверьте их и подтвердите заново."));
        // The tick applied to the old data, so it is cleared and the box unlocked. The player must
        // tick again before id-2 can be confirmed, while the message outlives the reload.
        QVERIFY(!s.item("identityBox")->property("checked").toBool());
        QVERIFY(s.item("identityBox")->isEnabled());
        QVERIFY(!s.item("identityDecide")->isEnabled());
    }

    void loadFailure()
    {
        Screen f;
        f.service.enqueue("GET", kIdentityPath, FakeResponse::json(500, "{}"));
        f.screen = f.harness.loadModuleFile(QStringLiteral("features/product/presentation/TournamentIdentityScreen.qml"),
                                            {{"controller", QVariant::fromValue(&f.controller)}});
        QVERIFY(QmlHarness::waitFor([&] { return shows(f.item("identityFailed")); }));
        // The held answer keeps the retry pending, so the failure view can be checked before the
        // reply is released.
        f.service.enqueue("GET", kIdentityPath, FakeResponse::held());
        QVERIFY(f.harness.click(f.item("identityFailed")->findChild<QQuickItem *>("r4ActionButton")));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        QVERIFY(shows(f.item("identityFailed"))); // until the retry answers
        QVERIFY(f.service.release(FakeResponse::json(json(identityState(true)))));
        QVERIFY(f.waitLoaded());
    }
};

QTEST_MAIN(TestTournamentIdentityScreen)
#include "tst_tournament_identity_screen.moc"

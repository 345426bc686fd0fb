// The whole journey through the program's own root against the sandbox service: sign in, open a
// tournament from the catalogue, enrol, wait in the lobby, be taken into the game, answer every
// question and reach the result page.

#include "sandbox_journey.h"

#include "features/gameplay/presentation/live_game_screen_state.h"

#include <QSet>

namespace {

// The first item in the scene whose objectName starts with prefix and whose property has value.
QQuickItem *findWith(const QmlHarness &harness, const QString &prefix, const char *property, const QVariant &value)
{
    QList<QQuickItem *> pending{harness.root()->window()->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        // Home shows the same cards in a hidden section: only a visible one counts.
        if (item->objectName().startsWith(prefix) && item->property(property) == value && item->isVisible())
            return item;
        pending += item->childItems();
    }
    return nullptr;
}

} // namespace

class TestTournamentJourney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signInEnrolWaitPlayAndSeeTheResult()
    {
        SandboxJourney journey;
        // At a tenth of the normal pace: 2 s questions, the game 1.5 s after enrolment.
        QVERIFY(journey.start({QStringLiteral("--pace"), QStringLiteral("10")}));
        {
            QmlHarness harness;
            QVERIFY2(harness.loadModuleFile(QStringLiteral("app/VelmoraApp.qml")), qPrintable(harness.lastErrors()));
            QVERIFY(signInAsDemo(harness));

            // The catalogue, and the tournament's page from its card.
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "railItem_1"); }, 10000));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("railItem_1"))));
            QQuickItem *card = nullptr;
            QVERIFY(QmlHarness::waitFor([&] {
                card = findWith(harness, QStringLiteral("tournamentCard_"), "tournamentId", QStringLiteral("t-autumn-cup"));
                return card && card->isVisible();
            }, 10000));
            QVERIFY(harness.click(card));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "detailMain"); }, 10000));
            harness.settle(100);
            QQuickItem *enrol = harness.findInScene(QStringLiteral("detailMain"));
            QCOMPARE(enrol->property("label").toString(), QStringLiteral("Участвовать"));
            QVERIFY(harness.click(enrol->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));

            // The lobby, until the game takes its place.
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "tournamentLobby"); }, 10000));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "liveGameScreen"); }, 30000));
            auto *game = harness.findInScene(QStringLiteral("liveGameScreen"))->findChild<LiveGameScreenState *>();
            QVERIFY(game);
            QCOMPARE(game->tournamentId(), QStringLiteral("t-autumn-cup"));

            // Every question: the first option, sent; until the result page.
            QSet<QString> answered;
            QVERIFY(QmlHarness::waitFor([&] {
                if (shown(harness, "liveResult"))
                    return true;
                const QString question = game->questionText();
                if (!question.isEmpty() && !answered.contains(question) && game->optionsEnabled()) {
                    QQuickItem *option = harness.findInScene(QStringLiteral("liveOption0"));
                    if (option && harness.click(option)) {
                        QQuickItem *send = harness.findInScene(QStringLiteral("liveAction"));
                        if (game->actionEnabled() && send
                            && harness.click(send->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))))
                            answered.insert(question);
                    }
                }
                return false;
            }, 90000));
            QVERIFY2(!answered.isEmpty(), "no question was answered");
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "resultPlace"); }, 10000));
            qInfo("answered %d questions", int(answered.size()));
        }
    }
};

QTEST_MAIN(TestTournamentJourney)
#include "tst_tournament_journey_end_to_end.moc"

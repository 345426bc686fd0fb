// The whole journey through the program's own root against the sandbox service: sign in, open a
// tournament from the catalogue, enrol, wait in the lobby, be taken into the game, answer every
// question and reach the result page; and watch the live tournament as a spectator.

#include "sandbox_testing.h"

#include "features/gameplay/presentation/live_game_screen_state.h"
#include "features/gameplay/presentation/spectator_screen_state.h"

#include <QSet>
#include <QtTest>

namespace {
using SandboxTesting::shown;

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

// Loads the program's root, signs in with the demo account and opens a tournament's page from
// its card in the catalogue.
bool openTournament(QmlHarness &harness, const QString &tournamentId)
{
    if (!harness.loadModuleFile(QStringLiteral("app/VelmoraApp.qml"))) {
        qWarning("%s", qPrintable(harness.lastErrors()));
        return false;
    }
    if (!SandboxTesting::signInAsDemo(harness))
        return false;
    if (!QmlHarness::waitFor([&] { return shown(harness, "railItem_1"); }, 10000)
        || !harness.click(harness.findInScene(QStringLiteral("railItem_1"))))
        return false;
    QQuickItem *card = nullptr;
    if (!QmlHarness::waitFor([&] {
            card = findWith(harness, QStringLiteral("tournamentCard_"), "tournamentId", tournamentId);
            return card && card->isVisible();
        }, 10000))
        return false;
    return harness.click(card);
}

// At a tenth of the normal pace: 2 s questions, the game 1.5 s after enrolment.
const QStringList kPace{QStringLiteral("--pace"), QStringLiteral("10")};

} // namespace

class TestTournamentJourney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signInEnrolWaitPlayAndSeeTheResult()
    {
        SandboxTesting::Session session(kPace);
        QVERIFY2(session.started(), qPrintable(session.sandbox.errorString()));
        QmlHarness harness;
        QVERIFY(openTournament(harness, QStringLiteral("t-autumn-cup")));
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

    void watchTheLiveTournamentFollowTheGame()
    {
        SandboxTesting::Session session(kPace);
        QVERIFY2(session.started(), qPrintable(session.sandbox.errorString()));
        QmlHarness harness;
        QVERIFY(openTournament(harness, QStringLiteral("t-live-history")));
        QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "detailSpectator"); }, 10000));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("detailSpectator"))));
        QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "spectatorScreen"); }, 10000));
        auto *spectator = harness.findInScene(QStringLiteral("spectatorScreen"))->findChild<SpectatorScreenState *>();
        QVERIFY(spectator);

        // A question with its scored leaders, then the game moves on to another phase or question.
        const auto scored = [&] {
            return spectator->hasQuestion() && spectator->hasLeaders()
                && spectator->leaders().first().toMap().value(QStringLiteral("score")).toString() != QStringLiteral("0");
        };
        QVERIFY(QmlHarness::waitFor(scored, 30000));
        QVERIFY(QmlHarness::waitFor([&] { return spectator->synchronized(); }, 10000));
        QCOMPARE(spectator->leaders().size(), 5);
        const QString first = spectator->phaseText() + spectator->questionText();
        harness.settle(100);
        harness.screenshot(QStringLiteral("spectator_sandbox"));
        QVERIFY(QmlHarness::waitFor([&] { return spectator->phaseText() + spectator->questionText() != first; }, 15000));
        QCOMPARE(spectator->statusTitle(), QStringLiteral("Трансляция турнира"));
    }
};

QTEST_MAIN(TestTournamentJourney)
#include "tst_tournament_journey_end_to_end.moc"

// The whole journey through the program's own root against the sandbox service: sign in, open a
// tournament from the catalogue, enrol, wait in the lobby, be taken into the game, answer every
// question and reach the result page; and watch the live tournament as a spectator.

#include "memory_keychain.h"
#include "qml_harness.h"

#include "app/navigator.h"
#include "core/config/app_config.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"
#include "features/gameplay/presentation/live_game_screen_state.h"
#include "features/gameplay/presentation/spectator_screen_state.h"

#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Shown, and no page move running (the page stack takes no input while it moves).
bool shown(const QmlHarness &harness, const QString &name)
{
    QQuickItem *item = harness.findInScene(name);
    QQuickItem *stack = Navigator::instance()->stack();
    return item && item->isVisible() && !(stack && stack->property("busy").toBool());
}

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

// The program's root against the sandbox on a free port, at a tenth of the normal pace: 2 s
// questions, the game 1.5 s after enrolment.
class ProgramRun {
public:
    ProgramRun()
        : m_port(freePort()),
          m_dependencies(AppConfig::fromValues(QStringLiteral("test"), QStringLiteral("http://127.0.0.1:%1").arg(m_port),
                                               QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(m_port)))
    {
        m_sandbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_sandbox.start(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-sandbox"),
                        {QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--pace"), QStringLiteral("10")});
        DependenciesScope::instance()->setDependencies(&m_dependencies);
    }
    ~ProgramRun()
    {
        m_harness.reset();
        DependenciesScope::instance()->setDependencies(nullptr);
        m_sandbox.terminate();
        m_sandbox.waitForFinished(3000);
    }

    bool started()
    {
        if (!m_sandbox.waitForStarted()) {
            qWarning("%s", qPrintable(m_sandbox.errorString()));
            return false;
        }
        return QmlHarness::waitFor([&] { return m_sandbox.readAllStandardOutput().contains("listening"); }, 10000);
    }

    QmlHarness &harness() { return *m_harness; }

    // Loads the root, signs in with the demo account and opens a tournament's page from its card
    // in the catalogue.
    bool openTournament(const QString &tournamentId)
    {
        m_harness = std::make_unique<QmlHarness>();
        QmlHarness &harness = *m_harness;
        if (!harness.loadModuleFile(QStringLiteral("app/VelmoraApp.qml"))) {
            qWarning("%s", qPrintable(harness.lastErrors()));
            return false;
        }
        if (!QmlHarness::waitFor([&] { return shown(harness, "authCard") && shown(harness, "emailField"); }, 15000))
            return false;
        harness.settle(300);
        if (!harness.type(harness.findInScene(QStringLiteral("emailField")), QStringLiteral("demo@velmora.test"))
            || !harness.type(harness.findInScene(QStringLiteral("passwordField")), QStringLiteral("velmora-demo"))
            || !harness.click(harness.findInScene(QStringLiteral("cardAction"))->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))))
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

private:
    quint16 m_port;
    QProcess m_sandbox;
    TestPlatform m_platform;
    AppDependencies m_dependencies;
    std::unique_ptr<QmlHarness> m_harness;
};

} // namespace

class TestTournamentJourney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signInEnrolWaitPlayAndSeeTheResult()
    {
        ProgramRun run;
        QVERIFY(run.started());
        QVERIFY(run.openTournament(QStringLiteral("t-autumn-cup")));
        QmlHarness &harness = run.harness();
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
        ProgramRun run;
        QVERIFY(run.started());
        QVERIFY(run.openTournament(QStringLiteral("t-live-history")));
        QmlHarness &harness = run.harness();
        QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "detailSpectator"); }, 10000));
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("detailSpectator"))));
        QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "spectatorScreen"); }, 10000));
        auto *spectator = harness.findInScene(QStringLiteral("spectatorScreen"))->findChild<SpectatorScreenState *>();
        QVERIFY(spectator);

        // A question with its leaders, then the game moves on to another phase or question.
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

// A guest's whole way through the program's own root against the sandbox service: from the
// sign-in card to the public catalogue, the enrolment form, the guest lobby, the game and the
// guest's result.

#include "sandbox_testing.h"

#include "features/gameplay/presentation/live_game_screen_state.h"
#include "platform/keychain_channel.h"

#include <QtTest>

namespace {
using SandboxTesting::shown;

// The catalogue card whose title reads title.
QQuickItem *cardTitled(const QmlHarness &harness, const QString &title)
{
    for (int row = 0; row < 10; ++row) {
        QQuickItem *card = harness.findInScene(QStringLiteral("guestTournament_%1").arg(row));
        if (!card)
            return nullptr;
        QQuickItem *label = card->findChild<QQuickItem *>(QStringLiteral("guestTournamentTitle"));
        if (label && label->property("text").toString() == title)
            return card;
    }
    return nullptr;
}

} // namespace

class TestGuestJourneyEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestEntersWaitsPlaysAndSeesTheResult()
    {
        // At a twentieth of the normal pace: 1 s questions, the game 0.75 s after enrolment.
        SandboxTesting::Session session({QStringLiteral("--pace"), QStringLiteral("5")});
        QVERIFY2(session.started(), qPrintable(session.sandbox.errorString()));
        {
            QmlHarness harness;
            QVERIFY2(harness.loadModuleFile(QStringLiteral("app/VelmoraApp.qml")), qPrintable(harness.lastErrors()));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "authCard") && shown(harness, "guestButton"); }, 15000));
            harness.settle(300);
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("guestButton"))));

            // The public catalogue lists the tournaments open to guests only.
            QQuickItem *card = nullptr;
            QVERIFY(QmlHarness::waitFor([&] {
                card = cardTitled(harness, QStringLiteral("Космическая викторина"));
                return card && shown(harness, "guestJourney");
            }, 10000));
            QVERIFY(!cardTitled(harness, QStringLiteral("Летний финал 2026")));
            QVERIFY(harness.click(card));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "guestEnrollment"); }, 10000));
            QVERIFY(harness.type(harness.findInScene(QStringLiteral("guestName")), QStringLiteral("Лиса")));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("guestJoin"))->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));

            // The lobby, until the game takes its place.
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "guestLobby"); }, 10000));
            QVERIFY(session.platform.keychain.value(KeychainChannel::setGuest, QStringLiteral("guest_recovery_t-space-quiz")).has_value());
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "liveGameScreen"); }, 30000));
            auto *game = harness.findInScene(QStringLiteral("liveGameScreen"))->findChild<LiveGameScreenState *>();
            QVERIFY(game);
            QCOMPARE(game->tournamentId(), QStringLiteral("t-space-quiz"));

            // Each question that comes up: the first option, sent; until the result page.
            QString answered;
            QVERIFY(QmlHarness::waitFor([&] {
                if (shown(harness, "liveResult"))
                    return true;
                const QString question = game->questionText();
                if (!question.isEmpty() && question != answered && game->optionsEnabled()) {
                    QQuickItem *option = harness.findInScene(QStringLiteral("liveOption0"));
                    QQuickItem *send = harness.findInScene(QStringLiteral("liveAction"));
                    if (option && harness.click(option) && game->actionEnabled() && send
                        && harness.click(send->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))))
                        answered = question;
                }
                return false;
            }, 60000));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "resultPlace"); }, 10000));
        }
    }
};

QTEST_MAIN(TestGuestJourneyEndToEnd)
#include "tst_guest_journey_end_to_end.moc"

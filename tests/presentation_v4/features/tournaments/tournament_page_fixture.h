/*
 * Puts together everything a tournament page test needs before its first line runs. The
 * constructor installs the clock, signs in through the fake service, clears the traces of that
 * login, sets default answers and only then loads the page stack. Tests change an answer with the
 * serve methods, push a page with open, and read the result through item, text, shows and the
 * popup helpers. The pages receive pointers to the controller and the client, so the fixture must
 * outlive them.
 */
#pragma once

#include "../../../features/auth/auth_fixture.h"
#include "app/navigator.h"
#include "fake_realtime_service.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "qml_harness.h"
#include "task_wait.h"

#include "features/auth/application/auth_controller.h"
#include "features/tournaments/data/tournament_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// The tournament pages against the fake service and the fake realtime service: a signed-in
// controller, the tournament client, the manual clock and a page stack whose first page stands
// for the catalogue.
struct TournamentPageFixture {
    // The paths below have this id written into them, so a change here must be made there too.
    static inline const QString id = QStringLiteral("t1");
    static inline const QString detailPath = QStringLiteral("/v1/player/tournaments/t1");
    static inline const QString lobbyPath = QStringLiteral("/v1/player/tournaments/t1/lobby");
    static inline const QString enrollPath = QStringLiteral("/v1/player/tournaments/t1/enroll");
    static inline const QString leavePath = QStringLiteral("/v1/player/tournaments/t1/leave");
    static inline const QString spectatorPath = QStringLiteral("/v1/player/tournaments/t1/spectator-access");
    static inline const QString materialsPath = QStringLiteral("/v1/player/materials");
    static inline const QString activePath = QStringLiteral("/v1/player/realtime/active");

    ManualClock clock;
    TestPlatform platform;
    FakeService service;
    FakeRealtimeService realtime;
    // Reads the addresses of both fake services, so they have to be declared above it; the
    // controller and the client below are built from this config in turn.
    AppConfig config = AppConfig::fromValues(QStringLiteral("test"), service.baseUrl().toString(), realtime.url().toString());
    AuthController controller{std::make_shared<AuthApi>(config), SecureSessionStore()};
    TournamentApi api{config};
    // Declared last so that it is destroyed first: its pages point to the controller and the
    // client above.
    std::unique_ptr<QmlHarness> harness;

    explicit TournamentPageFixture(QSize size = QSize(1280, 820))
    {
        clock.install();
        // The time passed along is one hour ahead of the system clock, in milliseconds, not of the
        // manual clock.
        service.setAnswer("POST", QStringLiteral("/v1/auth/login"),
                          FakeResponse::json(tokenAnswer(QStringLiteral("tok"), QStringLiteral("R1"),
                                                         QDateTime::currentMSecsSinceEpoch() + 3600000)));
        waitTask(controller.login(QStringLiteral("kid@example.org"), QStringLiteral("pw")));
        // Has to come before the default answers are set. Clearing the requests as well lets each
        // test count from zero, without the login.
        service.clearScripts();
        service.clearRequests();
        // A tournament open for registration with an eligible player; a test replaces the whole
        // answer when it needs another state.
        serveDetail({{"id", id}, {"title", "Кубок эрудитов"}, {"status", "REGISTRATION_OPEN"},
                     {"eligibility", QJsonObject{{"eligible", true}, {"reasonCodes", QJsonArray{}}}}});
        serveActive({{"active", false}});
        service.setAnswer("GET", materialsPath, FakeResponse::json(R"([{"kind":"RULES","body":"Играйте честно."}])"));
        service.setAnswer("GET", spectatorPath, FakeResponse::json(R"({"enabled":false})"));
        serveLobby({{"participantCount", 3}, {"participants", QJsonArray{}}});
        harness = std::make_unique<QmlHarness>(size);
        harness->loadPageStack(QStringLiteral("catalogue"));
    }

    // Takes the clock out of use while it still exists, since the members are destroyed only after
    // this body.
    ~TournamentPageFixture() { Clock::setCurrent(nullptr); }

    static QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

    void serveDetail(const QJsonObject &detail) { service.setAnswer("GET", detailPath, FakeResponse::json(json(detail))); }
    void serveActive(const QJsonObject &active) { service.setAnswer("GET", activePath, FakeResponse::json(json(active))); }
    void serveLobby(const QJsonObject &lobby) { service.setAnswer("GET", lobbyPath, FakeResponse::json(json(lobby))); }

    // Counts requests to the path whatever their method.
    int count(const QString &path) const { return int(service.requestsTo(path).size()); }

    // The casts let const helpers use this map: QML needs plain pointers, and the objects
    // themselves are members that are not const.
    QVariantMap pageProperties() const
    {
        return {{QStringLiteral("controller"), QVariant::fromValue(const_cast<AuthController *>(&controller))},
                {QStringLiteral("tournamentApi"), QVariant::fromValue(const_cast<TournamentApi *>(&api))},
                {QStringLiteral("tournamentId"), id}};
    }

    // The page starts its requests when it is pushed, so other answers must be set before this
    // call.
    QQuickItem *open(Navigator::Page page)
    {
        return Navigator::instance()->push(QVariant::fromValue(page), pageProperties());
    }

    QQuickItem *top() const { return qvariant_cast<QQuickItem *>(harness->root()->property("currentItem")); }
    int depth() const { return harness->root()->property("depth").toInt(); }
    QString topName() const { return top() ? top()->objectName() : QString(); }

    QQuickItem *item(const QString &name) const { return harness->findInScene(name); }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    // A missing item counts as not shown, so expecting false does not prove that the item exists.
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }

    // A popup of the page at the top (popups are no items of the scene).
    QObject *popup(const QString &name) const { return top() ? top()->findChild<QObject *>(name) : nullptr; }
    // False both for a popup that is closed and for one the top page does not have.
    bool popupOpen(const QString &name) const { return popup(name) && popup(name)->property("opened").toBool(); }
    // Empty when the top page has no such snack bar, and also when its text is empty.
    QString snack() const { return popup(QStringLiteral("detailSnackBar")) ? popup(QStringLiteral("detailSnackBar"))->property("text").toString() : QString(); }

    // Lets the network and the loop run a moment of real time, the clock standing still.
    void settle(int ms = 60) { QTest::qWait(ms); }
};

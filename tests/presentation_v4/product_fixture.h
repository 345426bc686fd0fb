/*
 * Signs a player in without a login request: the constructor stores a session in the in-memory
 * keychain, lets the controller restore it, then builds the clients on that controller. The manual
 * clock is installed first because the stored session's expiry is counted from it. The static
 * helpers build tournament answers for the fake service, and the free functions look up items of
 * the loaded scene by name.
 */
#pragma once

// A signed-in player for the product's screens: the manual clock, the in-memory keychain with a
// stored session, the fake service, the session controller and the shell's clients.
#include "../features/auth/auth_fixture.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "qml_harness.h"
#include "task_wait.h"

#include "design_system/arena_preferences.h"
#include "design_system/arena_preferences_scope.h"
#include "features/auth/application/auth_controller.h"
#include "platform/keychain_channel.h"
#include "presentation_v4/product_sections/product_clients.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

struct ProductFixture {
    ManualClock clock;
    TestPlatform platform;
    FakeService service;
    ArenaPreferences preferences;
    std::unique_ptr<AuthController> controller;
    // Built on a raw pointer to the controller, so it is declared after it: members are destroyed
    // in reverse order, clients first.
    std::unique_ptr<ProductClients> clients;

    ProductFixture()
    {
        clock.install();
        ArenaPreferencesScope::instance()->setPreferences(&preferences);
        // Animations off: screenshots and waits see the final frame.
        preferences.apply(QVariantMap{{QStringLiteral("reducedMotion"), true}});
        const AppConfig config = configFor(service);
        // The expiry lies 3'600'000 ms, one hour, after the manual clock's time.
        const QJsonObject session = QJsonDocument::fromJson(
            tokenAnswer(QStringLiteral("A1"), QStringLiteral("R1"), clock.nowMs() + 3'600'000)).object();
        platform.keychain.setValue(KeychainChannel::setSession, SecureSessionStore::keySession,
                                   QString::fromUtf8(QJsonDocument(session).toJson(QJsonDocument::Compact)));
        controller = std::make_unique<AuthController>(std::make_shared<AuthApi>(config), SecureSessionStore());
        waitTask(controller->restore());
        clients = std::make_unique<ProductClients>(controller.get(), config);
    }
    // Runs before the members are destroyed, so the shared scope lets go of the preferences while
    // they still exist.
    ~ProductFixture() { ArenaPreferencesScope::instance()->setPreferences(nullptr); }

    static QByteArray page(const QJsonArray &tournaments)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("tournaments"), tournaments},
                                         {QStringLiteral("nextCursor"), QJsonValue::Null}})
            .toJson(QJsonDocument::Compact);
    }
    static QJsonObject tournament(const QString &id, const QString &title, QJsonObject more = {})
    {
        // insert() replaces an existing key, so the id and title arguments win over the same keys
        // in `more`.
        more.insert(QStringLiteral("tournamentId"), id);
        more.insert(QStringLiteral("title"), title);
        return more;
    }
};

// False both for a missing item and for a hidden one.
inline bool shownItem(QmlHarness &harness, const QString &name)
{
    QQuickItem *item = harness.findInScene(name);
    return item && item->isVisible();
}
// A missing item yields a text with its name, so a failed comparison shows which item was absent.
inline QString itemText(QmlHarness &harness, const QString &name)
{
    QQuickItem *item = harness.findInScene(name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

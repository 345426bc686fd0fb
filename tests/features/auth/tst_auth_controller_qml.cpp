/*
 * Loads a small inline QML item bound to a real controller and checks that its status reaches QML
 * both as a number and through a comparison with an enum name. The status is then changed from
 * C++, and the same properties are read again to show that the bindings follow it.
 */
#include "auth_fixture.h"
#include "fake_service.h"
#include "memory_keychain.h"
#include "qml_harness.h"

#include "features/auth/application/auth_controller.h"

#include <QtTest>

// The sign-in screens bind to the controller: its status and its enum must read from QML.
class TestAuthControllerQml : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusBindsInQml()
    {
        TestPlatform platform;
        FakeService service;
        AuthController controller(std::make_shared<AuthApi>(configFor(service)), SecureSessionStore());
        QmlHarness harness;
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\nItem {\n"
            "  property AuthController auth\n"
            "  property bool signedOut: auth && auth.status === AuthController.SignedOut\n"
            "  property int status: auth ? auth.status : -1\n"
            "}\n",
            {{QStringLiteral("auth"), QVariant::fromValue(&controller)}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        // The controller starts out loading, before any restore. A value of -1 here would mean
        // that auth never reached the item.
        QCOMPARE(root->property("status").toInt(), int(AuthStatus::Loading));
        QCOMPARE(root->property("signedOut").toBool(), false);
        controller.showSignedOut();
        QCOMPARE(root->property("signedOut").toBool(), true);
        QCOMPARE(root->property("status").toInt(), int(AuthStatus::SignedOut));
    }
};

QTEST_MAIN(TestAuthControllerQml)
#include "tst_auth_controller_qml.moc"

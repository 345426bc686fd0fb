// A parent's way through the program's own root against the sandbox service: sign in, open the
// family cabinet from the profile, create a child account with the date picker, land on the new
// child's page, confirm the child's e-mail with the sandbox's code, and come back to the cabinet,
// which lists the new child.

#include "sandbox_testing.h"

#include "features/family/presentation/family_child_screen_state.h"

#include <QtTest>

namespace {

using SandboxTesting::shown;

QString textOf(const QmlHarness &harness, const QString &name)
{
    QQuickItem *item = harness.findInScene(name);
    return item ? item->property("text").toString() : QString();
}

} // namespace

class TestFamilyJourney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createAChildAndOpenItsPage()
    {
        SandboxTesting::Session session;
        QVERIFY2(session.started(), qPrintable(session.sandbox.errorString()));
        {
            QmlHarness harness(QSize(1280, 1400)); // tall enough for the profile's family row
            QVERIFY2(harness.loadModuleFile(QStringLiteral("app/VelmoraApp.qml")), qPrintable(harness.lastErrors()));
            QVERIFY(SandboxTesting::signInAsDemo(harness));

            // "Кабинет", then its family row.
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "railItem_3"); }, 10000));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("railItem_3"))));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "quickFamily"); }, 10000));
            harness.settle(100);
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("quickFamily"))));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "familyChildTitle_3"); }, 10000));
            QCOMPARE(textOf(harness, QStringLiteral("familyChildTitle_0")), QStringLiteral("Алиса"));
            QCOMPARE(textOf(harness, QStringLiteral("familyChildSubtitle_2")),
                     QStringLiteral("Нет разрешения на управление этим профилем. Обратитесь в поддержку."));
            harness.settle(100);
            harness.screenshot(QStringLiteral("journey_family_cabinet"));

            // A new child: the form, the birth date from the picker, "Создать".
            QQuickItem *add = harness.findInScene(QStringLiteral("familyAddChild"));
            QVERIFY(add->property("active").toBool());
            QVERIFY(harness.click(add));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "createChildSubmit"); }, 5000));
            harness.settle(100);
            QVERIFY(harness.type(harness.findInScene(QStringLiteral("createChildName")), QStringLiteral("Ника")));
            QVERIFY(harness.type(harness.findInScene(QStringLiteral("createChildCity")), QStringLiteral("Самара")));
            QVERIFY(harness.type(harness.findInScene(QStringLiteral("createChildEmail")), QStringLiteral("nika@example.org")));
            QVERIFY(harness.type(harness.findInScene(QStringLiteral("createChildPassword")), QStringLiteral("NikaSecret2026")));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("createChildBirthDate"))));
            const QDate start(QDate::currentDate().year() - 10, 1, 1);
            const QString day = QStringLiteral("birthDay_") + start.addDays(14).toString(Qt::ISODate);
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, day); }, 5000));
            QVERIFY(harness.click(harness.findInScene(day)));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("birthDateConfirm"))));
            QVERIFY(QmlHarness::waitFor([&] { return textOf(harness, QStringLiteral("createChildBirthDate")) == start.addDays(14).toString(Qt::ISODate); }, 5000));
            harness.settle(100);
            harness.screenshot(QStringLiteral("journey_create_child"));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("createChildSubmit"))));

            // The new child's page opens at once.
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "childContent"); }, 10000));
            QCOMPARE(textOf(harness, QStringLiteral("childHeading")), QStringLiteral("Ника"));
            auto *child = harness.findInScene(QStringLiteral("familyChildScreen"))->findChild<FamilyChildScreenState *>();
            QVERIFY(child);
            QVERIFY(child->childId().startsWith(QStringLiteral("c-")));
            QCOMPARE(child->profileLines().at(3), QStringLiteral("Город: Самара"));
            QCOMPARE(child->contactCheck().value(QStringLiteral("met")).toBool(), false);
            harness.settle(100);
            harness.screenshot(QStringLiteral("journey_child_page"));

            // The e-mail code from the sandbox.
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("childConfirmContact"))->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
            QVERIFY(QmlHarness::waitFor([&] { return shown(harness, "childContactConfirm"); }, 5000));
            QVERIFY(harness.type(harness.findInScene(QStringLiteral("childContactCode")), QStringLiteral("123456")));
            QVERIFY(harness.click(harness.findInScene(QStringLiteral("childContactConfirm"))));
            QVERIFY(QmlHarness::waitFor([&] { return child->contactVerified(); }, 10000));
            QCOMPARE(child->contactCheck().value(QStringLiteral("text")).toString(), QStringLiteral("Подтверждена · n***@example.org"));

            // Back in the cabinet, which lists the new child last.
            Navigator::instance()->pop();
            QVERIFY(QmlHarness::waitFor([&] { return textOf(harness, QStringLiteral("familyChildTitle_4")) == QStringLiteral("Ника"); }, 10000));
        }
    }
};

QTEST_MAIN(TestFamilyJourney)
#include "tst_family_journey_end_to_end.moc"

/*
 * Checks when an Announcer raises an accessibility alert for a text on screen. A delivery function
 * installed before each test collects the alerts and their target objects, and the test then
 * shows, changes, empties and hides a small QML region and compares the list after each stage.
 */
#include "platform/announcer.h"
#include "qml_harness.h"

#include <QAccessible>
#include <QtTest>

namespace {
const QByteArray kRegion = R"(
import QtQuick
import Velmora
Item {
    property alias message: message
    property alias shown: message.visible
    property string text: "Загружаем…"
    Text { id: message; objectName: "message"; text: parent.text; Accessible.role: Accessible.StaticText; Accessible.name: text }
    Announcer { target: message; text: message.text }
}
)";
} // namespace

class TestAnnouncer : public QObject {
    Q_OBJECT
private:
    QStringList m_alerts; // texts raised as alerts, in order
    // Borrowed pointers into the loaded region, valid only as long as the test keeps its root.
    QList<QObject *> m_targets;

private Q_SLOTS:
    void init()
    {
        m_alerts.clear();
        m_targets.clear();
        Announcer::setDeliveryForTesting([this](QAccessibleEvent *event, const QString &text) {
            // Other accessibility events may pass through here and are not counted.
            if (event->type() == QAccessible::Alert) {
                m_alerts << text;
                m_targets << event->object();
            }
        });
    }
    // The installed function captures this object, so it is taken away after each test.
    void cleanup() { Announcer::setDeliveryForTesting({}); }

    void announcesWhenShownAndOnEachNewText()
    {
        QmlHarness harness;
        QQmlComponent component(&harness.engine());
        component.setData(kRegion, QUrl(QStringLiteral("qrc:/Velmora/test/Region.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QVERIFY(m_alerts.isEmpty()); // not on screen yet

        auto *item = qobject_cast<QQuickItem *>(root.get());
        // Putting the region into the window makes it visible, which raises the first alert with
        // no change of text.
        item->setParentItem(harness.window().contentItem());
        QCOMPARE(m_alerts, QStringList{QStringLiteral("Загружаем…")});
        QCOMPARE(m_targets.first(), root->findChild<QObject *>(QStringLiteral("message")));

        root->setProperty("text", QStringLiteral("Почти готово"));
        root->setProperty("text", QStringLiteral("")); // nothing to say
        // Two changes add only one alert, since the empty text raises none: 1 + 1 = 2.
        QCOMPARE(m_alerts.size(), 2);
        QCOMPARE(m_alerts.last(), QStringLiteral("Почти готово"));

        root->setProperty("text", QStringLiteral("Готово"));
        root->setProperty("shown", false);
        root->setProperty("shown", true); // shown again: said again
        // One more alert for the new text and one for showing it again: 2 + 1 + 1 = 4. Hiding
        // raises none.
        QCOMPARE(m_alerts, QStringList({QStringLiteral("Загружаем…"), QStringLiteral("Почти готово"),
                                        QStringLiteral("Готово"), QStringLiteral("Готово")}));
    }
};

QTEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"

/*
 * Drives the Navigator singleton over a real StackView and checks the stack depth, the logged
 * navigation events and the values handed to callers that await a page. The inline QML gives its
 * StackView to Navigator when it completes, so a test must load a harness before it navigates, and
 * its depth then counts from 1. Navigator outlives each harness, so every load points it at a new
 * stack.
 */
#include "app/navigator.h"
#include "core/diagnostics/qa_diagnostics.h"
#include "log_capture.h"
#include "qml_harness.h"
#include "task_wait.h"

#include <QFile>
#include <QMetaEnum>
#include <QtTest>

namespace {
// The initial item is what makes the depth 1 before any push. The page component is exposed as a
// root property so that C++ can read it and push it as a QVariant.
const QByteArray kStack = R"(
import QtQuick
import QtQuick.Controls.Basic
import Velmora
Item {
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item { objectName: "first" }
        Component.onCompleted: Navigator.stack = stack
    }
    Component { id: page; Item { objectName: "page" } }
    property Component pageComponent: page
}
)";
}

class TestNavigator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The log checks depend on this switch, so it is set before each test and cleared after it.
    void init() { QaDiagnostics::setEnabledForTesting(true); }
    void cleanup() { QaDiagnostics::setEnabledForTesting(false); }

    void pushAndReplaceAreLoggedPopsAreNot()
    {
        QmlHarness harness;
        QVERIFY2(harness.loadText(kStack), qPrintable(harness.lastErrors()));
        Navigator *navigator = Navigator::instance();
        const QVariant component = harness.root()->property("pageComponent");
        // Capturing starts after the load, so the exact lists compared below hold just this test's
        // own calls.
        LogCapture log;
        QVERIFY(navigator->push(component));
        QCOMPARE(navigator->depth(), 2);
        QVERIFY(navigator->replace(component));
        QCOMPARE(navigator->depth(), 2);
        navigator->pop();
        QCOMPARE(navigator->depth(), 1);
        navigator->pop(); // never below the first page
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(log.eventNames(), QStringList({"navigation.push", "navigation.replace"}));
        // A bare component has no page name to log; a page from the enum is logged under its key,
        // as the next test shows.
        QCOMPARE(log.events().first().value("route").toString(), QStringLiteral("Inline"));
    }

    void registeredPagesOpenTheirFilesAndPathsAreRefused()
    {
        // Every page of the table names a file of the module.
        const QMetaEnum pages = QMetaEnum::fromType<Navigator::Page>();
        // Goes through key indexes and maps them to values, so the enum need not be contiguous and
        // a new page is checked without a change here.
        for (int i = 0; i < pages.keyCount(); ++i) {
            const QUrl url = Navigator::pageUrl(Navigator::Page(pages.value(i)));
            // QFile wants resource names as ":/path", so the colon is put before the path of the
            // qrc URL.
            QVERIFY2(QFile::exists(u':' + url.path()), pages.key(i));
        }

        QmlHarness harness;
        QVERIFY(harness.loadText(kStack));
        Navigator *navigator = Navigator::instance();
        LogCapture log;
        QQuickItem *page = navigator->push(QVariant::fromValue(Navigator::Page::GuestJourney));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("guestJourney"));
        QCOMPARE(log.events().first().value("route").toString(), QStringLiteral("GuestJourney"));

        // Must come before the call. It also fails the test if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a registered page"));
        QVERIFY(!navigator->push(QUrl(QStringLiteral("qrc:/Velmora/features/guest/presentation/GuestJourney.qml"))));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a registered page"));
        QVERIFY(!navigator->replace(QStringLiteral("../guest/presentation/GuestJourney.qml")));
        // The depth of 2 comes from the GuestJourney push alone; the refused calls leave both
        // stack and log untouched.
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(log.eventNames(), QStringList({"navigation.push"}));
        navigator->popToFirst();
    }

    void awaitedPushGetsThePopResultOrNull()
    {
        QmlHarness harness;
        QVERIFY(harness.loadText(kStack));
        Navigator *navigator = Navigator::instance();
        const QVariant component = harness.root()->property("pageComponent");

        auto first = navigator->pushForResult(component);
        // The pop is scheduled first because waitTask holds this function until the result
        // arrives.
        QTimer::singleShot(10, navigator, [navigator] { navigator->pop(QStringLiteral("saved")); });
        QCOMPARE(waitTask(std::move(first)).toString(), QStringLiteral("saved"));

        // The awaited page ends up under another one (depth 3), and popToFirst removes both
        // without a result.
        auto second = navigator->pushForResult(component);
        navigator->push(component);
        QTimer::singleShot(10, navigator, [navigator] { navigator->popToFirst(); });
        QVERIFY(waitTask(std::move(second)).isNull());
        QCOMPARE(navigator->depth(), 1);
    }

    // The window goes while a pushed page is still awaited: the waiting side gets null.
    void awaitedPageGoneWithItsWindow()
    {
        bool resumed = false;
        // Starts as a non-null value, so the null checked at the end must have been written by the
        // coroutine.
        QVariant result = QStringLiteral("unset");
        {
            QmlHarness harness;
            QVERIFY(harness.loadText(kStack));
            const QVariant component = harness.root()->property("pageComponent");
            // The lambda captures nothing: parameters are kept in the coroutine frame, while
            // captures would die with the temporary lambda. The two references point at locals
            // that outlive the window.
            [](QVariant page, bool &done, QVariant &out) -> QCoro::Task<void> {
                out = co_await Navigator::instance()->pushForResult(page);
                done = true;
            }(component, resumed, result);
            QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 2; }));
        }
        // The harness is gone with its page still pushed; these passes let a queued resumption run
        // before the check.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(resumed);
        QVERIFY(result.isNull());
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"

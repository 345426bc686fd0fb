/*
 * Creates QML items in a real window and sends them mouse and key events through Qt's own
 * delivery. The load functions end in place(), which keeps the component's errors, replaces the
 * previous root and fits the new one to the window. Input functions run the event loop briefly
 * after sending, so that handlers and bindings have a chance to react before the test looks. One
 * engine and one window serve everything a harness loads.
 */
#include "qml_harness.h"

#include "design_system/velmora_fonts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QTest>

QmlHarness::QmlHarness(QSize size) : m_engine(std::make_unique<QQmlEngine>()), m_window(std::make_unique<QQuickWindow>())
{
    registerVelmoraFonts();
    // Lets "import Velmora" be looked up under qrc:/Velmora.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_window->resize(size);
    m_window->show();
    // A window that is not exposed in time gives a warning, and the harness is still built.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("QmlHarness: the window was not exposed in time");
}

QmlHarness::~QmlHarness()
{
    // The root goes first, then the window, then the engine, because QML objects must not outlive
    // the engine that made them. Deleting a root that is already gone does nothing, as the
    // QPointer is null by then.
    delete m_root.data();
    m_window.reset();
    m_engine.reset();
}

QQuickItem *QmlHarness::place(QObject *object, QQmlComponent &component)
{
    m_errors.clear();
    for (const QQmlError &error : component.errors())
        m_errors += error.toString() + u'\n';
    // Null after a failed load, or when the QML's top object is not an item. The object is then
    // deleted and the earlier root stays in the window.
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        return nullptr;
    }
    // The new item was created before this point, so its Component.onCompleted has run while the
    // old root still existed.
    delete m_root.data();
    // This sets the visual parent, not the QObject owner, which is why the harness deletes the
    // root itself.
    item->setParentItem(m_window->contentItem());
    item->setSize(m_window->size());
    // With the item as context, both connections end when it is deleted, so a replaced root is not
    // touched by later resizes.
    QObject::connect(m_window.get(), &QWindow::widthChanged, item, [this, item] { item->setWidth(m_window->width()); });
    QObject::connect(m_window.get(), &QWindow::heightChanged, item, [this, item] { item->setHeight(m_window->height()); });
    m_root = item;
    settle();
    return item;
}

QQuickItem *QmlHarness::loadUrl(const QUrl &url, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get(), url);
    // Creating from a component that failed to load crashes in Qt 6.4.
    if (component.isError())
        return place(nullptr, component);
    QObject *object = component.createWithInitialProperties(properties);
    return place(object, component);
}

QQuickItem *QmlHarness::loadModuleFile(const QString &relativePath, const QVariantMap &properties)
{
    return loadUrl(QUrl(QStringLiteral("qrc:/Velmora/") + relativePath), properties);
}

QQuickItem *QmlHarness::loadPageStack(const QString &firstPage)
{
    // The stack hands itself to Navigator on completion, so the pages Navigator moves appear in
    // this window. The first page takes its objectName from the firstPage property passed in
    // below.
    return loadText(R"(
import QtQuick
import QtQuick.Templates as T
import Velmora
T.StackView {
    id: stack
    objectName: "stack"
    property string firstPage
    initialItem: Item { objectName: stack.firstPage }
    Component.onCompleted: Navigator.stack = stack
    popExit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 1 } }
    replaceExit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 1 } }
}
)",
                    {{QStringLiteral("firstPage"), firstPage}});
}

QQuickItem *QmlHarness::loadText(const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get());
    // The URL gives the text a place inside the module, so relative paths in it resolve from
    // qrc:/Velmora/test/.
    component.setData(qml, QUrl(QStringLiteral("qrc:/Velmora/test/Inline.qml")));
    if (component.isError())
        return place(nullptr, component);
    QObject *object = component.createWithInitialProperties(properties);
    return place(object, component);
}

QQuickItem *QmlHarness::findAnywhere(const QString &objectName) const
{
    return m_window->contentItem()->findChild<QQuickItem *>(objectName);
}

QQuickItem *QmlHarness::findInScene(const QString &objectName) const
{
    // Goes breadth first, so when several items share the name, the one nearest the window's
    // content item is returned.
    QList<QQuickItem *> pending{m_window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == objectName)
            return item;
        pending += item->childItems();
    }
    return nullptr;
}

bool QmlHarness::click(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    // Rows and layouts take their places when the window polishes them, before its next frame: a
    // click aimed earlier lands wherever an item stood before.
    if (QQuickTest::qIsPolishScheduled(m_window.get()) && !QQuickTest::qWaitForPolish(m_window.get()))
        return false;
    // The click goes to a point, not to the item: one of 100 by 40 placed at (20, 10) is clicked
    // at (70, 30), and whatever lies on top there receives it.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle(10);
    return true;
}

bool QmlHarness::click(const QString &objectName)
{
    QQuickItem *item = findAnywhere(objectName);
    return click(item);
}

bool QmlHarness::type(QQuickItem *item, const QString &text)
{
    if (!item)
        return false;
    // Also gives focus to the focus scopes around the item, without which the keys could go
    // elsewhere.
    item->forceActiveFocus();
    settle(5);
    typeKeys(text);
    return true;
}

void QmlHarness::typeKeys(const QString &text)
{
    for (const QChar ch : text) {
        // keyClick() derives a key code from an ASCII character. Others are sent as text with an
        // unknown key: "a" takes the first branch, "Ж" (code 1046) the second.
        if (ch.unicode() < 128 && (ch.isLetterOrNumber() || ch.isPunct() || ch.isSpace() || ch.isSymbol())) {
            QTest::keyClick(m_window.get(), ch.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, m_window.get(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    settle(5);
}

bool QmlHarness::type(const QString &objectName, const QString &text) { return type(findAnywhere(objectName), text); }

void QmlHarness::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
    settle(5);
}

bool QmlHarness::hasFocusWithin(const QQuickItem *item) const
{
    // Climbs from the focused item through its visual parents. With nothing focused, or a null
    // item, the answer is false.
    for (QQuickItem *up = m_window->activeFocusItem(); up; up = up->parentItem()) {
        if (up == item)
            return true;
    }
    return false;
}

bool QmlHarness::waitFor(const std::function<bool()> &predicate, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The predicate is tested before the deadline, so it runs at least once even with a zero
    // timeout, and a condition met during the last wait still counts.
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

void QmlHarness::settle(int ms) { QTest::qWait(ms); }

QImage QmlHarness::grab() { return m_window->grabWindow(); }

void QmlHarness::screenshot(const QString &name)
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

void QmlHarness::resize(QSize size)
{
    // The root follows through the connections made in place(); the wait gives the layout time to
    // catch up.
    m_window->resize(size);
    settle(20);
}

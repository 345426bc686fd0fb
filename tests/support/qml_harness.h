#pragma once

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

// Loads a QML component of the Velmora module (or any QML text) into an offscreen window and
// drives it the way a person would: find by objectName, click, type, grab.
class QmlHarness {
public:
    explicit QmlHarness(QSize size = QSize(1280, 820));
    ~QmlHarness();

    QQmlEngine &engine() { return *m_engine; }
    QQuickWindow &window() { return *m_window; }
    QQuickItem *root() const { return m_root; }

    // A file of the module, e.g. "app/VelmoraApp.qml" (qrc:/Velmora/ is prepended).
    QQuickItem *loadModuleFile(const QString &relativePath, const QVariantMap &properties = {});
    QQuickItem *loadUrl(const QUrl &url, const QVariantMap &properties = {});
    QQuickItem *loadText(const QByteArray &qml, const QVariantMap &properties = {});
    // A page stack as the Navigator's, its first page an empty item named firstPage. Like the
    // root's, a popped or replaced page leaves through a short exit transition, then goes away.
    QQuickItem *loadPageStack(const QString &firstPage);
    QString lastErrors() const { return m_errors; }

    template<typename T = QQuickItem>
    T *find(const QString &objectName) const
    {
        return m_root ? m_root->findChild<T *>(objectName) : nullptr;
    }
    // Searches the whole window (popups and dialogs live outside the root item).
    QQuickItem *findAnywhere(const QString &objectName) const;
    // Walks the visual tree of the window: finds pages that a StackView made without a QObject parent.
    QQuickItem *findInScene(const QString &objectName) const;

    bool click(QQuickItem *item);
    bool click(const QString &objectName);
    // Focuses the item and types the text one key at a time; Cyrillic included.
    bool type(QQuickItem *item, const QString &text);
    bool type(const QString &objectName, const QString &text);
    // Types into whatever has the keyboard focus.
    void typeKeys(const QString &text);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The keyboard focus is on the item or inside it.
    bool hasFocusWithin(const QQuickItem *item) const;

    // Spins the loop until the predicate holds or timeoutMs passes.
    static bool waitFor(const std::function<bool()> &predicate, int timeoutMs = 5000);
    void settle(int ms = 50);

    QImage grab();
    // Writes a screenshot to $VELMORA_SCREENSHOTS/<name>.png when that variable is set.
    void screenshot(const QString &name);

    void resize(QSize size);

private:
    QQuickItem *place(QObject *object, QQmlComponent &component);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    QString m_errors;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

class AppConfig;
class AppDependencies;
class QQmlComponent;
class QQmlEngine;

class QQuickWindow;

// Everything the entry routine builds in the host's window; the window owns it. The root item
// goes before the engine that made it.
class AppRuntime : public QObject {
    Q_OBJECT
public:
    AppRuntime(QQuickWindow *window, const AppConfig &config);
    ~AppRuntime() override;

    // Before the host makes its window: the locale, the engine and the compiled root component,
    // while the launch fonts are added on a worker; returns once they are. The next runtime takes
    // the engine and the component over. Without it, the runtime makes them itself.
    static void prepare();

    QQmlEngine *engine() const { return m_engine; }
    // Russian as the only locale, with the toolkit's own Russian texts.
    static void installRussianLocale(QObject *owner);
    // Loads the root component into the window; false (with the errors on stderr) when it fails.
    bool load();

private:
    QPointer<QQuickWindow> m_window;
    AppDependencies *m_dependencies = nullptr;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQmlComponent> m_rootComponent;
    QPointer<QQuickItem> m_root;
};

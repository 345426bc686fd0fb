#include "app/app_runtime.h"

#include "core/async/after_next_frame.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"
#include "core/diagnostics/qa_error_handlers.h"
#include "design_system/arena_theme.h"
#include "design_system/velmora_fonts.h"
#include "platform/system_accessibility.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <future>
#include <utility>

void AppRuntime::installRussianLocale(QObject *owner)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // The toolkit's own texts of its standard controls, in Russian.
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")}) {
        auto *translator = new QTranslator(owner);
        if (translator->load(russian, name, QStringLiteral("_"), directory))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

namespace {

const QUrl rootUrl() { return QUrl(QStringLiteral("qrc:/Velmora/app/VelmoraApp.qml")); }

// Our controls are built on the templates; nothing may swap in a desktop style. Named through the
// environment, which the controls read on their first import (after the first frame), so that the
// start does not load their libraries for this one call.
void chooseControlsStyle() { qputenv("QT_QUICK_CONTROLS_STYLE", "Basic"); }

QQmlEngine *newEngine(QObject *parent)
{
    auto *engine = new QQmlEngine(parent);
    engine->setUiLanguage(QStringLiteral("ru-RU"));
    engine->addImportPath(QStringLiteral("qrc:/"));
    return engine;
}

struct Prepared {
    QQmlEngine *engine = nullptr;
    std::unique_ptr<QQmlComponent> root;
};

Prepared &prepared()
{
    static Prepared instance;
    return instance;
}

} // namespace

void AppRuntime::prepare()
{
    Prepared &p = prepared();
    if (p.engine)
        return;
    // The faces are added on a worker while the engine is made and the root compiled, neither of
    // which draws a text. The host reads the system's font configuration on another worker
    // meanwhile; adding a face waits for that.
    substituteVelmoraFamilies();
    QEventLoop waiting;
    auto fonts = std::async(std::launch::async, [&waiting] {
        registerVelmoraLaunchFonts();
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    installRussianLocale(QCoreApplication::instance());
    chooseControlsStyle();
    p.engine = newEngine(nullptr);
    // The types are loaded on the engine's loader thread while this one waits for the faces (all
    // added before the window exists: a face added later would make it lay out its texts anew),
    // then makes the launch texts' font engines, then waits for the load to end (asked again,
    // synchronously, a load under way is awaited, not begun anew).
    p.root = std::make_unique<QQmlComponent>(p.engine);
    p.root->loadUrl(rootUrl(), QQmlComponent::Asynchronous);
    // The loader asks this thread to start each plugin it imports: waiting in an event loop, not
    // on the future, lets it go on meanwhile.
    if (fonts.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    fonts.wait();
    ArenaTheme::prepareLaunchTextFonts();
    p.root->loadUrl(rootUrl());
}

AppRuntime::AppRuntime(QQuickWindow *window, const AppConfig &config)
    : QObject(window), m_window(window)
{
    // Done in prepare() when the host ran it.
    registerVelmoraLaunchFonts();
    Prepared &p = prepared();
    if (p.engine) {
        m_engine = std::exchange(p.engine, nullptr);
        m_engine->setParent(this);
        m_rootComponent = std::move(p.root);
    } else {
        installRussianLocale(this);
        chooseControlsStyle();
    }
    SystemAccessibility::instance()->start();
    if (m_window)
        m_window->setTitle(QStringLiteral("Вельмора"));
    m_dependencies = new AppDependencies(config, this);
    DependenciesScope::instance()->setDependencies(m_dependencies);
    if (!m_engine)
        m_engine = newEngine(this);
    attachQaErrorHandlers(m_engine);
}

AppRuntime::~AppRuntime()
{
    delete m_root.data();
    m_rootComponent.reset();
    delete m_engine;
}

bool AppRuntime::load()
{
    const std::unique_ptr<QQmlComponent> component =
        m_rootComponent ? std::move(m_rootComponent) : std::make_unique<QQmlComponent>(m_engine, rootUrl());
    QObject *object = component->create();
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        for (const QQmlError &error : component->errors())
            fprintf(stderr, "%s\n", qPrintable(error.toString()));
        delete object;
        return false;
    }
    item->setParent(this);
    item->setParentItem(m_window->contentItem());
    m_root = item;
    afterNextFrame(m_window, this, [] { registerVelmoraFonts(); });
    return true;
}

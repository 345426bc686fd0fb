#include "app/app_runtime.h"

#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"
#include "core/diagnostics/qa_error_handlers.h"
#include "design_system/velmora_fonts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

AppRuntime::AppRuntime(QQuickWindow *window, const AppConfig &config)
    : QObject(window), m_window(window)
{
    registerVelmoraFonts();
    m_dependencies = new AppDependencies(config, this);
    DependenciesScope::instance()->setDependencies(m_dependencies);
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    attachQaErrorHandlers(m_engine);
}

AppRuntime::~AppRuntime()
{
    delete m_root.data();
    delete m_engine;
}

bool AppRuntime::load()
{
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Velmora/app/VelmoraApp.qml")));
    QObject *object = component.create();
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        for (const QQmlError &error : component.errors())
            fprintf(stderr, "%s\n", qPrintable(error.toString()));
        delete object;
        return false;
    }
    item->setParent(this);
    item->setParentItem(m_window->contentItem());
    m_root = item;
    return true;
}

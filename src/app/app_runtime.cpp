#include "app/app_runtime.h"

#include "core/async/after_next_frame.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"
#include "core/diagnostics/qa_error_handlers.h"
#include "design_system/velmora_fonts.h"
#include "platform/system_accessibility.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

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

AppRuntime::AppRuntime(QQuickWindow *window, const AppConfig &config)
    : QObject(window), m_window(window)
{
    // The host has most likely done this before it made the window; the rest follow the first frame.
    registerVelmoraLaunchFonts();
    installRussianLocale(this);
    // Our controls are built on the templates; nothing may swap in a desktop style. Named through
    // the environment, which the controls read on their first import (after the first frame), so
    // that the start does not load their libraries for this one call.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    SystemAccessibility::instance()->start();
    if (m_window)
        m_window->setTitle(QStringLiteral("Вельмора"));
    m_dependencies = new AppDependencies(config, this);
    DependenciesScope::instance()->setDependencies(m_dependencies);
    m_engine = new QQmlEngine(this);
    m_engine->setUiLanguage(QStringLiteral("ru-RU"));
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
    afterNextFrame(m_window, this, [] { registerVelmoraFonts(); });
    return true;
}

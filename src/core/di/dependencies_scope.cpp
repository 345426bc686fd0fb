/*
 * Creates one scope object on first use and hands the same one to C++ callers and to QML.
 */
#include "core/di/dependencies_scope.h"

#include <QCoreApplication>
#include <QQmlEngine>

DependenciesScope *DependenciesScope::instance()
{
    static DependenciesScope *scope = new DependenciesScope(QCoreApplication::instance());
    return scope;
}

DependenciesScope *DependenciesScope::create(QQmlEngine *, QJSEngine *)
{
    DependenciesScope *scope = instance();
    // Otherwise the QML engine could delete the object while the static pointer still refers to
    // it.
    QQmlEngine::setObjectOwnership(scope, QQmlEngine::CppOwnership);
    return scope;
}

void DependenciesScope::setDependencies(AppDependencies *dependencies)
{
    if (m_dependencies == dependencies)
        return;
    m_dependencies = dependencies;
    Q_EMIT dependenciesChanged();
}

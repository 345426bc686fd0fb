#pragma once

#include "core/di/app_dependencies.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <qqmlregistration.h>

// Places the AppDependencies at the root of the view tree; QML reads DependenciesScope.dependencies.
class DependenciesScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppDependencies *dependencies READ dependencies NOTIFY dependenciesChanged)
public:
    static DependenciesScope *instance();
    static DependenciesScope *create(QQmlEngine *, QJSEngine *);

    AppDependencies *dependencies() const { return m_dependencies; }
    // Notifies only when a different object is placed.
    void setDependencies(AppDependencies *dependencies);

Q_SIGNALS:
    void dependenciesChanged();

private:
    explicit DependenciesScope(QObject *parent = nullptr) : QObject(parent) {}
    QPointer<AppDependencies> m_dependencies;
};

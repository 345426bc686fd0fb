/*
 * Holds a guarded pointer to the current preferences, shared by C++ and QML through one instance,
 * and passes on their change signal.
 */
#include "design_system/arena_preferences_scope.h"

#include <QCoreApplication>

ArenaPreferencesScope *ArenaPreferencesScope::instance()
{
    // The application object is the parent and deletes the scope, so the first call belongs after
    // that object's creation.
    static ArenaPreferencesScope *scope = new ArenaPreferencesScope(QCoreApplication::instance());
    return scope;
}

ArenaPreferencesScope *ArenaPreferencesScope::create(QQmlEngine *, QJSEngine *)
{
    ArenaPreferencesScope *scope = instance();
    // Without this the QML engine would own the shared instance and delete it along with itself.
    QQmlEngine::setObjectOwnership(scope, QQmlEngine::CppOwnership);
    return scope;
}

void ArenaPreferencesScope::setPreferences(ArenaPreferences *preferences)
{
    if (m_preferences == preferences)
        return;
    if (m_preferences)
        disconnect(m_preferences, nullptr, this, nullptr);
    m_preferences = preferences;
    if (m_preferences) {
        connect(m_preferences, &ArenaPreferences::changed, this, &ArenaPreferencesScope::changed);
        // The QPointer is already null when destroyed() is emitted, so bindings that read it again
        // get nullptr.
        connect(m_preferences, &QObject::destroyed, this, [this] {
            Q_EMIT preferencesChanged();
            Q_EMIT changed();
        });
    }
    Q_EMIT preferencesChanged();
    Q_EMIT changed();
}

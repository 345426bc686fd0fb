/*
 * Merges the system's accessibility flags with the player's preferences into one cached value
 * behind a singleton. A signal from either source runs update(), which recomputes from both and
 * emits changed() only when the result differs.
 */
#include "design_system/arena_window_media.h"

#include "design_system/arena_preferences_scope.h"
#include "platform/system_accessibility.h"

#include <QCoreApplication>

ArenaWindowMedia::ArenaWindowMedia(QObject *parent) : QObject(parent)
{
    connect(ArenaPreferencesScope::instance(), &ArenaPreferencesScope::changed, this, &ArenaWindowMedia::update);
    connect(SystemAccessibility::instance(), &SystemAccessibility::changed, this, &ArenaWindowMedia::update);
    update();
}

ArenaWindowMedia *ArenaWindowMedia::instance()
{
    static ArenaWindowMedia *media = new ArenaWindowMedia(QCoreApplication::instance());
    return media;
}

ArenaWindowMedia *ArenaWindowMedia::create(QQmlEngine *, QJSEngine *)
{
    ArenaWindowMedia *media = instance();
    // The C++ static pointer keeps using this object, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(media, QQmlEngine::CppOwnership);
    return media;
}

void ArenaWindowMedia::update()
{
    const SystemAccessibility *system = SystemAccessibility::instance();
    WindowMediaData data{system->reduceMotion(), system->highContrast()};
    // With no preferences in scope, the system's flags stand alone.
    if (const ArenaPreferences *preferences = ArenaPreferencesScope::instance()->maybeOf())
        data = preferences->media(data);
    if (data == m_data)
        return;
    m_data = data;
    Q_EMIT changed();
}

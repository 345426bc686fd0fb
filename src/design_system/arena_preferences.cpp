/*
 * Reads the player's two flags from a settings map and merges them into the system's window data.
 */
#include "design_system/arena_preferences.h"

namespace {

bool isTrue(const QVariantMap &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    // The type is checked first because toBool() also converts numbers and strings; a stored 1
    // counts as off here.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace

void ArenaPreferences::apply(const QVariantMap &settings)
{
    const bool reducedMotion = isTrue(settings, QStringLiteral("reducedMotion"));
    const bool highContrast = isTrue(settings, QStringLiteral("highContrast"));
    if (reducedMotion == m_reducedMotion && highContrast == m_highContrast)
        return;
    // Both flags are stored before the signal, so a listener never sees one new and one old.
    m_reducedMotion = reducedMotion;
    m_highContrast = highContrast;
    Q_EMIT changed();
}

WindowMediaData ArenaPreferences::media(WindowMediaData system) const
{
    // Or-ing lets the player add a flag but not lift one that the system has set.
    system.disableAnimations = system.disableAnimations || m_reducedMotion;
    system.highContrast = system.highContrast || m_highContrast;
    return system;
}

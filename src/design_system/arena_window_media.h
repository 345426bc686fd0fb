#pragma once

#include "design_system/arena_preferences.h"

#include <QObject>
#include <QQmlEngine>
#include <qqmlregistration.h>

// The window data that every screen reads: the system's accessibility flags or-ed with the
// player's preferences from ArenaPreferencesScope. Screens never read ArenaPreferences directly.
class ArenaWindowMedia : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool disableAnimations READ disableAnimations NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY changed)
public:
    static ArenaWindowMedia *instance();
    static ArenaWindowMedia *create(QQmlEngine *, QJSEngine *);

    WindowMediaData data() const { return m_data; }
    bool disableAnimations() const { return m_data.disableAnimations; }
    bool highContrast() const { return m_data.highContrast; }

Q_SIGNALS:
    void changed();

private:
    explicit ArenaWindowMedia(QObject *parent = nullptr);
    void update();

    WindowMediaData m_data;
};

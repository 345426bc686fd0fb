#pragma once

#include "design_system/arena_preferences.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <qqmlregistration.h>

// Hands the root's one ArenaPreferences to every screen; a binding on "preferences" (or on its
// flags) is re-evaluated whenever they notify.
class ArenaPreferencesScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ArenaPreferences *preferences READ maybeOf NOTIFY preferencesChanged)
public:
    static ArenaPreferencesScope *instance();
    static ArenaPreferencesScope *create(QQmlEngine *, QJSEngine *);

    // The preferences placed by the root, or nullptr.
    Q_INVOKABLE ArenaPreferences *maybeOf() const { return m_preferences; }
    void setPreferences(ArenaPreferences *preferences);

Q_SIGNALS:
    void preferencesChanged();
    // Any change of the placed preferences.
    void changed();

private:
    explicit ArenaPreferencesScope(QObject *parent = nullptr) : QObject(parent) {}
    QPointer<ArenaPreferences> m_preferences;
};

#pragma once

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>
#include <qqmlregistration.h>

// The window data every screen reads: the flags that the system and the player together decide.
struct WindowMediaData {
    bool disableAnimations = false;
    bool highContrast = false;
    bool operator==(const WindowMediaData &) const = default;
};

// The player's two display preferences, stored on the server in the profile's settings object.
class ArenaPreferences : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the root")
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY changed)
public:
    explicit ArenaPreferences(QObject *parent = nullptr) : QObject(parent) {}

    bool reducedMotion() const { return m_reducedMotion; }
    bool highContrast() const { return m_highContrast; }

    // Only the boolean true turns a flag on; notifies only when a flag changed.
    Q_INVOKABLE void apply(const QVariantMap &settings);
    void apply(const QJsonObject &settings) { apply(settings.toVariantMap()); }

    // The given window data with the player's flags or-ed in; everything else unchanged.
    WindowMediaData media(WindowMediaData system) const;

Q_SIGNALS:
    void changed();

private:
    bool m_reducedMotion = false;
    bool m_highContrast = false;
};

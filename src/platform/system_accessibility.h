#pragma once

#include <QObject>
#include <optional>
#include <QString>
#include <QVariant>

class QDBusVariant;

// The system's reduce-motion and high-contrast flags, read from the desktop portal's Settings
// (org.gnome.desktop.interface "enable-animations", org.freedesktop.appearance "contrast") and
// followed through its change signal. Both are false where there is no portal.
class SystemAccessibility : public QObject {
    Q_OBJECT
public:
    static SystemAccessibility *instance();

    bool reduceMotion() const { return m_reduceMotion; }
    bool highContrast() const { return m_highContrast; }

    // Starts reading the portal; the answers arrive asynchronously so start-up never waits.
    void start();
    // Sets the flags as the system reports them (the portal reader and tests call it).
    void setFlags(bool reduceMotion, bool highContrast);

    // How one portal value maps to a flag; an unknown namespace, key or type changes nothing.
    static std::optional<bool> reduceMotionFrom(const QString &ns, const QString &key, const QVariant &value);
    static std::optional<bool> highContrastFrom(const QString &ns, const QString &key, const QVariant &value);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);

private:
    explicit SystemAccessibility(QObject *parent = nullptr) : QObject(parent) {}
    void read(const QString &ns, const QString &key);
    void take(const QString &ns, const QString &key, const QVariant &value);

    bool m_started = false;
    bool m_reduceMotion = false;
    bool m_highContrast = false;
};

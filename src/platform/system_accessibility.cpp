/*
 * Mirrors two desktop settings into flags over the session bus. start() subscribes to changes and
 * requests the current values; both the replies and the later change signals go through take(),
 * which picks the flag a setting belongs to, and setFlags(), which stores and announces it.
 * Without a bus or a portal the flags keep their values.
 */
#include "platform/system_accessibility.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString appearance = QStringLiteral("org.freedesktop.appearance");

// The portal's Read wraps the value in one or two variants.
QVariant unwrap(QVariant value)
{
    // Peels off wrappers until a plain value is left, so the converters accept a reply and a
    // change signal alike, however deeply each is wrapped.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

SystemAccessibility *SystemAccessibility::instance()
{
    // The application object becomes the parent and destroys the instance, so the first call has
    // to come after the application is created.
    static SystemAccessibility *flags = new SystemAccessibility(QCoreApplication::instance());
    return flags;
}

std::optional<bool> SystemAccessibility::reduceMotionFrom(const QString &ns, const QString &key, const QVariant &raw)
{
    const QVariant value = unwrap(raw);
    if (ns != gnomeInterface || key != QLatin1String("enable-animations") || value.typeId() != QMetaType::Bool)
        return std::nullopt;
    // The setting says animations are on, the flag says motion is reduced, hence the negation:
    // enable-animations false gives true.
    return !value.toBool();
}

std::optional<bool> SystemAccessibility::highContrastFrom(const QString &ns, const QString &key, const QVariant &raw)
{
    const QVariant value = unwrap(raw);
    if (ns != appearance || key != QLatin1String("contrast"))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
        // Only 1 means high contrast; 0 or 2, for example, gives false. That differs from nullopt,
        // which leaves the flag as it was.
        return value.toUInt() == 1;
    default:
        return std::nullopt;
    }
}

void SystemAccessibility::start()
{
    if (m_started)
        return;
    // Set before the bus check, so start() makes a single attempt even when there is no session
    // bus.
    m_started = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribing before the reads means that a change made while they are under way is still
    // reported.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(gnomeInterface, QStringLiteral("enable-animations"));
    read(appearance, QStringLiteral("contrast"));
}

void SystemAccessibility::read(const QString &ns, const QString &key)
{
    QDBusMessage message = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                          QStringLiteral("Read"));
    message << ns << key;
    // The call gives up after 2000 ms and then finishes with an error. The watcher is a child of
    // this object, so a pending one goes away with it.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, ns, key] {
        watcher->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError())
            return; // no portal or no such setting: the flag stays off
        take(ns, key, QVariant::fromValue(reply.value()));
    });
}

void SystemAccessibility::onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
{
    take(ns, key, QVariant::fromValue(value));
}

void SystemAccessibility::take(const QString &ns, const QString &key, const QVariant &value)
{
    // Each setting carries one flag, so the other is passed on unchanged. A setting that neither
    // converter recognizes has no effect.
    if (auto reduce = reduceMotionFrom(ns, key, value))
        setFlags(*reduce, m_highContrast);
    else if (auto high = highContrastFrom(ns, key, value))
        setFlags(m_reduceMotion, *high);
}

void SystemAccessibility::setFlags(bool reduceMotion, bool highContrast)
{
    // changed() is emitted only for a real change, so repeated reports of the same value do not
    // disturb listeners.
    if (reduceMotion == m_reduceMotion && highContrast == m_highContrast)
        return;
    m_reduceMotion = reduceMotion;
    m_highContrast = highContrast;
    Q_EMIT changed();
}

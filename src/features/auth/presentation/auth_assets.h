#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <qqmlregistration.h>

// Where the mascot's pictures live in the application bundle.
class AuthAssets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl logo READ logoUrl CONSTANT)
public:
    static inline const QString kSheet = QStringLiteral("assets/production_visuals/v4/auth_flitbird_rig.png");
    static inline const QString kLogo = QStringLiteral("assets/production_visuals/v4/velmora_flitbird.png");

    // The file to open for a bundle path ("assets/..."), or empty when the bundle lacks it.
    static QString locate(const QString &bundlePath);
    static QUrl url(const QString &bundlePath);
    static QUrl logoUrl() { return url(kLogo); }

    // Tests: look only under this folder (empty restores the bundle).
    static void setRootForTesting(const QString &folder);

    explicit AuthAssets(QObject *parent = nullptr) : QObject(parent) {}
};

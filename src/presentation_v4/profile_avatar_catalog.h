#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

// A picture of the bundle, named by its path under the bundle ("assets/...").
QUrl velmoraAssetUrl(const QString &path);

// One built-in avatar of the catalogue.
struct ProfileAvatarOption {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString asset MEMBER asset CONSTANT)
    Q_PROPERTY(QUrl source READ source CONSTANT)
public:
    QString key;
    QString label; // shown with the picture in the avatar picker
    QString asset; // "assets/production_visuals/v4/profile_avatars/<key>.webp"

    QUrl source() const { return velmoraAssetUrl(asset); }
    QVariantMap toVariantMap() const;
};

// The 15 built-in avatars in catalogue order; the first is the default.
const QList<ProfileAvatarOption> &profileAvatarOptions();
// The option whose key equals the given one exactly; the first option otherwise.
const ProfileAvatarOption &profileAvatarByKey(const QString &key);
// "upload:" and exactly 36 hexadecimal digits or "-".
bool isUploadedAvatarKey(const QString &key);
// The uploaded photo of the key at the root of the API's host; empty for any other key or base.
QUrl uploadedAvatarUrl(const QUrl &apiBaseUrl, const QString &key);

// The catalogue as QML sees it.
class ProfileAvatarCatalog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList options READ options CONSTANT)
public:
    explicit ProfileAvatarCatalog(QObject *parent = nullptr) : QObject(parent) {}

    QVariantList options() const;
    // {key, label, asset, source} of profileAvatarByKey.
    Q_INVOKABLE QVariantMap profileAvatarByKey(const QString &key) const;
    Q_INVOKABLE QUrl pictureSource(const QString &key) const;
    Q_INVOKABLE bool isUploadedAvatarKey(const QString &key) const;
    Q_INVOKABLE QUrl uploadedAvatarUrl(const QUrl &apiBaseUrl, const QString &key) const;
};

/*
 * Keeps a fixed table of built-in avatars and turns avatar keys into picture URLs. The table is
 * built on first use, and lookups from C++ and QML alike read that one list. Keys starting with
 * "upload:" are a separate family: they are checked by a pattern and resolved against the API base
 * instead of the bundle. The ProfileAvatarCatalog methods hold no state and pass their work to the
 * free functions.
 */
#include "presentation_v4/profile_avatar_catalog.h"

#include "core/network/api_url.h"

#include <QRegularExpression>

QUrl velmoraAssetUrl(const QString &path)
{
    return QUrl(QStringLiteral("qrc:/Velmora/") + path);
}

QVariantMap ProfileAvatarOption::toVariantMap() const
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("label"), label},
            {QStringLiteral("asset"), asset},
            {QStringLiteral("source"), source()}};
}

const QList<ProfileAvatarOption> &profileAvatarOptions()
{
    // The static is initialised once, even with several threads calling, so references handed out
    // by this function and by profileAvatarByKey stay valid while the program runs.
    static const QList<ProfileAvatarOption> options = [] {
        const std::pair<const char *, const char *> entries[] = {
            {"avatar-neon-bird", "Вельмора"},        {"avatar-young-scholar", "Знаток"},
            {"avatar-robo-helper", "Робот"},         {"avatar-bright-girl", "Умница"},
            {"avatar-professor", "Профессор"},       {"avatar-young-scientist", "Исследователь"},
            {"avatar-lab-dog", "Лабрадор"},          {"avatar-space-explorer", "Космонавт"},
            {"avatar-cosmic-friend", "Гость"},       {"avatar-detective", "Детектив"},
            {"avatar-gamer", "Игрок"},               {"avatar-classic-genius", "Классик"},
            {"avatar-happy-earth", "Планета"},       {"avatar-wizard-cat", "Маг"},
            {"avatar-wise-books", "Академик"},
        };
        QList<ProfileAvatarOption> list;
        for (const auto &[key, label] : entries) {
            const QString k = QString::fromUtf8(key);
            // The labels are Cyrillic text in narrow literals, so they need fromUtf8; a Latin-1
            // conversion would garble them.
            list.append({k, QString::fromUtf8(label),
                         QStringLiteral("assets/production_visuals/v4/profile_avatars/") + k + QStringLiteral(".webp")});
        }
        return list;
    }();
    return options;
}

// Exact, case-sensitive search. An empty or "upload:" key also ends at the first option, so a
// caller that must tell uploads apart has to ask isUploadedAvatarKey first.
const ProfileAvatarOption &profileAvatarByKey(const QString &key)
{
    const auto &options = profileAvatarOptions();
    for (const ProfileAvatarOption &option : options) {
        if (option.key == key)
            return option;
    }
    return options.first();
}

bool isUploadedAvatarKey(const QString &key)
{
    // \A and \z tie the match to the whole string; "$" would also let a trailing newline through.
    static const QRegularExpression pattern(QStringLiteral("\\Aupload:[0-9a-fA-F-]{36}\\z"));
    return pattern.match(key).hasMatch();
}

QUrl uploadedAvatarUrl(const QUrl &apiBaseUrl, const QString &key)
{
    if (!isUploadedAvatarKey(key) || !apiBaseUrl.isValid() || apiBaseUrl.isEmpty())
        return {};
    // The 36 characters are hex digits and "-" only, so they stand in the path as they are.
    return ApiUrl::resolve(apiBaseUrl, QStringLiteral("/v1/public/avatars/") + key.mid(7) + QStringLiteral(".webp"));
}

QVariantList ProfileAvatarCatalog::options() const
{
    QVariantList list;
    for (const ProfileAvatarOption &option : profileAvatarOptions())
        list.append(option.toVariantMap());
    return list;
}

QVariantMap ProfileAvatarCatalog::profileAvatarByKey(const QString &key) const
{
    return ::profileAvatarByKey(key).toVariantMap();
}

QUrl ProfileAvatarCatalog::pictureSource(const QString &key) const
{
    return ::profileAvatarByKey(key).source();
}

bool ProfileAvatarCatalog::isUploadedAvatarKey(const QString &key) const
{
    // Without the leading "::" the name would find this member and the call would recurse without
    // end.
    return ::isUploadedAvatarKey(key);
}

QUrl ProfileAvatarCatalog::uploadedAvatarUrl(const QUrl &apiBaseUrl, const QString &key) const
{
    return ::uploadedAvatarUrl(apiBaseUrl, key);
}

/*
 * Supplies QML with display texts and icon names: two calls pass straight through to shared
 * functions, and sections() builds the shell's section list.
 */
#include "presentation_v4/product_sections/product_labels.h"

#include "presentation_v4/product_sections/product_format.h"

#include <QVariantMap>

QString ProductLabels::profileReadinessLine(const QJsonObject &profile)
{
    return ProductFormat::profileReadinessLine(profile);
}

QString ProductLabels::trophyAsset(const QJsonValue &key) { return tournamentTrophyAsset(key); }

QVariantList ProductLabels::sections()
{
    // The outlined glyph where the icon font has one.
    const auto section = [](const char *label, const char *icon, const char *outlined) {
        // The labels are Cyrillic and need UTF-8 decoding, while the icon names are plain ASCII.
        // An empty outlinedIcon marks a section without an outlined glyph.
        return QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("outlinedIcon"), QString::fromLatin1(outlined)}};
    };
    return {section("Главная", "home", ""), section("Турниры", "emoji_events", ""),
            section("Рейтинг", "insert_chart", "insert_chart_outlined"), section("Кабинет", "person", "person_outline")};
}

#include "presentation_v4/product_sections/product_labels.h"

#include "presentation_v4/product_sections/product_format.h"

QString ProductLabels::profileReadinessLine(const QJsonObject &profile)
{
    return ProductFormat::profileReadinessLine(profile);
}

QString ProductLabels::trophyAsset(const QJsonValue &key) { return tournamentTrophyAsset(key); }

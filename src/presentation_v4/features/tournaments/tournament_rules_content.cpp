/*
 * Derives the rules page's texts from one stored tournament map, with a fallback for each missing
 * title or number. Texts are computed on each read, so replacing the map and emitting changed is
 * enough to refresh them all.
 */
#include "presentation_v4/features/tournaments/tournament_rules_content.h"

#include "presentation_v4/product_sections/product_format.h"

#include <QJsonArray>

void TournamentRulesContent::setTournament(const QVariantMap &tournament)
{
    // Compared as JSON, so passing an equal map again emits nothing.
    const QJsonObject next = QJsonObject::fromVariantMap(tournament);
    if (next == m_tournament)
        return;
    m_tournament = next;
    Q_EMIT changed();
}

QString TournamentRulesContent::title() const
{
    const QString title = ProductFormat::text(m_tournament.value(QStringLiteral("title")));
    return title.isEmpty() ? QStringLiteral("Турнир") : title;
}

QString TournamentRulesContent::trophy() const
{
    return tournamentTrophyAsset(m_tournament.value(QStringLiteral("trophyKey")));
}

QString TournamentRulesContent::questionsTitle(const QJsonObject &tournament)
{
    const QString count = ProductFormat::text(tournament.value(QStringLiteral("questionCount")));
    return (count.isEmpty() ? QStringLiteral("—") : count) + QStringLiteral(" вопросов");
}

QString TournamentRulesContent::answerTitle(const QJsonObject &tournament)
{
    QString seconds;
    // The first key with a non-empty text wins: 30 and 45 give 30. With neither key the title says
    // 20.
    for (const char *key : {"answerSeconds", "questionDurationSeconds"}) {
        seconds = ProductFormat::text(tournament.value(QLatin1String(key)));
        if (!seconds.isEmpty())
            break;
    }
    return QStringLiteral("На ответ — ") + (seconds.isEmpty() ? QStringLiteral("20") : seconds)
           + QStringLiteral(" секунд");
}

std::optional<QString> TournamentRulesContent::rulesText(const QJsonObject &tournament)
{
    for (const QJsonValue &material : tournament.value(QStringLiteral("materials")).toArray()) {
        const QJsonObject map = material.toObject();
        // A RULES material without a body still ends the search with an empty text, which
        // hasRulesText() counts as present.
        if (material.isObject() && map.value(QStringLiteral("kind")).toString() == u"RULES")
            return ProductFormat::text(map.value(QStringLiteral("body")));
    }
    return std::nullopt;
}

/*
 * Turns the "progress" list of the game state into one row of cells per topic, plus the sizes the
 * grid needs for the space it has. A changed input goes through setInput(), which reports it and
 * runs update(); that rebuilds rows and counters from scratch and then signals the results. The
 * size getters store nothing: they compute from the inputs and from what update() left in
 * m_widestTopic and m_topics.
 */
#include "features/gameplay/presentation/game_package_progress_state.h"

#include "core/format/json_read.h"
#include "design_system/arena_theme.h"
#include "features/gameplay/presentation/standings_text.h"

#include <QVariantList>

#include <algorithm>

GamePackageProgressState::GamePackageProgressState(QObject *parent)
    : QObject(parent), m_topics({"topic", "cells"}, this)
{
}

// CURRENT and codes not listed here get an empty mark, so such a cell can be told apart only by
// its label and colour.
GamePackageProgressState::Status GamePackageProgressState::status(const QString &code)
{
    const QColor mint = arenaTheme(false).primary;
    if (code == QStringLiteral("CURRENT"))
        return {QString(), QStringLiteral("Сейчас"), ArenaTheme::amber()};
    if (code == QStringLiteral("CORRECT"))
        return {QStringLiteral("✓"), QStringLiteral("Верно"), mint};
    if (code == QStringLiteral("INCORRECT"))
        return {QStringLiteral("×"), QStringLiteral("Ошибка"), ArenaTheme::coral()};
    if (code == QStringLiteral("SKIPPED") || code == QStringLiteral("NO_ANSWER"))
        return {QStringLiteral("–"), QStringLiteral("Без ответа"), ArenaTheme::amber()};
    return {QString(), QStringLiteral("Впереди"), arenaTheme(false).muted};
}

// An equal value returns early, so a binding that writes the same thing again costs no rebuild.
// Even a plain size change must run update(), because the computed sizes are announced by its
// changed() signal.
template<typename T>
void GamePackageProgressState::setInput(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
    update();
}

void GamePackageProgressState::setState(const QJsonValue &value) { setInput(m_state, value); }
void GamePackageProgressState::setCompact(bool value) { setInput(m_compact, value); }
void GamePackageProgressState::setAvailableWidth(qreal value) { setInput(m_availableWidth, value); }
void GamePackageProgressState::setWindowHeight(qreal value) { setInput(m_windowHeight, value); }

// The row limit is 4 below a height of 650, otherwise 5 when compact and 6 when not. Fewer topics
// lower it: 3 topics give 3 rows at any height.
int GamePackageProgressState::visibleRows() const
{
    const int most = m_windowHeight >= 650 ? (m_compact ? 5 : 6) : 4;
    return std::min(int(m_topics.count()), most);
}

qreal GamePackageProgressState::labelWidth() const
{
    if (!m_compact)
        return 150;
    return m_availableWidth >= 340 ? 116 : 96;
}

qreal GamePackageProgressState::gap() const
{
    if (!m_compact)
        return 4;
    return m_availableWidth >= 340 ? 2.5 : 1.5;
}

// Sized for at least 8 columns, so short topics don't stretch their cells. At width 600, not
// compact, 8 columns: (600 - 150 - 4 * 8) / 8 = 52.25. The floor of 16 also covers a width still
// at 0, where the sum is negative.
qreal GamePackageProgressState::cellWidth() const
{
    const int n = std::max(m_widestTopic, 8);
    return std::max((m_availableWidth - labelWidth() - gap() * n) / n, 16.0);
}

void GamePackageProgressState::update()
{
    // A state that is not an object becomes an empty one here, which empties the grid.
    const QList<QJsonObject> items = JsonRead::objects(m_state.toObject(), QStringLiteral("progress"));
    QStringList order;
    QHash<QString, QVariantList> cells;
    int done = 0;
    for (const QJsonObject &item : items) {
        const QJsonValue topicValue = item.value(QStringLiteral("topic"));
        const QString topic = topicValue.isString() ? topicValue.toString() : QStringLiteral("Без темы");
        const QString code = JsonRead::string(item, QStringLiteral("status"));
        if (code != QStringLiteral("UPCOMING") && code != QStringLiteral("CURRENT"))
            ++done;
        const Status s = status(code);
        const QString value = StandingsText::number(item.value(QStringLiteral("value"))).value_or(QStringLiteral("—"));
        const QString number = StandingsText::number(item.value(QStringLiteral("number"))).value_or(QStringLiteral("—"));
        // Must come before cells[topic], which inserts the key. QHash has no fixed order, so this
        // list is what keeps the topics in order of first appearance.
        if (!cells.contains(topic))
            order.append(topic);
        cells[topic].append(QVariantMap{
            {"mark", s.mark},
            {"value", value},
            {"label", s.label},
            {"color", s.color},
            {"borderOpacity", code == QStringLiteral("UPCOMING") ? 0.35 : 0.8},
            {"fillOpacity", code == QStringLiteral("CURRENT") ? 0.15 : 0.0},
            {"toolTip", s.label + QStringLiteral(" · ") + value + QStringLiteral(" очков")},
            {"accessibleName", topic + QStringLiteral(", вопрос ") + number + QStringLiteral(", ") + value
                                   + QStringLiteral(" очков, ") + s.label},
        });
    }
    QList<QVariantMap> rows;
    int widest = 0;
    for (const QString &topic : order) {
        widest = std::max(widest, int(cells.value(topic).size()));
        rows.append(QVariantMap{{"topic", topic}, {"cells", cells.value(topic)}});
    }
    // The counters and the model are all set before changed() goes out, since its readers call
    // visibleRows() and cellWidth(), which use both.
    m_itemCount = int(items.size());
    m_doneCount = done;
    m_widestTopic = widest;
    m_topics.setRows(std::move(rows));
    Q_EMIT changed();
}

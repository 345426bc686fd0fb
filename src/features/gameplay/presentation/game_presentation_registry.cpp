/*
 * Looks up the title and optional banner of a game mode in a fixed table, with a general
 * tournament title as the fallback. QML enters through resolve(), C++ through forModule(), and
 * both end in the same lookup.
 */
#include "features/gameplay/presentation/game_presentation_registry.h"

#include <QHash>

namespace {

const QHash<QString, GamePresentation> &presentations()
{
    // Built on the first call and shared afterwards.
    static const QHash<QString, GamePresentation> table{
        {QStringLiteral("erudit-marathon"), {QStringLiteral("Dozura-лото (марафон)"), QUrl()}},
        {QStringLiteral("quick-choice"),
         {QStringLiteral("Быстрый выбор"),
          QUrl(QStringLiteral("qrc:/Velmora/features/gameplay/presentation/ConsecutiveCorrectBanner.qml"))}},
    };
    return table;
}

} // namespace

GamePresentationRegistry *GamePresentationRegistry::create(QQmlEngine *, QJSEngine *)
{
    return new GamePresentationRegistry();
}

GamePresentation GamePresentationRegistry::forModule(const std::optional<QString> &moduleId)
{
    if (moduleId) {
        const auto found = presentations().constFind(*moduleId);
        if (found != presentations().constEnd())
            return *found;
    }
    return {QStringLiteral("Игровой турнир"), QUrl()};
}

GamePresentation GamePresentationRegistry::resolve(const QVariant &moduleId) const
{
    // Checked before toString(), which would turn a number such as 5 into the id "5".
    if (moduleId.typeId() != QMetaType::QString)
        return forModule(std::nullopt);
    return forModule(moduleId.toString());
}

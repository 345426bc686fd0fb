/*
 * Lets a plugin check a call's arguments before acting: the whole value is first narrowed to a
 * map, then single keys are read from that map. Nothing is converted, so the number 5 under a text
 * key gives nullopt and not "5".
 */
#pragma once

// Strict readers of channel arguments: a value of any other type counts as absent.

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace ChannelArguments {

inline std::optional<QVariantMap> map(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return arguments.toMap();
}

inline std::optional<QString> text(const QVariantMap &arguments, const QString &key)
{
    const auto it = arguments.constFind(key);
    if (it == arguments.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

// A list whose every element is a text.
inline std::optional<QStringList> texts(const QVariantMap &arguments, const QString &key)
{
    const auto it = arguments.constFind(key);
    if (it == arguments.constEnd())
        return std::nullopt;
    // A QStringList is taken whole; a QVariantList is checked element by element, and one non-text
    // element rejects all of it. An empty list gives an empty result, not nullopt.
    if (it->typeId() == QMetaType::QStringList)
        return it->toStringList();
    if (it->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList result;
    for (const QVariant &element : it->toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        result << element.toString();
    }
    return result;
}

} // namespace ChannelArguments

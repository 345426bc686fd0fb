#pragma once

// The share channel as both sides speak it. The desktop has no share sheet: the host puts the text
// on the clipboard, and the screen tells the player so.
//
// Methods:
//   "shareText" {"text": text} -> null once the text is on the clipboard
// An argument that is not a map holding a text "text" is the channel error errorBadArguments.

#include <QString>

namespace ShareChannel {

inline const QString name = QStringLiteral("velmora/share");

inline const QString methodShareText = QStringLiteral("shareText");

inline const QString keyText = QStringLiteral("text");

inline const QString errorBadArguments = QStringLiteral("SHARE_BAD_ARGUMENTS");

} // namespace ShareChannel

#pragma once

// The file chooser channel as both sides speak it: the host opens the system's file-open panel for
// one image, read-only, and answers with the file's bytes and name.
//
// Methods:
//   "pickImage" (no arguments) -> null when the user cancelled, else {"name": text, "bytes": bytes}
// Failures are channel errors: errorBusy while a panel is already open, errorUnreadable when the
// chosen file cannot be read.

#include <QString>

namespace FileChooserChannel {

inline const QString name = QStringLiteral("velmora/file-chooser");

inline const QString methodPickImage = QStringLiteral("pickImage");

inline const QString keyName = QStringLiteral("name");
inline const QString keyBytes = QStringLiteral("bytes");

inline const QString errorBusy = QStringLiteral("FILE_CHOOSER_BUSY");
inline const QString errorUnreadable = QStringLiteral("FILE_UNREADABLE");

} // namespace FileChooserChannel

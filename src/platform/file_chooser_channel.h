#pragma once

// The file chooser channel as both sides speak it: the host opens the system's file-open panel for
// one image, read-only, and answers with where the file is and how large it is. It never reads the
// file: App checks the size against its own limit first, so a huge file is never loaded.
//
// Methods:
//   "pickImage" (no arguments) -> null when the user cancelled, else
//                                 {"name": text, "path": text, "size": int (bytes)}
// Failures are channel errors: errorBusy while a panel is already open, errorUnreadable when the
// chosen file cannot be opened for reading.

#include <QString>

namespace FileChooserChannel {

inline const QString name = QStringLiteral("velmora/file-chooser");

inline const QString methodPickImage = QStringLiteral("pickImage");

inline const QString keyName = QStringLiteral("name");
inline const QString keyPath = QStringLiteral("path");
inline const QString keySize = QStringLiteral("size");

inline const QString errorBusy = QStringLiteral("FILE_CHOOSER_BUSY");
inline const QString errorUnreadable = QStringLiteral("FILE_UNREADABLE");

} // namespace FileChooserChannel

#pragma once

// The keychain channel as both sides speak it. Header-only: the host's plugins implement it,
// App calls it through KeyValueStore.
//
// Methods (arguments are a map of text):
//   "read"      {"set", "key"}           -> the value as text, or null when there is no such entry
//   "write"     {"set", "key", "value"}  -> null
//   "delete"    {"set", "key"}           -> null (deleting a missing entry succeeds)
//   "deleteAll" {"set", "keys"}          -> null; "keys" is the list of the set's known keys
// Every failure other than a missing entry is a channel error whose code names it
// (see KeychainChannel::error*), with the keychain's own message.

#include <QString>

namespace KeychainChannel {

inline const QString name = QStringLiteral("velmora/keychain");

inline const QString methodRead = QStringLiteral("read");
inline const QString methodWrite = QStringLiteral("write");
inline const QString methodDelete = QStringLiteral("delete");
inline const QString methodDeleteAll = QStringLiteral("deleteAll");

// The two option sets and the keychain service name of each.
inline const QString setSession = QStringLiteral("session");
inline const QString setGuest = QStringLiteral("guest");
inline QString serviceName(const QString &set) { return QStringLiteral("velmora.") + set; }

inline const QString errorAccessDenied = QStringLiteral("KEYCHAIN_ACCESS_DENIED");
inline const QString errorUnavailable = QStringLiteral("KEYCHAIN_UNAVAILABLE");
inline const QString errorBadArguments = QStringLiteral("KEYCHAIN_BAD_ARGUMENTS");
inline const QString errorOther = QStringLiteral("KEYCHAIN_ERROR");

} // namespace KeychainChannel

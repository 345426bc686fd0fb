#pragma once

#include <QJsonValue>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

class AppConfig;

Q_DECLARE_LOGGING_CATEGORY(velmoraQa)

// Event fields in the caller's order.
using QaFields = QList<std::pair<QString, QJsonValue>>;

// The structured event log: one JSON text per event under "velmora.qa", written only in
// development and staging builds. Keys that name a secret are masked.
class QaDiagnostics {
public:
    static void configure(const AppConfig &config);
    static bool isEnabled();
    static void event(const QString &name, const QaFields &fields = {});

    // The event's JSON text as it would be written (masking applied); exposed for tests.
    static QByteArray render(const QString &name, const QaFields &fields);
    static bool isSensitiveKey(const QString &key);

    // "code" of a JSON object body, when it is a text.
    static std::optional<QString> errorCode(const QByteArray &body);
    static QString route(const QUrl &url);
    // Scheme, host and a non-default port only; user information never appears.
    static QString origin(const QUrl &url);

    // Test builds may reset the flag between cases.
    static void setEnabledForTesting(bool enabled);
};

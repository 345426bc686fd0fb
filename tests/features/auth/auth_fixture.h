/*
 * Builds the JSON body of a token answer for the auth tests and brings configFor into their scope.
 */
#pragma once

#include "api_client_testing.h"
#include "core/config/app_config.h"
#include "core/format/iso_date_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

using ApiClientTesting::configFor;

// A server token answer.
inline QByteArray tokenAnswer(const QString &access, const QString &refresh, qint64 expiresAtMs,
                              const QString &sessionId = QStringLiteral("s-1"))
{
    // The expiry comes in as epoch milliseconds and goes out as ISO text in UTC.
    QJsonObject object{{QStringLiteral("accessToken"), access},
                       {QStringLiteral("refreshToken"), refresh},
                       {QStringLiteral("accessExpiresAt"),
                        IsoDateTime::format(QDateTime::fromMSecsSinceEpoch(expiresAtMs, Qt::UTC))}};
    // An empty session id leaves the key out instead of sending an empty string.
    if (!sessionId.isEmpty())
        object.insert(QStringLiteral("sessionId"), sessionId);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

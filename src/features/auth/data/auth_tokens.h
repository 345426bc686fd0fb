#pragma once

#include "core/format/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The token pair the server issues for one session.
struct AuthTokens {
    QString accessToken;
    QString refreshToken;
    QDateTime accessExpiresAt; // an instant, UTC
    std::optional<QString> sessionId;

    // Requires the two tokens as texts and "accessExpiresAt" as an ISO date-time; "sessionId" is a
    // text, null or absent. Throws DecodingError otherwise.
    static AuthTokens fromJson(const QJsonObject &object);
    // The stored form, keys in a fixed order; sessionId null when there is none.
    OrderedJsonObject toRecord() const;
};

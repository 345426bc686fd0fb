#pragma once

#include "core/config/app_config.h"
#include "core/network/qa_http_client.h"

#include <QJsonValue>
#include <QString>

#include <QCoro/QCoroTask>

#include <stdexcept>

class ProfileSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The "settings" value of the player's profile (GET "/v1/player/profile" with the bearer token);
// undefined when the profile has none. Throws ProfileSettingsError or a transport error.
QCoro::Task<QJsonValue> fetchProfileSettings(AppConfig config, std::shared_ptr<QaHttpClient> client, QString token);

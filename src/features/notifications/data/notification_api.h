#pragma once

#include "core/network/api_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

// Client of the notification inbox and the notification preferences (paths appended to the
// base's text). An error status throws NotificationFailure; a read whose body is not of the
// expected kind DecodingError. Commands do not read the body.
class NotificationApi {
public:
    explicit NotificationApi(AppConfig config, std::shared_ptr<QaHttpClient> client = std::make_shared<QaHttpClient>());

    QCoro::Task<QJsonObject> inbox(QString accessToken);
    QCoro::Task<void> read(QString accessToken, QString notificationId);
    QCoro::Task<void> readAll(QString accessToken);
    QCoro::Task<QJsonArray> preferences(QString accessToken);
    QCoro::Task<void> setPreference(QString accessToken, QString category, QString channel, bool enabled);

private:
    ApiClient m_api;
};

/*
 * Requests the player's profile and returns one value from its JSON; the arguments are taken by
 * value so that they last across the await.
 */
#include "app/profile_settings.h"

#include "core/network/api_url.h"

#include <QJsonDocument>
#include <QJsonObject>

QCoro::Task<QJsonValue> fetchProfileSettings(AppConfig config, std::shared_ptr<QaHttpClient> client, QString token)
{
    HttpRequest request = HttpRequest::get(ApiUrl::resolve(config.apiBaseUrl(), QStringLiteral("/v1/player/profile")));
    request.setHeader("Authorization", "Bearer " + token.toUtf8());
    const HttpResponse response = co_await client->send(std::move(request));
    if (!response.isSuccess())
        throw ProfileSettingsError("profile request failed");
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    // A body that cannot be parsed yields a null document, so broken JSON ends here as well as an
    // array.
    if (!document.isObject())
        throw ProfileSettingsError("profile is not an object");
    co_return document.object().value(QStringLiteral("settings"));
}

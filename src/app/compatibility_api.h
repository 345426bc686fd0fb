#pragma once

#include "core/config/app_config.h"
#include "core/network/qa_http_client.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>

enum class CompatibilityStatus { compatible, upgradeRequired };

struct CompatibilityResult {
    CompatibilityStatus status = CompatibilityStatus::upgradeRequired;
    QString minimumSupportedVersion;
};

// The version check failed: no answer, a status outside 2xx, or a body that is not a JSON object.
class CompatibilityFailure : public std::exception {
public:
    const char *what() const noexcept override { return "compatibility check failed"; }
};

// The version check at "/compatibility".
class CompatibilityApi {
public:
    CompatibilityApi(AppConfig config, std::shared_ptr<QaHttpClient> client);

    QCoro::Task<CompatibilityResult> check();

    static QUrl checkUrl(const QUrl &apiBaseUrl);
    // Throws CompatibilityFailure for an answer that does not decide.
    static CompatibilityResult decode(const HttpResponse &response);

private:
    AppConfig m_config;
    std::shared_ptr<QaHttpClient> m_client;
};

#pragma once

#include "core/network/api_client.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// One checkout attempt as the live subscription page asks for it. requestId stays the same for
// every retry of one checkout.
struct LiveCheckoutRequest {
    QString beneficiaryAccountId;
    QString requestId;
    QString receiptEmail;
    QString consentVersion;
    bool autoRenewConsent = false;
    QString tariffCode;
};

// Client of the live subscription under /v1/player/billing/live/ (paths appended to the base's
// text). An error status throws BillingFailure; a success body that is not a JSON object
// DecodingError.
class BillingRepository {
public:
    explicit BillingRepository(AppConfig config,
                               std::shared_ptr<QaHttpClient> client = std::make_shared<QaHttpClient>());

    const AppConfig &config() const { return m_api.config(); }

    QCoro::Task<QJsonObject> liveCurrent(QString accessToken, std::optional<QString> beneficiaryAccountId = std::nullopt);
    QCoro::Task<QJsonObject> liveOffer(QString accessToken, QString beneficiaryAccountId);
    QCoro::Task<QJsonObject> liveCheckout(QString accessToken, LiveCheckoutRequest checkout);
    QCoro::Task<QJsonObject> liveCheck(QString accessToken, QString attemptId);
    QCoro::Task<QJsonObject> liveCancel(QString accessToken, QString attemptId);

private:
    QCoro::Task<QJsonObject> get(QString pathAndQuery, QString accessToken);
    QCoro::Task<QJsonObject> post(QString path, QString accessToken, QByteArray body);

    ApiClient m_api;
};

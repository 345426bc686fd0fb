#pragma once

#include "core/format/ordered_json.h"
#include "core/network/api_client.h"

#include <QJsonObject>

#include <memory>
#include <optional>

// Client of the player's own data and of editorial content. Reads fail with ProductFailure
// "OPERATION_FAILED" (the body is not read); commands with the server's code when it has the
// documented upper-case form.
class ProductRepository {
public:
    explicit ProductRepository(AppConfig config, std::shared_ptr<QaHttpClient> client = std::make_shared<QaHttpClient>());

    QCoro::Task<QJsonObject> profile(QString accessToken);
    QCoro::Task<void> updateProfile(QString accessToken, QJsonObject changes);
    // The same with the body's keys sent in the caller's order.
    QCoro::Task<void> updateProfileInOrder(QString accessToken, OrderedJsonObject changes);
    QCoro::Task<void> settings(QString accessToken, QJsonObject changes);
    // The same, with the keys sent in the given order.
    QCoro::Task<void> settings(QString accessToken, const OrderedJsonObject &changes);
    // The new avatar key ("upload:" and a UUID). The caller keeps one request id per photo.
    QCoro::Task<QString> uploadAvatar(QString accessToken, QByteArray png, std::optional<QString> requestId = std::nullopt);
    QCoro::Task<QJsonObject> legalConfirmations(QString accessToken, std::optional<QString> childId = std::nullopt);
    // The decision bodies go out with their keys in the caller's order.
    QCoro::Task<void> confirmLegal(QString accessToken, OrderedJsonObject body, std::optional<QString> childId = std::nullopt);
    QCoro::Task<QJsonObject> tournamentIdentity(QString accessToken);
    QCoro::Task<void> decideTournamentIdentity(QString accessToken, OrderedJsonObject body);
    QCoro::Task<QJsonObject> homePromotion(QString accessToken);
    QCoro::Task<QJsonObject> news(QString accessToken);
    QCoro::Task<QJsonObject> newsDetail(QString accessToken, QString newsId);
    QCoro::Task<void> feedback(QString accessToken, QString message, std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<void> requestAccountDeletion(QString accessToken, QString idempotencyKey);

private:
    QCoro::Task<QJsonObject> read(QString path, QString accessToken);
    QCoro::Task<void> sendCommand(QByteArray method, QString path, QString accessToken, QByteArray body);

    ApiClient m_api;
};

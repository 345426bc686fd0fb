#pragma once

#include "core/format/ordered_json.h"
#include "core/network/api_client.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// The form of a new child account, sent in this key order. Inside co_await pass a named value,
// not a braced temporary: GCC 12 destroys such a temporary twice there.
struct NewChildAccount {
    QString displayName;
    QString identifier;
    QString password;
    QString dateOfBirth;
    QString city;
    QString requestId; // one per unchanged form, so a retry repeats it
};

// Client of a parent's child accounts and of a child's participation permission. Failures the
// screens expect arrive as FamilyFailure with a code.
class FamilyApi {
public:
    explicit FamilyApi(AppConfig config, std::shared_ptr<QaHttpClient> client = std::make_shared<QaHttpClient>());

    QCoro::Task<QJsonObject> children(QString accessToken);
    QCoro::Task<QJsonObject> overview(QString childId, QString accessToken);
    QCoro::Task<QJsonObject> createChild(QString accessToken, NewChildAccount child);
    QCoro::Task<QJsonObject> updateChild(QString childId, QString accessToken, QJsonObject changes);
    QCoro::Task<QJsonObject> startContact(QString childId, QString accessToken);
    QCoro::Task<QJsonObject> confirmContact(QString childId, QString accessToken, QString challengeId, QString code);
    QCoro::Task<QJsonObject> participationPermission(QString childId, QString accessToken);
    // action: "grant" or "revoke"; body: the caller's object with its request id, keys in its order.
    QCoro::Task<QJsonObject> changeParticipationPermission(QString childId, QString accessToken, QString action,
                                                           OrderedJsonObject body);
    QCoro::Task<void> unlink(QString childId, QString accessToken);
    QCoro::Task<QJsonArray> history(QString childId, QString accessToken);

private:
    QCoro::Task<QJsonObject> decoded(HttpRequest request);

    ApiClient m_api;
};

#include "sandbox.h"

#include <QDateTime>
#include <QUuid>

// A parent's child accounts and a child's participation permission; starts with one child.
// Any bearer token is accepted for now; a request without one gets 401.

namespace {

SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }

QVariantMap firstChild()
{
    return QJsonObject{{"id", "c-alisa"},
                       {"displayName", "Алиса"},
                       {"identifier", "alisa.petrova"},
                       {"dateOfBirth", "2016-05-04"},
                       {"city", "Казань"},
                       {"contactEmail", QJsonValue::Null},
                       {"contactStatus", "NONE"},
                       {"participationAllowed", true},
                       {"restrictionReason", QJsonValue::Null},
                       {"tournamentCount", 5}}
        .toVariantMap();
}

QVariantMap children(Sandbox &sandbox)
{
    const QVariant stored = sandbox.state().value("family.children");
    return stored.isValid() ? stored.toMap() : QVariantMap{{"c-alisa", firstChild()}};
}

void saveChildren(Sandbox &sandbox, const QVariantMap &all) { sandbox.state().insert("family.children", all); }

std::optional<QJsonObject> child(Sandbox &sandbox, const QString &id)
{
    const QVariantMap all = children(sandbox);
    if (!all.contains(id))
        return std::nullopt;
    return QJsonObject::fromVariantMap(all.value(id).toMap());
}

void store(Sandbox &sandbox, const QJsonObject &record)
{
    QVariantMap all = children(sandbox);
    all.insert(record.value("id").toString(), record.toVariantMap());
    saveChildren(sandbox, all);
}

SandboxResponse missing() { return SandboxResponse::error(404, "CHILD_NOT_FOUND"); }

} // namespace

SANDBOX_ROUTES(family, installFamilyRoutes)
{
    Sandbox *self = &sandbox;

    sandbox.on("GET", "/v1/family/v2/children", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        QJsonArray list;
        const QVariantMap all = children(*self);
        for (const QVariant &record : all)
            list.append(QJsonObject::fromVariantMap(record.toMap()));
        return SandboxResponse::json(QJsonObject{{"children", list}, {"maxChildren", 5}});
    });

    sandbox.on("GET", "/v1/family/v2/children/([^/]+)", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        return SandboxResponse::json(QJsonObject{{"child", *record},
                                                 {"legalStatus", "ACCEPTED"},
                                                 {"subscription", QJsonObject{{"active", false}}}});
    });

    sandbox.on("POST", "/v1/family/v2/children", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QJsonObject body = request.json();
        if (body.value("displayName").toString().trimmed().isEmpty())
            return SandboxResponse::error(422, "DISPLAY_NAME_REQUIRED", "Укажите имя ребёнка");
        if (body.value("password").toString().size() < 8)
            return SandboxResponse::error(422, "PASSWORD_TOO_SHORT", "Пароль слишком короткий");
        const QVariantMap all = children(*self);
        for (const QVariant &record : all) {
            if (record.toMap().value("identifier").toString() == body.value("identifier").toString())
                return SandboxResponse::error(409, "IDENTIFIER_TAKEN", "Этот логин уже занят");
        }
        // The same request id makes the same child, as a retried creation must.
        const QString id = "c-" + QUuid::createUuidV5(QUuid(), body.value("requestId").toString()).toString(QUuid::WithoutBraces).left(8);
        QJsonObject record{{"id", id},
                           {"displayName", body.value("displayName")},
                           {"identifier", body.value("identifier")},
                           {"dateOfBirth", body.value("dateOfBirth")},
                           {"city", body.value("city")},
                           {"contactEmail", QJsonValue::Null},
                           {"contactStatus", "NONE"},
                           {"participationAllowed", false},
                           {"restrictionReason", "PARTICIPATION_NOT_GRANTED"},
                           {"tournamentCount", 0}};
        store(*self, record);
        return SandboxResponse::json(QJsonObject{{"child", record}}, 201);
    });

    sandbox.on("PATCH", "/v1/family/v2/children/([^/]+)", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        const QJsonObject changes = request.json();
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.key() != "id")
                record->insert(it.key(), it.value());
        }
        store(*self, *record);
        return SandboxResponse::json(QJsonObject{{"child", *record}});
    });

    sandbox.on("POST", "/v1/family/v2/children/([^/]+)/contact", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        if (!child(*self, request.captures.value(0)))
            return missing();
        return SandboxResponse::json(QJsonObject{{"challengeId", "ch-" + request.captures.value(0)},
                                                 {"sentTo", "a***@example.org"},
                                                 {"expiresInSeconds", 600}});
    });

    // The sample code is 123456.
    sandbox.on("POST", "/v1/family/v2/children/([^/]+)/contact/confirm", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        if (request.json().value("code").toString() != "123456")
            return SandboxResponse::error(422, "INVALID_CODE");
        record->insert("contactStatus", "CONFIRMED");
        record->insert("contactEmail", "alisa@example.org");
        store(*self, *record);
        return SandboxResponse::json(QJsonObject{{"child", *record}});
    });

    sandbox.on("GET", "/v1/player/family/children/([^/]+)/participation-permission", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        return SandboxResponse::json(QJsonObject{
            {"granted", record->value("participationAllowed")},
            {"restrictionReason", record->value("restrictionReason")},
            {"enabled", true},
            {"canGrant", true},
            {"ownPermission", QJsonObject{{"participationAllowed", record->value("participationAllowed").toBool()},
                                          {"publicPhotoAllowed", record->value("publicPhotoAllowed").toBool()}}},
            {"linkVersion", record->value("linkVersion").toInt(1)},
            {"policy", QJsonObject{{"version", "2026.09"},
                                   {"digest", "participation-2026-09"},
                                   {"text", "Я, законный представитель, разрешаю ребёнку участвовать в турнирах Вельморы. "
                                            "Разрешение можно отозвать в любой момент; результаты сохранятся."}}}});
    });

    sandbox.on("POST", "/v1/player/family/children/([^/]+)/participation-permission/(grant|revoke)",
               [self](const SandboxRequest &request) {
                   if (request.bearer().isEmpty())
                       return noToken();
                   std::optional<QJsonObject> record = child(*self, request.captures.value(0));
                   if (!record)
                       return missing();
                   const bool grant = request.captures.value(1) == "grant";
                   record->insert("participationAllowed", grant);
                   record->insert("publicPhotoAllowed", grant && request.json().value("allowPublicPhoto").toBool());
                   record->insert("restrictionReason", grant ? QJsonValue::Null : QJsonValue("PARTICIPATION_NOT_GRANTED"));
                   store(*self, *record);
                   return SandboxResponse::json(QJsonObject{{"granted", grant}});
               });

    sandbox.on("POST", "/v1/family/children/([^/]+)/unlink", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        QVariantMap all = children(*self);
        if (all.remove(request.captures.value(0)) == 0)
            return missing();
        saveChildren(*self, all);
        return SandboxResponse::empty(204);
    });

    sandbox.on("GET", "/v1/family/children/([^/]+)/history", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        if (!child(*self, request.captures.value(0)))
            return missing();
        return SandboxResponse::json(QJsonArray{
            QJsonObject{{"tournamentId", "t-summer-finals"}, {"tournamentTitle", "Летний финал 2026"},
                        {"finishedAt", "2026-12-01T16:00:00Z"}, {"place", 42}, {"participantCount", 480}, {"score", 61.5}},
            QJsonObject{{"tournamentId", "t-school-cup"}, {"tournamentTitle", "Школьный кубок: география"},
                        {"finishedAt", "2026-11-15T12:30:00Z"}, {"place", 9}, {"participantCount", 120}, {"score", 88}}});
    });
}

#include "sandbox.h"

#include <QDateTime>
#include <QUuid>

// Profile, settings, avatar upload, legal confirmations, tournament identity, home promotion,
// news, support feedback and account deletion. Any bearer token is accepted for now; a request
// without one gets 401.

namespace {

SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }

QJsonObject defaultProfile()
{
    return QJsonObject{{"id", "p-ivan"},
                       {"displayName", "Иван"},
                       {"firstName", "Иван"},
                       {"lastName", "Петров"},
                       {"city", "Казань"},
                       {"dateOfBirth", "2014-03-18"},
                       {"email", "ivan@example.org"},
                       {"avatarKey", "avatar-neon-bird"},
                       {"leagueCode", "JUNIOR"},
                       {"rating", 1480},
                       {"tournamentCount", 23},
                       {"isParent", true},
                       {"settings", QJsonObject{{"reducedMotion", false}, {"highContrast", false}}}};
}

QJsonObject profileOf(Sandbox &sandbox)
{
    const QVariant stored = sandbox.state().value("product.profile");
    return stored.isValid() ? QJsonObject::fromVariantMap(stored.toMap()) : defaultProfile();
}

QJsonArray sampleNews()
{
    return QJsonArray{
        QJsonObject{{"id", "n-autumn-cup"},
                    {"title", "Открыта регистрация на Осенний кубок"},
                    {"summary", "Тридцать вопросов, три тысячи участников и новые трофеи."},
                    {"body", "Регистрация на Осенний кубок эрудитов открыта до пятницы. Приглашайте друзей и готовьтесь: "
                             "в этот раз вопросы по истории, географии и литературе."},
                    {"publishedAt", "2026-12-18T09:00:00Z"}},
        QJsonObject{{"id", "n-age-leagues"},
                    {"title", "Возрастные лиги уже работают"},
                    {"summary", "Выберите свою лигу в профиле и соревнуйтесь со сверстниками."},
                    {"body", "Теперь у каждого участника есть официальная возрастная лига. Выбрать её можно в разделе «Кабинет»."},
                    {"publishedAt", "2026-12-10T12:00:00Z"}},
        QJsonObject{{"id", "n-winter-marathon"},
                    {"title", "Зимний марафон знаний"},
                    {"summary", "Шестьдесят вопросов за один вечер — самый длинный турнир сезона."},
                    {"body", "Марафон пройдёт в январе. Предварительные правила уже опубликованы на странице турнира."},
                    {"publishedAt", "2026-12-02T15:30:00Z"}}};
}

QJsonObject legalCatalogue(bool forChild)
{
    // Every required document is published; the player's own are accepted, a child's are not yet.
    const auto document = [forChild](const char *code, const char *title, const char *revision) {
        return QJsonObject{{"code", code}, {"title", title}, {"revisionId", revision}, {"version", "2026.09"},
                           {"digest", QString("sha256:") + revision}, {"content", "Текст документа."},
                           {"published", true}, {"required", true}, {"accepted", !forChild}};
    };
    return QJsonObject{
        {"enabled", true},
        {"subject", forChild ? "CHILD" : "SELF"},
        {"documents", QJsonArray{document("TERMS", "Пользовательское соглашение", "terms-2026-09"),
                                 document("PRIVACY", "Политика конфиденциальности", "privacy-2026-09"),
                                 document("PROCESSING", "Согласие на обработку данных", "processing-2026-09"),
                                 document("RULES", "Правила турниров", "rules-2026-09"),
                                 document("DISSEMINATION", "Согласие на публикацию результатов", "dissemination-2026-09")}}};
}

} // namespace

SANDBOX_ROUTES(product, installProductRoutes)
{
    Sandbox *self = &sandbox;

    sandbox.on("GET", "/v1/player/profile", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(profileOf(*self));
    });

    sandbox.on("PATCH", "/v1/player/profile", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        QJsonObject profile = profileOf(*self);
        const QJsonObject changes = request.json();
        if (changes.contains("displayName") && changes.value("displayName").toString().trimmed().isEmpty())
            return SandboxResponse::error(422, "DISPLAY_NAME_REQUIRED");
        for (auto it = changes.begin(); it != changes.end(); ++it)
            profile.insert(it.key(), it.value());
        self->state().insert("product.profile", profile.toVariantMap());
        return SandboxResponse::json(profile);
    });

    sandbox.on("PATCH", "/v1/player/settings", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        QJsonObject profile = profileOf(*self);
        QJsonObject settings = profile.value("settings").toObject();
        const QJsonObject changes = request.json();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            settings.insert(it.key(), it.value());
        profile.insert("settings", settings);
        self->state().insert("product.profile", profile.toVariantMap());
        return SandboxResponse::json(settings);
    });

    sandbox.on("POST", "/v1/player/profile/avatar", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QJsonObject body = request.json();
        if (body.value("mimeType").toString() != "image/png" || body.value("base64").toString().isEmpty())
            return SandboxResponse::error(422, "INVALID_IMAGE");
        // The same request id gives the same key, as the server does for a retried upload.
        const QUuid key = QUuid::createUuidV5(QUuid(), body.value("requestId").toString());
        return SandboxResponse::json(QJsonObject{{"avatarKey", "upload:" + key.toString(QUuid::WithoutBraces)}});
    });

    sandbox.on("GET", "/v1/player/legal-confirmations", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(legalCatalogue(false));
    });
    sandbox.on("POST", "/v1/player/legal-confirmations", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonObject{{"accepted", true}});
    });
    sandbox.on("GET", "/v1/player/legal-confirmations/children/([^/]+)", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(legalCatalogue(true));
    });
    sandbox.on("POST", "/v1/player/legal-confirmations/children/([^/]+)", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonObject{{"accepted", true}});
    });

    sandbox.on("GET", "/v1/player/legal-confirmations/tournament-identity", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonObject{
            {"status", self->state().value("product.identity", "PENDING").toString()},
            {"firstName", "Иван"},
            {"lastName", "Петров"},
            {"city", "Казань"}});
    });
    sandbox.on("POST", "/v1/player/legal-confirmations/tournament-identity", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QString decision = request.json().value("decision").toString();
        self->state().insert("product.identity", decision == "WITHDRAW" ? "WITHDRAWN" : "CONFIRMED");
        return SandboxResponse::json(QJsonObject{{"status", self->state().value("product.identity").toString()}});
    });

    sandbox.on("GET", "/v1/player/home-promotion", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(QJsonObject{{"title", "Осенний кубок эрудитов"},
                                                 {"subtitle", "Старт через три дня — успейте зарегистрироваться"},
                                                 {"tournamentId", "t-autumn-cup"},
                                                 {"actionLabel", "Участвовать"}});
    });

    sandbox.on("GET", "/v1/player/news", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const int limit = std::max(1, request.query.queryItemValue("limit").toInt());
        QJsonArray items;
        for (const QJsonValue &item : sampleNews()) {
            if (items.size() >= limit)
                break;
            QJsonObject brief = item.toObject();
            brief.remove("body");
            items.append(brief);
        }
        return SandboxResponse::json(QJsonObject{{"items", items}});
    });

    sandbox.on("GET", "/v1/player/news/([^/]+)", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        for (const QJsonValue &item : sampleNews()) {
            if (item.toObject().value("id").toString() == request.captures.value(0))
                return SandboxResponse::json(item.toObject());
        }
        return SandboxResponse::error(404, "NEWS_NOT_FOUND");
    });

    // A repeat with a key already seen answers as the first time and records nothing new.
    sandbox.on("POST", "/v1/player/feedback", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QJsonObject body = request.json();
        if (body.value("message").toString().trimmed().isEmpty())
            return SandboxResponse::error(422, "MESSAGE_REQUIRED");
        QVariantMap seen = self->state().value("product.feedbackKeys").toMap();
        const QString key = body.value("idempotencyKey").toString();
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key, body.value("message").toString());
            self->state().insert("product.feedbackKeys", seen);
            self->log(QStringLiteral("feedback received (%1)").arg(key));
        }
        return SandboxResponse::json(QJsonObject{{"status", "RECEIVED"}});
    });

    sandbox.on("POST", "/v1/player/account-deletion-request", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QString key = request.json().value("idempotencyKey").toString();
        if (key.isEmpty())
            return SandboxResponse::error(422, "IDEMPOTENCY_KEY_REQUIRED");
        // One request per key: a repeat gets the first answer again.
        QVariantMap requests = self->state().value("product.deletionRequests").toMap();
        if (!requests.contains(key)) {
            requests.insert(key, QDateTime::currentDateTimeUtc().addDays(30).toString(Qt::ISODate));
            self->state().insert("product.deletionRequests", requests);
        }
        return SandboxResponse::json(QJsonObject{{"status", "PENDING"}, {"scheduledAt", requests.value(key).toString()}});
    });
}

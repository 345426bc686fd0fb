/*
 * Serves the notification inbox and the delivery preferences from two JSON arrays held in memory.
 * The installer fills one NotificationState with samples and the five handlers share it, so a mark
 * or switch set by one request shows up in the next read. Every handler first answers 401 to a
 * request without a bearer token. The token is not used beyond that, so all callers see and change
 * the same inbox.
 */
#include "sandbox.h"

#include <QDateTime>

// The notification inbox with read marks, and the category and channel switches.
namespace {

// Both arrays hold the objects in the very shape the client receives, so the handlers look entries
// up by their JSON keys and no conversion is needed on reading.
struct NotificationState {
    QJsonArray items;
    QJsonArray preferences;
};

// Builds one inbox entry. A null readAt is what marks it as unread, and the two read handlers test
// exactly that, so the key has to be present even for an unread entry.
QJsonObject notification(const QString &id, const QString &category, const QString &title, const QString &body,
                         const QString &destinationType, const QString &destinationId, bool read)
{
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("category"), category},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("body"), body},
                       {QStringLiteral("createdAt"), QStringLiteral("2026-01-10T09:00:00Z")},
                       {QStringLiteral("readAt"), read ? QJsonValue(QStringLiteral("2026-01-10T10:00:00Z")) : QJsonValue()}};
    // An entry without a destination type carries neither destination key. With a type but no id,
    // as in n-3, destinationId is sent as an empty string.
    if (!destinationType.isEmpty()) {
        object.insert(QStringLiteral("destinationType"), destinationType);
        object.insert(QStringLiteral("destinationId"), destinationId);
    }
    return object;
}

QJsonObject preference(const QString &category, const QString &channel, bool enabled, bool mandatory)
{
    return {{QStringLiteral("category"), category},
            {QStringLiteral("channel"), channel},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("mandatory"), mandatory}};
}

// The UTC time in ISO form ends in Z and has whole seconds, the same form as the fixed timestamps
// of the samples.
QString nowText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

} // namespace

SANDBOX_ROUTES(notifications, installNotificationRoutes)
{
    // Each handler captures this pointer by value, which keeps the state alive after the installer
    // has returned.
    auto state = std::make_shared<NotificationState>();
    // One notification of each destination kind the shell routes.
    state->items = {
        notification(QStringLiteral("n-1"), QStringLiteral("TOURNAMENT"), QStringLiteral("Турнир скоро начнётся"),
                     QStringLiteral("«Осенний кубок эрудитов» стартует через 15 минут."), QStringLiteral("TOURNAMENT"),
                     QStringLiteral("t-autumn-cup"), false),
        notification(QStringLiteral("n-2"), QStringLiteral("RATING"), QStringLiteral("Новый результат"),
                     QStringLiteral("Вы заняли 7-е место в «Летнем финале 2026»."), QStringLiteral("TOURNAMENT_RESULT"),
                     QStringLiteral("r-summer-finals"), false),
        notification(QStringLiteral("n-3"), QStringLiteral("RATING"), QStringLiteral("Рейтинг обновлён"),
                     QStringLiteral("Посмотрите своё место в лиге."), QStringLiteral("RATING"), {}, false),
        notification(QStringLiteral("n-4"), QStringLiteral("TOURNAMENTS"), QStringLiteral("Новый сезон"),
                     QStringLiteral("Стартовал зимний сезон турниров."), QStringLiteral("SEASON"), {}, false),
        notification(QStringLiteral("n-5"), QStringLiteral("ACHIEVEMENT"), QStringLiteral("Достижение открыто"),
                     QStringLiteral("Пять турниров подряд без пропусков!"), QStringLiteral("ACHIEVEMENT"), QStringLiteral("a-5"), true),
        notification(QStringLiteral("n-6"), QStringLiteral("SUBSCRIPTION"), QStringLiteral("Абонемент продлён"),
                     QStringLiteral("Следующее списание — через месяц."), QStringLiteral("NONE"), {}, true),
        notification(QStringLiteral("n-7"), QStringLiteral("SECURITY"), QStringLiteral("Вход с нового устройства"),
                     QStringLiteral("Если это были не вы, смените пароль."), QStringLiteral("SECURITY_SETTINGS"), {}, true),
        notification(QStringLiteral("n-8"), QStringLiteral("SYSTEM"), QStringLiteral("Плановые работы"),
                     QStringLiteral("Ночью сервис может быть недоступен несколько минут."), QStringLiteral("NONE"), {}, true),
    };
    // Category and channel together identify a row, and each pair occurs once here. The PATCH
    // handler stops at the first match, so a second row with the same pair could not be reached.
    state->preferences = {
        preference(QStringLiteral("TOURNAMENT"), QStringLiteral("PUSH"), true, false),
        preference(QStringLiteral("TOURNAMENT"), QStringLiteral("EMAIL"), false, false),
        preference(QStringLiteral("GAME"), QStringLiteral("IN_APP"), true, true),
        preference(QStringLiteral("RATING"), QStringLiteral("PUSH"), true, false),
        preference(QStringLiteral("BILLING"), QStringLiteral("EMAIL"), true, true),
        preference(QStringLiteral("SECURITY"), QStringLiteral("EMAIL"), true, true),
        preference(QStringLiteral("ACHIEVEMENT"), QStringLiteral("IN_APP"), false, false),
    };

    sandbox.on("GET", QStringLiteral("/v1/player/notifications"), [state](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        // The whole inbox goes out in stored order, read entries included, without paging.
        return SandboxResponse::json(QJsonObject{{QStringLiteral("items"), state->items}});
    });

    sandbox.on("POST", QStringLiteral("/v1/player/notifications/read-all"), [state](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        // toObject() returns a copy, so a changed entry must be written back into the array.
        // Entries already read are skipped and keep the time of their first reading.
        for (qsizetype i = 0; i < state->items.size(); ++i) {
            QJsonObject item = state->items[i].toObject();
            if (item.value(QStringLiteral("readAt")).isNull()) {
                item.insert(QStringLiteral("readAt"), nowText());
                state->items[i] = item;
            }
        }
        return SandboxResponse::empty();
    });

    sandbox.on("POST", QStringLiteral("/v1/player/notifications/([^/]+)/read"), [state](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        for (qsizetype i = 0; i < state->items.size(); ++i) {
            QJsonObject item = state->items[i].toObject();
            // Capture 0 is the id taken from the path by the group in the route's pattern.
            if (item.value(QStringLiteral("id")).toString() != request.captures.value(0))
                continue;
            // Marking an entry twice succeeds both times, but the second call leaves the stored
            // time alone: n-5 stays at 10:00:00Z.
            if (item.value(QStringLiteral("readAt")).isNull()) {
                item.insert(QStringLiteral("readAt"), nowText());
                state->items[i] = item;
            }
            return SandboxResponse::empty();
        }
        // Reached only when no entry has the id, since a match returns from inside the loop.
        return SandboxResponse::error(404, QStringLiteral("NOTIFICATION_NOT_FOUND"));
    });

    sandbox.on("GET", QStringLiteral("/v1/player/notification-preferences"), [state](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        // The answer is the bare array, not an object with an items key as the inbox has.
        return SandboxResponse::json(state->preferences);
    });

    sandbox.on("PATCH", QStringLiteral("/v1/player/notification-preferences"), [state](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return SandboxResponse::error(401, QStringLiteral("UNAUTHORIZED"));
        const QJsonObject body = request.json();
        const QJsonValue enabled = body.value(QStringLiteral("enabled"));
        // Only a real JSON boolean passes: a missing key, the string "true" and the number 1 all
        // give 400. This comes before the search, so a bad value for an unknown pair is a 400 and
        // not a 404.
        if (!enabled.isBool())
            return SandboxResponse::error(400, QStringLiteral("VALIDATION_ERROR"));
        for (qsizetype i = 0; i < state->preferences.size(); ++i) {
            QJsonObject item = state->preferences[i].toObject();
            // The JSON values are compared without conversion. A category or channel missing from
            // the body is undefined, equals no stored string and so ends in the 404 below.
            if (item.value(QStringLiteral("category")) != body.value(QStringLiteral("category"))
                || item.value(QStringLiteral("channel")) != body.value(QStringLiteral("channel")))
                continue;
            // A mandatory row refuses only being switched off. For GAME with IN_APP, enabled=false
            // gives 409, while enabled=true goes through and leaves the row as it was.
            if (item.value(QStringLiteral("mandatory")).toBool() && !enabled.toBool())
                return SandboxResponse::error(409, QStringLiteral("PREFERENCE_MANDATORY"));
            item.insert(QStringLiteral("enabled"), enabled);
            state->preferences[i] = item;
            return SandboxResponse::empty();
        }
        return SandboxResponse::error(404, QStringLiteral("PREFERENCE_NOT_FOUND"));
    });
}

/*
 * Answers the player's product requests from the sandbox's shared state, where each area has its
 * own key prefix. Profile, settings, avatar and identity routes all go through profileOf(), which
 * reads one stored profile, and write the whole profile back after a change. The legal routes
 * first turn the request into a subject, then read or change that subject's accepted codes.
 * Digests tie a decision to the text and identity the client was shown, so a decision on outdated
 * data is refused with 409. Every handler checks for a bearer token before anything else.
 */
#include "sandbox.h"

#include <algorithm>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QImageWriter>
#include <QUuid>

// Profile (edits kept for the run), settings, avatar upload (kept and served back by the avatar
// routes), legal confirmations, tournament identity, home promotion, news, support feedback and
// account deletion. Any bearer token is accepted for now; a request
// without one gets 401. The legal documents and the tournament identity are kept per account: a
// newly registered account starts with none accepted, the demo account with all.

namespace {

// The shared refusal for requests without a bearer token; each route returns it before it reads
// the body or the state.
SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }

// The profile as the server answers it: the public part, the private account, the statistics
// and the display settings.
QJsonObject defaultProfile()
{
    // There is no dateOfBirth here, which is what lets the first update set one, and no nickname,
    // so switching to NICKNAME alone leaves the display name as it is.
    return QJsonObject{{"id", "p-ivan"},
                       {"publicProfile", QJsonObject{{"displayName", "Иван Петров"},
                                                     {"firstName", "Иван"},
                                                     {"lastName", "Петров"},
                                                     {"displayMode", "FULL_NAME"},
                                                     {"avatarKey", "avatar-neon-bird"},
                                                     {"showLeague", true},
                                                     {"showLevel", true},
                                                     {"showBadges", true}}},
                       {"privateAccount", QJsonObject{{"city", "Казань"}, {"email", "ivan@example.org"}, {"isParent", true}}},
                       {"stats", QJsonObject{{"rating", 1480}, {"tournamentsPlayed", 23}}},
                       {"settings", QJsonObject{{"reducedMotion", false}, {"highContrast", false}}}};
}

// Gives the stored profile, or the default one until a first change has been saved; reading does
// not store the default. There is a single profile for the run, whichever token asks.
QJsonObject profileOf(Sandbox &sandbox)
{
    const QVariant stored = sandbox.state().value("product.profile");
    return stored.isValid() ? QJsonObject::fromVariantMap(stored.toMap()) : defaultProfile();
}

// Keys of a profile update that belong to the private account; the rest are public.
bool isPrivateKey(const QString &key) { return key == "city" || key == "dateOfBirth"; }

// Merges the given keys into the profile and answers with the whole of it. Both checks come before
// the first write, so a refused update leaves nothing half changed.
SandboxResponse updateProfile(Sandbox &sandbox, const QJsonObject &changes)
{
    QJsonObject profile = profileOf(sandbox);
    QJsonObject publicProfile = profile.value("publicProfile").toObject();
    QJsonObject account = profile.value("privateAccount").toObject();
    // Only a name that is sent is checked: leaving the key out keeps the old name, while "" or a
    // few spaces give 422.
    if (changes.contains("displayName") && changes.value("displayName").toString().trimmed().isEmpty())
        return SandboxResponse::error(422, "DISPLAY_NAME_REQUIRED");
    // The date of birth can be set once. Sending the same value again passes, so a form that
    // submits all its fields still works; a different value gives 409.
    if (changes.contains("dateOfBirth") && account.contains("dateOfBirth")
        && changes.value("dateOfBirth") != account.value("dateOfBirth"))
        return SandboxResponse::error(409, "DATE_OF_BIRTH_LOCKED");
    // Keys are not checked against a list: whatever isPrivateKey() does not name ends up in the
    // public part.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (isPrivateKey(it.key()))
            account.insert(it.key(), it.value());
        else
            publicProfile.insert(it.key(), it.value());
    }
    // The name others see follows the chosen display mode.
    if (publicProfile.value("displayMode").toString() == "NICKNAME" && !publicProfile.value("nickname").toString().isEmpty())
        publicProfile.insert("displayName", publicProfile.value("nickname"));
    // toObject() returned copies, so both parts have to be put back before the profile is saved.
    profile.insert("publicProfile", publicProfile);
    profile.insert("privateAccount", account);
    // The state holds QVariant values, so the profile is kept as a map, and profileOf() turns it
    // back into JSON.
    sandbox.state().insert("product.profile", profile.toVariantMap());
    return SandboxResponse::json(profile);
}

// The uploaded photo as WebP, as the public avatar path serves it; the PNG itself when it cannot
// be converted.
QByteArray storedPhoto(const QByteArray &png)
{
    // An empty result means that the data could not be read as a PNG; the avatar route turns that
    // into a 422.
    QImage image;
    if (!image.loadFromData(png, "PNG"))
        return {};
    QByteArray webp;
    QBuffer buffer(&webp);
    // The buffer writes straight into webp. Writing fails when Qt has no WebP writer available,
    // and then whatever is in webp is dropped in favour of the original bytes.
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "webp").write(image))
        return png;
    return webp;
}

// The articles stand newest first, and the list route cuts from the front, so a small limit keeps
// the latest ones. The slug is the key of the single-article route and has to be unique.
QJsonArray sampleNews()
{
    return QJsonArray{
        QJsonObject{{"slug", "n-autumn-cup"},
                    {"title", "Открыта регистрация на Осенний кубок"},
                    {"excerpt", "Тридцать вопросов, три тысячи участников и новые трофеи."},
                    {"body", "Регистрация на Осенний кубок эрудитов открыта до пятницы. Приглашайте друзей и готовьтесь: "
                             "в этот раз вопросы по истории, географии и литературе."},
                    {"publishedAt", "2026-12-18T09:00:00Z"}},
        QJsonObject{{"slug", "n-age-leagues"},
                    {"title", "Возрастные лиги уже работают"},
                    {"excerpt", "Выберите свою лигу в профиле и соревнуйтесь со сверстниками."},
                    {"body", "Теперь у каждого участника есть официальная возрастная лига. Выбрать её можно в разделе «Кабинет»."},
                    {"publishedAt", "2026-12-10T12:00:00Z"}},
        QJsonObject{{"slug", "n-winter-marathon"},
                    {"title", "Зимний марафон знаний"},
                    {"excerpt", "Шестьдесят вопросов за один вечер — самый длинный турнир сезона."},
                    {"body", "Марафон пройдёт в январе. Предварительные правила уже опубликованы на странице турнира."},
                    {"publishedAt", "2026-12-02T15:30:00Z"}}};
}

// The pointers refer to string literals, so nothing has to be freed. The version goes into the
// revision id and the content into the digest, so changing either makes decisions based on the
// earlier text fail with 409.
struct LegalDocument {
    const char *code;
    const char *title;
    const char *version;
    const char *content;
};

// Callers share this one list. decideLegal() depends on that, because it takes the begin and end
// iterators from separate calls and they must belong to the same container.
const QList<LegalDocument> &legalDocuments()
{
    static const QList<LegalDocument> documents{
        {"PRIVACY", "Политика конфиденциальности", "2026.09",
         "Мы храним только данные, нужные для турниров: имя, город, дату рождения и результаты. Данные не "
         "передаются третьим лицам, кроме случаев, предусмотренных законом. Вы можете запросить удаление аккаунта в "
         "настройках."},
        {"PROCESSING", "Согласие на обработку персональных данных", "2026.09",
         "Я разрешаю обрабатывать мои персональные данные для участия в турнирах, подсчёта рейтингов и связи со "
         "мной по вопросам участия. Согласие можно отозвать в разделе «Документы и согласия»."},
        {"TERMS", "Пользовательское соглашение", "2026.09",
         "Вельмора — сервис интеллектуальных турниров. Играйте честно, не передавайте аккаунт другим и уважайте "
         "соперников. Нарушение правил может привести к ограничению участия."},
        {"RULES", "Правила турниров", "2026.10",
         "Каждый вопрос имеет ограничение по времени. Засчитывается первый отправленный ответ. Итоги подводятся "
         "сервером; спорные вопросы решает жюри турнира."},
        {"DISSEMINATION", "Согласие на публикацию данных участника", "2026.09",
         "Я разрешаю публиковать моё имя, фамилию и город в рейтингах и итогах турниров."},
    };
    return documents;
}

// The first 24 of the 64 hex digits of the SHA-256 over the UTF-8 text. It serves to notice that a
// text has changed: equal texts give equal digests.
QString digestOf(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

// PRIVACY in version 2026.09 gives "privacy-2026.09". The client has to send this string back
// unchanged.
QString revisionOf(const LegalDocument &document) { return QString::fromLatin1(document.code).toLower() + '-' + document.version; }
// Covers the content alone; a new title changes neither the digest nor the revision id.
QString documentDigest(const LegalDocument &document) { return digestOf(QString::fromUtf8(document.content)); }

const QString kIdentityPolicy = QStringLiteral("Показываем имя, фамилию и город участника в рейтингах и итогах турниров, "
                                               "которые публикуют участников.");

// The e-mail of the account behind the request's token; empty for a token the sign-in area did not issue.
QString accountOf(Sandbox &sandbox, const SandboxRequest &request)
{
    // A missing map and an unknown token both fall through to an empty string, so no separate
    // check is needed.
    return sandbox.state().value("auth.accessTokens").toMap().value(request.bearer()).toString();
}

// Whose documents a request reads: "self:<e-mail>" or "child:<id>". The demo account, the sample
// child and tokens from elsewhere start with everything accepted; new accounts with nothing.
QString legalSubject(Sandbox &sandbox, const SandboxRequest &request, bool forChild)
{
    // The id is the path segment captured by the children routes. The other routes have no such
    // group and must pass false.
    if (forChild)
        return "child:" + request.captures.value(0);
    const QString account = accountOf(sandbox, request);
    // A token without a known account shares the demo account's record, so its decisions show up
    // for the demo account too.
    return "self:" + (account.isEmpty() ? QStringLiteral("demo@velmora.test") : account);
}

// Returns the subject's decisions by document code. The first call for a subject also stores its
// starting record, so even a plain read writes to the state.
QVariantMap acceptedCodes(Sandbox &sandbox, const QString &subject)
{
    const QString key = "legal.accepted." + subject;
    if (!sandbox.state().contains(key)) {
        QVariantMap codes;
        // This runs only while the subject has no record. A consent that the demo account
        // withdraws therefore stays withdrawn and is not filled in again by the next read.
        if (subject == QLatin1String("self:demo@velmora.test") || subject == QLatin1String("child:c-alisa")) {
            for (const LegalDocument &document : legalDocuments())
                codes.insert(QString::fromLatin1(document.code), true);
        }
        sandbox.state().insert(key, codes);
    }
    return sandbox.state().value(key).toMap();
}

// The name is put together from first and last name, not taken from the public displayName, so
// choosing a nickname does not alter the identity. trimmed() removes the stray space when one of
// the two is missing.
QJsonObject identitySnapshot(const QJsonObject &profile)
{
    const QJsonObject publicProfile = profile.value("publicProfile").toObject();
    const QString name =
        (publicProfile.value("firstName").toString() + ' ' + publicProfile.value("lastName").toString()).trimmed();
    const QString city = profile.value("privateAccount").toObject().value("city").toString();
    // The digest covers the name, a line break and the city. Moving from Казань to another city
    // therefore changes it, and confirmations prepared with the old digest are refused.
    return QJsonObject{{"displayName", name}, {"city", city}, {"identityDigest", digestOf(name + '\n' + city)}};
}

// Builds the list of documents with the subject's decision on each. The revision and digest sent
// here are the values decideLegal() expects back, so both must keep using the same helpers.
QJsonObject legalCatalogue(Sandbox &sandbox, const QString &subject)
{
    const QVariantMap accepted = acceptedCodes(sandbox, subject);
    QJsonArray documents;
    for (const LegalDocument &document : legalDocuments()) {
        documents.append(QJsonObject{{"code", document.code},
                                     {"title", QString::fromUtf8(document.title)},
                                     {"version", document.version},
                                     {"content", QString::fromUtf8(document.content)},
                                     {"published", true},
                                     {"accepted", accepted.value(QString::fromLatin1(document.code)).toBool()},
                                     {"revisionId", revisionOf(document)},
                                     {"digest", documentDigest(document)}});
    }
    // The identity comes from the run's single profile, for a child's catalogue as well;
    // decideLegal() compares it only for subjects that start with "self:".
    return QJsonObject{
        {"enabled", true},
        {"guardianRequired", false},
        {"documents", documents},
        {"identity", QJsonObject{{"policyDigest", digestOf(kIdentityPolicy)}, {"snapshot", identitySnapshot(profileOf(sandbox))}}}};
}

// One decision: the document's current revision and digest (and, for the publication consent, the
// current identity) must be the ones the client showed.
SandboxResponse decideLegal(Sandbox &sandbox, const QString &subject, const QJsonObject &body)
{
    const QString code = body.value("code").toString();
    // The comparison is exact, so "privacy" in lower case finds nothing and gives 404.
    const auto document = std::find_if(legalDocuments().cbegin(), legalDocuments().cend(),
                                       [&code](const LegalDocument &d) { return code == QLatin1String(d.code); });
    if (document == legalDocuments().cend())
        return SandboxResponse::error(404, "LEGAL_DOCUMENT_NOT_FOUND");
    const QString action = body.value("action").toString();
    // Only these two words are allowed, and the later code relies on it: whatever is not ACCEPT is
    // treated there as a withdrawal.
    if (action != QLatin1String("ACCEPT") && action != QLatin1String("WITHDRAW"))
        return SandboxResponse::error(422, "VALIDATION_FAILED");
    // This holds for withdrawals too: the client must name the current revision and digest even to
    // take a consent back.
    if (body.value("revisionId").toString() != revisionOf(*document) || body.value("digest").toString() != documentDigest(*document))
        return SandboxResponse::error(409, "LEGAL_REVISION_CHANGED");
    // Publishing consent covers a certain name and city, so accepting it requires the digest of
    // the present ones. After a change of name the client has to load the catalogue again, while
    // withdrawing needs no identity digest.
    if (action == QLatin1String("ACCEPT") && code == QLatin1String("DISSEMINATION") && subject.startsWith("self:")
        && body.value("identityDigest").toString() != identitySnapshot(profileOf(sandbox)).value("identityDigest").toString())
        return SandboxResponse::error(409, "LEGAL_REVISION_CHANGED");
    QVariantMap accepted = acceptedCodes(sandbox, subject);
    // A withdrawal is stored as false instead of removing the code; the catalogue shows both the
    // same way, as not accepted.
    accepted.insert(code, action == QLatin1String("ACCEPT"));
    sandbox.state().insert("legal.accepted." + subject, accepted);
    return SandboxResponse::json(QJsonObject{{"status", action == QLatin1String("ACCEPT") ? "ACCEPTED" : "WITHDRAWN"}});
}

} // namespace

SANDBOX_ROUTES(product, installProductRoutes)
{
    // The handlers capture this pointer by value, so the sandbox has to outlive them.
    Sandbox *self = &sandbox;

    sandbox.on("GET", "/v1/player/profile", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(profileOf(*self));
    });

    sandbox.on("PATCH", "/v1/player/profile", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return updateProfile(*self, request.json());
    });

    sandbox.on("PATCH", "/v1/player/settings", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // Settings are part of the stored profile, so the whole profile is read and saved again,
        // but the answer holds only the settings block.
        QJsonObject profile = profileOf(*self);
        QJsonObject settings = profile.value("settings").toObject();
        const QJsonObject changes = request.json();
        // Keys that are not sent keep their values: a body with just highContrast leaves
        // reducedMotion alone.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            settings.insert(it.key(), it.value());
        profile.insert("settings", settings);
        self->state().insert("product.profile", profile.toVariantMap());
        return SandboxResponse::json(settings);
    });

    sandbox.on("POST", "/v1/player/profile/avatar", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QJsonObject body = request.json();
        const QByteArray photo = storedPhoto(QByteArray::fromBase64(body.value("base64").toString().toLatin1()));
        // Both conditions must hold: a valid PNG labelled with another type is refused, and so is
        // other data labelled image/png. Nothing has been stored at this point.
        if (body.value("mimeType").toString() != "image/png" || photo.isEmpty())
            return SandboxResponse::error(422, "INVALID_IMAGE");
        // The same request id gives the same key, as the server does for a retried upload.
        const QString id = QUuid::createUuidV5(QUuid(), body.value("requestId").toString()).toString(QUuid::WithoutBraces);
        // A version 5 UUID is computed from its input, not drawn at random, so a retried upload
        // overwrites its own entry and does not add a second picture.
        self->state().insert("avatars." + id, photo);
        // The upload becomes the profile's avatar.
        QJsonObject profile = profileOf(*self);
        QJsonObject publicProfile = profile.value("publicProfile").toObject();
        // The prefix sets uploads apart from built-in keys such as avatar-neon-bird. The photo
        // itself lies in the state under "avatars." and the same id.
        publicProfile.insert("avatarKey", "upload:" + id);
        profile.insert("publicProfile", publicProfile);
        self->state().insert("product.profile", profile.toVariantMap());
        return SandboxResponse::json(QJsonObject{{"avatarKey", "upload:" + id}});
    });

    sandbox.on("GET", "/v1/player/legal-confirmations/tournament-identity", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // The confirmation is kept for each subject, so one account's answer does not count for
        // another.
        const QString key = "product.identity." + legalSubject(*self, request, false);
        return SandboxResponse::json(QJsonObject{
            {"enabled", true},
            {"parentRequired", false},
            {"confirmed", self->state().value(key, false).toBool()},
            {"snapshot", identitySnapshot(profileOf(*self))},
            {"text", "Некоторые турниры публикуют имя, фамилию и город участников в рейтингах и итогах. Участвовать в "
                     "них можно после одного подтверждения."},
            {"policyDigest", digestOf(kIdentityPolicy)}});
    });
    sandbox.on("POST", "/v1/player/legal-confirmations/tournament-identity", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QJsonObject body = request.json();
        // Both digests from the GET answer must come back unchanged. If the city is edited between
        // showing the text and confirming it, the identity digest differs and the client gets 409
        // instead of confirming data it did not show.
        if (body.value("identityDigest").toString() != identitySnapshot(profileOf(*self)).value("identityDigest").toString()
            || body.value("policyDigest").toString() != digestOf(kIdentityPolicy))
            return SandboxResponse::error(409, "TOURNAMENT_IDENTITY_CHANGED");
        // A body without accepted counts as false, so a confirmation needs an explicit true;
        // sending false takes an earlier one back.
        self->state().insert("product.identity." + legalSubject(*self, request, false), body.value("accepted").toBool());
        return SandboxResponse::empty(204);
    });

    sandbox.on("GET", "/v1/player/legal-confirmations", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return SandboxResponse::json(legalCatalogue(*self, legalSubject(*self, request, false)));
    });
    sandbox.on("POST", "/v1/player/legal-confirmations", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // The subject comes from the token and not from the body, so the body cannot choose whose
        // record is changed.
        return decideLegal(*self, legalSubject(*self, request, false), request.json());
    });
    sandbox.on("GET", "/v1/player/legal-confirmations/children/([^/]+)", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // The child's id in the path selects the record: c-alisa starts with every document
        // accepted, and another id starts with none.
        return SandboxResponse::json(legalCatalogue(*self, legalSubject(*self, request, true)));
    });
    sandbox.on("POST", "/v1/player/legal-confirmations/children/([^/]+)", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return decideLegal(*self, legalSubject(*self, request, true), request.json());
    });

    sandbox.on("GET", "/v1/player/home-promotion", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // No picture: only an https picture would load, and the sandbox serves none.
        return SandboxResponse::json(QJsonObject{
            {"promotion", QJsonObject{{"published", true},
                                      {"title", "Осенний кубок эрудитов"},
                                      {"body", "Старт через три дня — успейте зарегистрироваться"},
                                      {"imageUrl", ""}}}});
    });

    sandbox.on("GET", "/v1/player/news", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // A missing or unreadable limit reads as 0 and is raised to 1. So no limit gives one item,
        // limit=2 gives two and limit=10 gives all three.
        const int limit = std::max(1, request.query.queryItemValue("limit").toInt());
        QJsonArray items;
        for (const QJsonValue &item : sampleNews()) {
            if (items.size() >= limit)
                break;
            // The object is a copy, so removing the long text here does not affect the
            // single-article route, which still sends it.
            QJsonObject brief = item.toObject();
            brief.remove("body");
            items.append(brief);
        }
        return SandboxResponse::json(QJsonObject{{"items", items}});
    });

    sandbox.on("GET", "/v1/player/news/([^/]+)", [](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // A plain search through the samples is enough for three articles; the full object, body
        // included, is returned.
        for (const QJsonValue &item : sampleNews()) {
            if (item.toObject().value("slug").toString() == request.captures.value(0))
                return SandboxResponse::json(item.toObject());
        }
        return SandboxResponse::error(404, "NEWS_NOT_FOUND");
    });

    // A repeat with a key already seen answers as the first time and records nothing new.
    sandbox.on("POST", "/v1/player/feedback", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const QJsonObject body = request.json();
        // Checked before the key is looked at, so a repeat with a blank message gets 422 even if
        // its key is already known.
        if (body.value("message").toString().trimmed().isEmpty())
            return SandboxResponse::error(422, "MESSAGE_REQUIRED");
        QVariantMap seen = self->state().value("product.feedbackKeys").toMap();
        const QString key = body.value("idempotencyKey").toString();
        // Feedback without a key cannot be recognised as a repeat; it is answered in the same way
        // but is neither kept nor logged.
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
        // Without a key a retry would look like a new request, so an empty one is refused and not
        // given a default.
        if (key.isEmpty())
            return SandboxResponse::error(422, "IDEMPOTENCY_KEY_REQUIRED");
        // One request per key: a repeat gets the first answer again.
        QVariantMap requests = self->state().value("product.deletionRequests").toMap();
        // The date is worked out only for a new key and then kept. A request made on 1 March is
        // scheduled for 31 March, and repeating it on 5 March still answers 31 March.
        if (!requests.contains(key)) {
            requests.insert(key, QDateTime::currentDateTimeUtc().addDays(30).toString(Qt::ISODate));
            self->state().insert("product.deletionRequests", requests);
        }
        // By now requests holds the key in both cases, so the first answer and a repeat take their
        // date from the same place.
        return SandboxResponse::json(QJsonObject{{"status", "PENDING"}, {"scheduledAt", requests.value(key).toString()}});
    });
}

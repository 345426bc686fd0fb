/*
 * Keeps a family of child records in the sandbox's shared state and serves the calls that read and
 * change them. The whole family is one map under "family.children", seeded with samples on first
 * use; reading it gives copies, so a handler fetches a record with child, changes it and must hand
 * it to store for the change to last. Most handlers follow the same path: token, record,
 * restriction, then the work itself. The stored record holds more than clients see, and overview
 * picks and derives what goes out.
 */
#include "sandbox.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

// A parent's child accounts: the list with whether another child may be created, creation, one
// child's overview, the profile edit, the contact e-mail with its code, the participation
// permission, unlinking and the child's history. The family starts with four children in
// different states; the overview of the one whose management is refused answers 403.
// Any bearer token is accepted for now; a request without one gets 401.

namespace {

// The four sample children leave one free place: the next creation succeeds and the one after it
// gets CHILD_LIMIT_REACHED. The list's canCreate and createChild both test against this number.
constexpr int maxChildren = 5;
// The contact call logs this code and the confirm call compares with it, so both have to use the
// same constant.
const QString sampleCode = QStringLiteral("123456");

SandboxResponse noToken() { return SandboxResponse::error(401, "UNAUTHORIZED", "Нужна авторизация"); }

QJsonObject subscription(const char *state, const char *validUntil)
{
    return QJsonObject{{"state", state}, {"validUntil", validUntil}};
}

QJsonObject sampleChild(const char *id, const char *nickname, const char *firstName, const char *lastName,
                        const char *birthDate)
{
    return QJsonObject{{"childId", id},
                       {"displayName", nickname},
                       {"firstName", firstName},
                       {"lastName", lastName},
                       {"city", "Казань"},
                       {"dateOfBirth", birthDate},
                       {"identifier", QString(id).mid(2) + "@example.org"},
                       {"contactVerified", false},
                       {"participationAllowed", false},
                       {"status", "ACTIVE"},
                       {"restrictedReason", QJsonValue::Null},
                       {"billingVisible", true},
                       {"revision", 1}};
}

QVariantMap sampleFamily()
{
    QJsonObject alisa = sampleChild("c-alisa", "Алиса", "Алиса", "Петрова", "2016-05-04");
    alisa.insert("contactVerified", true);
    alisa.insert("participationAllowed", true);
    alisa.insert("leagueCode", "children");
    alisa.insert("subscription", subscription("ACTIVE", "2027-03-05T00:00:00Z"));
    alisa.insert("tournamentAccess", true);
    alisa.insert("history", QJsonArray{
        QJsonObject{{"tournamentId", "t-summer-finals"}, {"tournamentTitle", "Летний финал 2026"},
                    {"finishedAt", "2026-12-01T16:00:00Z"}, {"place", 42}, {"participantCount", 480}},
        QJsonObject{{"tournamentId", "t-school-cup"}, {"tournamentTitle", "Школьный кубок: география"},
                    {"finishedAt", "2026-11-15T12:30:00Z"}, {"place", 9}, {"participantCount", 120}}});

    // Created but not finished: no surname, the e-mail unconfirmed, no permission yet.
    QJsonObject timur = sampleChild("c-timur", "Тимур", "Тимур", "", "2018-09-21");
    // The key is removed rather than left empty because overview copies lastName whenever the key
    // exists; this way the client gets no surname field at all.
    timur.remove("lastName");
    timur.insert("subscription", subscription("GRACE_PERIOD", "2027-02-14T00:00:00Z"));

    QJsonObject mira = sampleChild("c-mira", "Мира", "Мира", "Соколова", "2014-02-11");
    // This is the one reason that refused turns into a 403; the reason given to the next child is
    // only reported as data.
    mira.insert("restrictedReason", "PARENT_SCOPE_DENIED");

    QJsonObject lev = sampleChild("c-lev", "Лев", "Лев", "Орлов", "2012-12-01");
    lev.insert("restrictedReason", "CHILD_ALREADY_ADULT");
    lev.insert("status", "RESTRICTED");
    lev.insert("billingVisible", false);

    // Keyed by child id, the map sorts as c-alisa, c-lev, c-mira, c-timur. That is not the
    // intended order, so children picks the samples out by an explicit list.
    QVariantMap all;
    for (const QJsonObject &child : {alisa, timur, mira, lev})
        all.insert(child.value("childId").toString(), child.toVariantMap());
    return all;
}

// The children in the order they were added: the map's keys carry a sequence number.
QVariantMap children(Sandbox &sandbox)
{
    // Validity is tested, not emptiness: after every child has been unlinked the stored map is
    // empty but still valid, so the samples do not come back.
    const QVariant stored = sandbox.state().value("family.children");
    if (stored.isValid())
        return stored.toMap();
    QVariantMap ordered;
    int n = 0;
    const QVariantMap samples = sampleFamily();
    // The map sorts its keys as text, so the numbers are padded to four digits: "0010" follows
    // "0009", while a bare "10" would come before "9".
    for (const char *id : {"c-alisa", "c-timur", "c-mira", "c-lev"})
        ordered.insert(QString::number(++n).rightJustified(4, u'0'), samples.value(id));
    sandbox.state().insert("family.children", ordered);
    // The last number given out is kept apart from the map, so store can go on with 5 after the
    // four samples.
    sandbox.state().insert("family.sequence", n);
    return ordered;
}

// Finds the map key under which a child is stored, by a search through the records, since the keys
// are sequence numbers and not child ids. An empty result means that there is no such child.
QString slotOf(Sandbox &sandbox, const QString &childId)
{
    const QVariantMap all = children(sandbox);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it.value().toMap().value("childId").toString() == childId)
            return it.key();
    }
    return {};
}

// The record is a copy. Changing it has no effect on the family until it is passed to store.
std::optional<QJsonObject> child(Sandbox &sandbox, const QString &childId)
{
    const QString slot = slotOf(sandbox, childId);
    if (slot.isEmpty())
        return std::nullopt;
    return QJsonObject::fromVariantMap(children(sandbox).value(slot).toMap());
}

// Saves a record under its childId: a known child keeps its slot and so its place in the list, an
// unknown one gets the next number and goes to the end.
void store(Sandbox &sandbox, const QJsonObject &record)
{
    // This call must come before the sequence is read, because on first use it is what seeds both
    // the samples and the sequence. The first child added is then number 5, in slot "0005".
    QVariantMap all = children(sandbox);
    QString slot = slotOf(sandbox, record.value("childId").toString());
    if (slot.isEmpty()) {
        // The sequence only grows. Counting the children instead could give a number still in use:
        // with slots 1 to 4 and the second one unlinked, the count plus one is 4 again.
        const int next = sandbox.state().value("family.sequence").toInt() + 1;
        sandbox.state().insert("family.sequence", next);
        slot = QString::number(next).rightJustified(4, u'0');
    }
    all.insert(slot, record.toVariantMap());
    sandbox.state().insert("family.children", all);
}

SandboxResponse missing() { return SandboxResponse::error(404, "CHILD_NOT_FOUND"); }

// A child the parent may no longer manage answers its restriction for everything but unlinking.
std::optional<SandboxResponse> refused(const QJsonObject &record)
{
    const QString reason = record.value("restrictedReason").toString();
    if (reason == u"PARENT_SCOPE_DENIED")
        return SandboxResponse::error(403, reason);
    return std::nullopt;
}

// Each of the three fields needs at least two characters after trimming; a missing key reads as
// empty and fails. The surname does not count, so the sample child without one is still complete.
bool profileComplete(const QJsonObject &record)
{
    for (const char *key : {"firstName", "city", "dateOfBirth"}) {
        if (record.value(key).toString().trimmed().size() < 2)
            return false;
    }
    return true;
}

QString hint(const QString &email)
{
    const qsizetype at = email.indexOf(u'@');
    return at < 1 ? email : email.left(1) + "***" + email.mid(at);
}

// Builds the client's view of a record. The raw identifier never goes in; only its masked form
// does, and only after the contact is verified.
QJsonObject overview(const QJsonObject &record)
{
    QJsonObject answer{{"childId", record.value("childId")},
                       {"displayName", record.value("displayName")},
                       {"city", record.value("city")},
                       {"dateOfBirth", record.value("dateOfBirth")},
                       {"profileComplete", profileComplete(record)},
                       {"contactVerified", record.value("contactVerified")},
                       {"permission", QJsonObject{{"participationAllowed", record.value("participationAllowed")}}},
                       {"status", record.value("status")},
                       {"billingVisible", record.value("billingVisible")},
                       {"tournamentAccess", record.value("tournamentAccess").toBool()},
                       {"revision", record.value("revision")}};
    // These keys may be missing from a record, and are then left out of the answer instead of
    // being sent as null.
    for (const char *key : {"firstName", "lastName", "subscription"}) {
        if (record.contains(key))
            answer.insert(key, record.value(key));
    }
    if (record.value("contactVerified").toBool())
        answer.insert("contactHint", hint(record.value("identifier").toString()));
    // The record holds a flat leagueCode, while the client gets it wrapped in a league object.
    if (record.contains("leagueCode"))
        answer.insert("league", QJsonObject{{"leagueCode", record.value("leagueCode")}});
    return answer;
}

// Child accounts are for ages 6 to 13 on the day of creation.
bool childAge(const QDate &birth)
{
    // A date string that could not be parsed arrives here as an invalid date, so it is refused
    // with the same age error as a wrong age.
    if (!birth.isValid())
        return false;
    const QDate today = QDate::currentDate();
    // The difference in years is one too high until this year's birthday. For a birth on
    // 2016-05-04 and a today of 2026-05-03 it gives 10, the birthday is still ahead, and the age
    // becomes 9.
    int age = today.year() - birth.year();
    if (today < birth.addYears(age))
        --age;
    return age >= 6 && age <= 13;
}

// Asks for at least 12 characters with a small letter, a capital and a digit among them; Latin and
// Cyrillic letters both count. The patterns are static so that they are built once and not on
// every call.
bool strongPassword(const QString &password)
{
    static const QRegularExpression small(QStringLiteral("[a-zа-я]"));
    static const QRegularExpression capital(QStringLiteral("[A-ZА-Я]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return password.size() >= 12 && small.match(password).hasMatch() && capital.match(password).hasMatch()
           && digit.match(password).hasMatch();
}

// Makes a child from the request or answers the first rule it breaks, in the order limit,
// password, age, address. Nothing is stored until all of them have passed, so a refused request
// can be corrected and sent again under the same request id.
SandboxResponse createChild(Sandbox &sandbox, const QJsonObject &body)
{
    const QString requestId = body.value("requestId").toString();
    // The same request id answers the child it made, as a retried creation must.
    const QVariantMap made = sandbox.state().value("family.created").toMap();
    // This stands before the limit check on purpose of the retry: when the fifth child has just
    // been made, repeating its request must answer 201 with the same id and not
    // CHILD_LIMIT_REACHED.
    if (!requestId.isEmpty() && made.contains(requestId))
        return SandboxResponse::json(QJsonObject{{"childId", made.value(requestId).toString()}}, 201);

    const QVariantMap all = children(sandbox);
    if (all.size() >= maxChildren)
        return SandboxResponse::error(409, "CHILD_LIMIT_REACHED", "Достигнут предел детских аккаунтов");
    const QString identifier = body.value("identifier").toString().trimmed();
    if (!strongPassword(body.value("password").toString()))
        return SandboxResponse::error(422, "PASSWORD_POLICY");
    if (!childAge(QDate::fromString(body.value("dateOfBirth").toString(), Qt::ISODate)))
        return SandboxResponse::error(422, "CHILD_AGE_6_TO_13_REQUIRED");
    for (const QVariant &record : all) {
        if (record.toMap().value("identifier").toString().compare(identifier, Qt::CaseInsensitive) == 0
            || identifier.compare(u"demo@velmora.test", Qt::CaseInsensitive) == 0)
            return SandboxResponse::error(409, "IDENTIFIER_ALREADY_REGISTERED");
    }
    const QString id = "c-" + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    // The sample record supplies the defaults, among them revision 1, an unverified contact and no
    // permission; the fields that belong to this child are then overwritten.
    QJsonObject record = sampleChild("", "", "", "", "");
    record.insert("childId", id);
    record.insert("displayName", body.value("displayName"));
    // The request's display name serves as the first name too, until a profile edit sets another
    // one.
    record.insert("firstName", body.value("displayName"));
    record.remove("lastName");
    record.insert("city", body.value("city"));
    record.insert("dateOfBirth", body.value("dateOfBirth"));
    record.insert("identifier", identifier);
    store(sandbox, record);
    QVariantMap created = made;
    // An empty request id is written here as well, but the lookup above skips empty ids, so two
    // creations without an id make two children.
    created.insert(requestId, id);
    sandbox.state().insert("family.created", created);
    return SandboxResponse::json(QJsonObject{{"childId", id}}, 201);
}

} // namespace

SANDBOX_ROUTES(family, installFamilyRoutes)
{
    // The handlers outlive this call, so they copy a pointer to the sandbox, which has to live as
    // long as they do.
    Sandbox *self = &sandbox;

    sandbox.on("GET", "/v1/family/v2/children", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        QJsonArray list;
        const QVariantMap all = children(*self);
        // Restricted children are listed as well, with their reason, so the client can show them
        // and offer to unlink them.
        for (const QVariant &stored : all) {
            const QJsonObject record = QJsonObject::fromVariantMap(stored.toMap());
            list.append(QJsonObject{{"childId", record.value("childId")},
                                    {"displayName", record.value("displayName")},
                                    {"restrictedReason", record.value("restrictedReason")}});
        }
        const bool canCreate = all.size() < maxChildren;
        return SandboxResponse::json(QJsonObject{
            {"context", QJsonObject{{"canCreate", canCreate},
                                    {"reason", canCreate ? QJsonValue::Null : QJsonValue("CHILD_LIMIT_REACHED")}}},
            {"children", list}});
    });

    sandbox.on("POST", "/v1/family/v2/children", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        return createChild(*self, request.json());
    });

    sandbox.on("GET", "/v1/family/v2/children/([^/]+)", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        if (const std::optional<SandboxResponse> refusal = refused(*record))
            return *refusal;
        return SandboxResponse::json(overview(*record));
    });

    sandbox.on("PATCH", "/v1/family/v2/children/([^/]+)", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        if (const std::optional<SandboxResponse> refusal = refused(*record))
            return *refusal;
        const QJsonObject changes = request.json();
        // Guards against overwriting someone else's edit. A missing expectedRevision reads as 0
        // and never matches, because revisions start at 1.
        if (changes.value("expectedRevision").toInt() != record->value("revision").toInt())
            return SandboxResponse::error(409, "CHILD_PROFILE_CHANGED");
        // Only these keys are taken from the body, so an edit cannot reach the status, the
        // permission or the birth date. A key that is absent keeps its old value.
        for (const char *key : {"displayName", "firstName", "lastName", "city"}) {
            if (changes.contains(key))
                record->insert(key, changes.value(key));
        }
        // With revision 1 stored, an edit that expects 1 leaves 2 behind, and a second edit still
        // expecting 1 gets CHILD_PROFILE_CHANGED. The answer carries the new number for the
        // client's next edit.
        record->insert("revision", record->value("revision").toInt() + 1);
        store(*self, *record);
        return SandboxResponse::json(overview(*record));
    });

    sandbox.on("POST", "/v1/family/v2/children/([^/]+)/contact", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        if (const std::optional<SandboxResponse> refusal = refused(*record))
            return *refusal;
        // A verified contact needs no new code, so nothing is logged and the answer has no
        // challenge.
        if (record->value("contactVerified").toBool())
            return SandboxResponse::json(QJsonObject{{"verified", true}});
        // No e-mail is sent; the log is where the code can be read.
        self->log(QStringLiteral("code for child %1: %2").arg(record->value("childId").toString(), sampleCode));
        return SandboxResponse::json(QJsonObject{{"verified", false},
                                                 {"challengeId", "ch-" + record->value("childId").toString()},
                                                 {"expiresInSeconds", 900}});
    });

    // The sample code is 123456.
    sandbox.on("POST", "/v1/family/v2/children/([^/]+)/contact/confirm", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        const QJsonObject body = request.json();
        // The challenge id is rebuilt from the child id, not looked up, so it must be formed
        // exactly as in the contact call above. A challenge made for one child does not fit
        // another.
        if (body.value("challengeId").toString() != "ch-" + record->value("childId").toString()
            || body.value("code").toString() != sampleCode)
            return SandboxResponse::error(422, "INVALID_VERIFICATION_CODE");
        record->insert("contactVerified", true);
        store(*self, *record);
        return SandboxResponse::json(QJsonObject{{"verified", true}});
    });

    sandbox.on("GET", "/v1/player/family/children/([^/]+)/participation-permission", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        // The restriction is reported inside the answer here. The records start without
        // publicPhotoAllowed and linkVersion, which then read as false and 1.
        return SandboxResponse::json(QJsonObject{
            {"granted", record->value("participationAllowed")},
            {"restrictedReason", record->value("restrictedReason")},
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
                   // The route's pattern admits only grant or revoke, so anything that is not
                   // "grant" is a revocation.
                   const bool grant = request.captures.value(1) == "grant";
                   record->insert("participationAllowed", grant);
                   // Photos depend on participation: a revocation clears this permission even if
                   // its body asks for photos.
                   record->insert("publicPhotoAllowed", grant && request.json().value("allowPublicPhoto").toBool());
                   store(*self, *record);
                   return SandboxResponse::json(QJsonObject{{"granted", grant}});
               });

    sandbox.on("POST", "/v1/family/children/([^/]+)/unlink", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        // The restriction is not consulted, so a child whose management is refused can still be
        // unlinked.
        const QString slot = slotOf(*self, request.captures.value(0));
        if (slot.isEmpty())
            return missing();
        QVariantMap all = children(*self);
        // Removing the record frees a place under the limit, while the sequence stays as it is and
        // the other children keep their slots.
        all.remove(slot);
        self->state().insert("family.children", all);
        return SandboxResponse::empty(204);
    });

    sandbox.on("GET", "/v1/family/children/([^/]+)/history", [self](const SandboxRequest &request) {
        if (request.bearer().isEmpty())
            return noToken();
        const std::optional<QJsonObject> record = child(*self, request.captures.value(0));
        if (!record)
            return missing();
        if (const std::optional<SandboxResponse> refusal = refused(*record))
            return *refusal;
        // A child without a stored history gets an empty array, not an error.
        return SandboxResponse::json(record->value("history").toArray());
    });
}

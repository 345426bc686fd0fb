/*
 * Runs the gate with the required legal documents: it loads the catalogue, collects ticks, sends
 * the decisions and signals accepted() once a newly fetched catalogue passes
 * requiredLegalAccepted(). The display values are computed on demand from the held catalogue, the
 * ticks and the busy and finished flags, and changed() announces that they may differ. Submit,
 * refresh and revoke are coroutines that can overlap in part, so after a suspension they check
 * that this object still exists and that the gate is not finished before they touch members.
 * Decision bodies are kept between attempts, so that a repeated submit reuses their request ids.
 */
#include "features/product/presentation/required_legal_gate_state.h"

#include "core/async/late_answer_guard.h"
#include "core/format/json_read.h"
#include "core/network/request_ids.h"
#include "features/auth/presentation/scene_timeline.h"
#include "features/product/presentation/legal_catalog.h"
#include "features/product/presentation/legal_documents_source.h"
#include "features/product/presentation/legal_rows_model.h"

#include <QEasingCurve>
#include <QJSValue>

#include <stdexcept>

namespace {

// The document code that receives the identity digests and a detail line of its own.
const QString kDissemination = QStringLiteral("DISSEMINATION");

// A submit that cannot go on (a box not ticked, a body that cannot be built).
class SubmitRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A catalogue handed in from QML (a JS object) or from C++ (a JSON object or a map).
std::optional<QJsonObject> catalogFrom(QVariant value)
{
    // Unwrapping comes first because a plain JS object turns into a variant map, which the map
    // branch below then accepts. A value of another type, an unset one included, yields nothing,
    // and start() loads from the server instead.
    if (value.typeId() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    if (value.typeId() == QMetaType::QJsonObject)
        return value.toJsonObject();
    if (value.typeId() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(value.toMap());
    return std::nullopt;
}

QString versionLine(const QJsonValue &version) { return QStringLiteral("Редакция ") + LegalCatalog::text(version); }

} // namespace

RequiredLegalGateState::RequiredLegalGateState(QObject *parent)
    : QObject(parent),
      m_lines(new LegalRowsModel({QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("detail"),
                                  QStringLiteral("checked"), QStringLiteral("boxEnabled"), QStringLiteral("canOpen")},
                                 this))
{
    // This connection is what refreshes the rows: code that alters the catalogue, the ticks or the
    // flags has to emit changed() afterwards, or the list keeps its old content.
    connect(this, &RequiredLegalGateState::changed, this, [this] { m_lines->setRows(consentLines()); });
}

RequiredLegalGateState::~RequiredLegalGateState() = default;

QString RequiredLegalGateState::submitFailedSentence()
{
    return QStringLiteral("Не удалось подтвердить согласия. Проверьте соединение и возраст в профиле. Для ребёнка "
                          "подтверждает представитель.");
}
QString RequiredLegalGateState::catalogChangedSentence()
{
    return QStringLiteral("Документы обновились. Проверьте актуальные редакции.");
}
QString RequiredLegalGateState::refreshFailedSentence() { return QStringLiteral("Не удалось обновить статус"); }
QString RequiredLegalGateState::revokeFailedSentence()
{
    return QStringLiteral("Не удалось отозвать разрешение. Повторите попытку.");
}

void RequiredLegalGateState::setSource(LegalDocumentsSource *source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    // Whether a grant is available depends on the source, so the derived values have to be read
    // again. No load begins here; that is left to start() and retry().
    Q_EMIT changed();
}

void RequiredLegalGateState::setInitialCatalog(const QVariant &catalog)
{
    // start() is where this value is read, so it has to be set before the first start.
    m_initialCatalog = catalog;
    Q_EMIT initialCatalogChanged();
}

void RequiredLegalGateState::setChildName(const QString &name)
{
    if (name == m_childName)
        return;
    m_childName = name;
    Q_EMIT changed();
}

void RequiredLegalGateState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_entrance = std::make_unique<SceneTimeline>(entranceMs, false);
    connect(m_entrance.get(), &SceneTimeline::valueChanged, this, &RequiredLegalGateState::entranceChanged);
    m_entrance->start();

    // A handed-in catalogue takes the place of the first request. show() emits nothing by itself,
    // hence the signal after it.
    if (const std::optional<QJsonObject> initial = catalogFrom(m_initialCatalog)) {
        show(*initial);
        Q_EMIT changed();
        return;
    }
    load();
}

qreal RequiredLegalGateState::entrance() const
{
    if (!m_entrance)
        return 0;
    // The eased curve runs ahead of the timeline: a progress of 0.5 gives 1 - 0.5³ = 0.875.
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_entrance->value());
}

// ---- derived values ---------------------------------------------------------------------------

QList<QJsonObject> RequiredLegalGateState::shownDocuments() const
{
    // The digests stand in the catalogue's identity part, outside the documents. They are merged
    // into the dissemination document so that acceptBodyFor() finds them there, both for the body
    // and for the key it is kept under.
    const QJsonObject identity = JsonRead::object(m_load.value(), QStringLiteral("identity"));
    const QJsonObject snapshot = JsonRead::object(identity, QStringLiteral("snapshot"));
    const QJsonValue identityDigest = snapshot.value(QStringLiteral("identityDigest"));
    const QJsonValue policyDigest = identity.value(QStringLiteral("policyDigest"));
    QList<QJsonObject> shown;
    // Each document is a copy, so the inserted digests reach the returned list and leave the held
    // catalogue as it was.
    for (QJsonObject document : LegalCatalog::documents(m_load.value())) {
        const QJsonValue code = document.value(QStringLiteral("code"));
        if (!code.isString() || !LegalCatalog::isRequired(code.toString()))
            continue;
        if (code.toString() == kDissemination) {
            if (identityDigest.isString())
                document.insert(QStringLiteral("identityDigest"), identityDigest);
            if (policyDigest.isString())
                document.insert(QStringLiteral("identityPolicyDigest"), policyDigest);
        }
        shown.append(document);
    }
    return shown;
}

std::optional<QJsonObject> RequiredLegalGateState::participation() const
{
    // The source adds this key for a child. A missing or non-object value counts as no record.
    const QJsonValue value = m_load.value().value(QStringLiteral("participation"));
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QJsonObject RequiredLegalGateState::ownPermission() const
{
    const std::optional<QJsonObject> record = participation();
    return record ? JsonRead::object(*record, QStringLiteral("ownPermission")) : QJsonObject();
}

bool RequiredLegalGateState::grantAvailable() const { return m_source && m_source->forChild(); }

bool RequiredLegalGateState::participationOk() const
{
    // The cases go from "nothing to ask" to "cannot go on". The player's own gate, a missing
    // record, a record that is not enabled and a permission already given all pass. With canGrant
    // true the tick decides; without it this representative cannot give the permission, and
    // accepting stays blocked.
    if (!grantAvailable())
        return true;
    const std::optional<QJsonObject> record = participation();
    if (!record || !JsonRead::isTrue(*record, QStringLiteral("enabled")))
        return true;
    if (JsonRead::isTrue(ownPermission(), QStringLiteral("participationAllowed")))
        return true;
    if (JsonRead::isTrue(*record, QStringLiteral("canGrant")))
        return m_participationTicked;
    return false;
}

bool RequiredLegalGateState::guardianRequired() const { return JsonRead::isTrue(m_load.value(), QStringLiteral("guardianRequired")); }

bool RequiredLegalGateState::usable() const
{
    if (!JsonRead::isTrue(m_load.value(), QStringLiteral("enabled")))
        return false;
    const QList<QJsonObject> documents = shownDocuments();
    // The loop goes over the required codes and not over the documents, so a required document
    // that is absent from the catalogue is noticed just like an unpublished one.
    for (const QString &code : LegalCatalog::requiredCodes()) {
        const bool published = std::any_of(documents.cbegin(), documents.cend(), [&code](const QJsonObject &document) {
            return document.value(QStringLiteral("code")).toString() == code
                   && JsonRead::isTrue(document, QStringLiteral("published"));
        });
        if (!published)
            return false;
    }
    return true;
}

bool RequiredLegalGateState::canAccept() const
{
    if (guardianRequired() || !usable() || !participationOk())
        return false;
    // Documents the server already holds as accepted need no tick: with one accepted and another
    // ticked the loop passes, and it stops at the first that is neither.
    for (const QJsonObject &document : shownDocuments()) {
        if (!JsonRead::isTrue(document, QStringLiteral("accepted"))
            && !m_ticked.contains(document.value(QStringLiteral("code")).toString()))
            return false;
    }
    return true;
}

RequiredLegalGateState::LoadStatus RequiredLegalGateState::loadStatus() const
{
    // Failure is tested first, so a failed reload hides a value that is still held. Because the
    // last outcome stays during a new load, Loading is reported just until the first outcome; a
    // retry after a failure keeps reporting Failed until it ends.
    if (m_load.failed())
        return LoadStatus::Failed;
    return m_load.hasValue() ? LoadStatus::Loaded : LoadStatus::Loading;
}

QString RequiredLegalGateState::title() const
{
    return representative() ? QStringLiteral("Документы за ребёнка") : QStringLiteral("Перед началом игры");
}

QString RequiredLegalGateState::subtitle() const { return QStringLiteral("Несколько согласий — и можно играть."); }
QString RequiredLegalGateState::unavailableText() const { return QStringLiteral("Документы пока недоступны. Попробуйте позже."); }

QString RequiredLegalGateState::identityLine() const
{
    const QJsonObject snapshot =
        JsonRead::object(JsonRead::object(m_load.value(), QStringLiteral("identity")), QStringLiteral("snapshot"));
    // Without this return a missing snapshot would still produce a line with the separator in it.
    if (snapshot.isEmpty())
        return QString();
    return LegalCatalog::text(snapshot.value(QStringLiteral("displayName"))) + QStringLiteral(" · ")
           + LegalCatalog::text(snapshot.value(QStringLiteral("city")));
}

QString RequiredLegalGateState::guardianHint() const
{
    return QStringLiteral("Родителю нужно открыть свой аккаунт: Семья → ребёнок → Документы и согласия. Затем обновите "
                          "статус здесь.");
}

QList<QVariantMap> RequiredLegalGateState::consentLines() const
{
    // Shared by all the boxes: none can be changed while a save runs, after the gate is finished
    // or when a guardian has to act. canOpen does not depend on it, so published texts stay
    // readable in those states.
    const bool linesOpen = !guardianRequired() && !m_busy && !m_finished && usable();
    QList<QVariantMap> lines;
    for (const QJsonObject &document : shownDocuments()) {
        const QString code = document.value(QStringLiteral("code")).toString();
        const bool accepted = JsonRead::isTrue(document, QStringLiteral("accepted"));
        lines.append(QVariantMap{
            {QStringLiteral("code"), code},
            {QStringLiteral("title"), LegalCatalog::gateLineTitle(code)},
            {QStringLiteral("detail"), code == kDissemination ? QStringLiteral("Имя, фамилия и город в рейтингах") : QString()},
            {QStringLiteral("checked"), accepted || m_ticked.contains(code)},
            {QStringLiteral("boxEnabled"), linesOpen && !accepted},
            {QStringLiteral("canOpen"), JsonRead::isTrue(document, QStringLiteral("published"))},
        });
    }
    return lines;
}

bool RequiredLegalGateState::participationShown() const
{
    const std::optional<QJsonObject> record = participation();
    return record && JsonRead::isTrue(*record, QStringLiteral("enabled"));
}

bool RequiredLegalGateState::permissionChecked(const QString &key, bool ticked) const
{
    // A permission the server reports as given shows as checked whatever the local tick says.
    return JsonRead::isTrue(ownPermission(), key) || ticked;
}

// A permission line can change while nothing runs, the permission is not given yet and this
// representative may give it.
bool RequiredLegalGateState::permissionEnabled(const QString &key) const
{
    const std::optional<QJsonObject> record = participation();
    return actionsEnabled() && !JsonRead::isTrue(ownPermission(), key) && record
           && JsonRead::isTrue(*record, QStringLiteral("canGrant"));
}

bool RequiredLegalGateState::participationChecked() const
{
    return permissionChecked(QStringLiteral("participationAllowed"), m_participationTicked);
}
bool RequiredLegalGateState::participationEnabled() const { return permissionEnabled(QStringLiteral("participationAllowed")); }
bool RequiredLegalGateState::photoChecked() const
{
    return permissionChecked(QStringLiteral("publicPhotoAllowed"), m_photoTicked);
}
bool RequiredLegalGateState::photoEnabled() const { return permissionEnabled(QStringLiteral("publicPhotoAllowed")); }

QString RequiredLegalGateState::acceptText() const
{
    return m_busy ? QStringLiteral("Сохраняем…") : QStringLiteral("Принять и продолжить");
}

bool RequiredLegalGateState::acceptEnabled() const { return actionsEnabled() && canAccept(); }

bool RequiredLegalGateState::revokeShown() const
{
    // runRevoke() tests this same condition, so a call made while the button is hidden does
    // nothing.
    return grantAvailable() && JsonRead::isTrue(ownPermission(), QStringLiteral("participationAllowed"));
}

QString RequiredLegalGateState::exitText() const
{
    return representative() ? QStringLiteral("Назад") : QStringLiteral("Выйти из аккаунта");
}

// ---- actions ----------------------------------------------------------------------------------

void RequiredLegalGateState::toggle(const QString &code)
{
    if (!actionsEnabled() || guardianRequired() || !usable())
        return;
    for (const QJsonObject &document : shownDocuments()) {
        // An unknown code or an accepted document matches nothing, and the call ends without a
        // signal.
        if (document.value(QStringLiteral("code")).toString() != code || JsonRead::isTrue(document, QStringLiteral("accepted")))
            continue;
        if (m_ticked.contains(code))
            m_ticked.remove(code);
        else
            m_ticked.insert(code);
        Q_EMIT changed();
        return;
    }
}

void RequiredLegalGateState::setParticipationTicked(bool ticked)
{
    // Setting the same value again returns early; otherwise it would drop the kept body and with
    // it the request id of an attempt that may be repeated.
    if (!participationEnabled() || ticked == m_participationTicked)
        return;
    m_participationTicked = ticked;
    m_keptParticipation.reset();
    Q_EMIT changed();
}

void RequiredLegalGateState::setPhotoTicked(bool ticked)
{
    if (!photoEnabled() || ticked == m_photoTicked)
        return;
    m_photoTicked = ticked;
    // The kept body holds the photo choice it was built with. Unless it is dropped here, the next
    // submit would send the old choice under the old request id.
    m_keptParticipation.reset();
    Q_EMIT changed();
}

// The returned tasks are dropped in these three calls. The coroutines run on by themselves and
// report a failure through the message, not to the caller.
void RequiredLegalGateState::submit() { runSubmit(); }
void RequiredLegalGateState::refresh() { runRefresh(); }
void RequiredLegalGateState::revoke() { runRevoke(); }

void RequiredLegalGateState::retry()
{
    if (!m_finished)
        load();
}

void RequiredLegalGateState::leave()
{
    if (actionsEnabled())
        Q_EMIT exitRequested();
}

void RequiredLegalGateState::openDocument(int index)
{
    // The index counts the same filtered list, in the same order, as consentLines(), so a row
    // number from the model fits here. An unpublished document does not open, in line with its
    // canOpen value.
    const QList<QJsonObject> documents = shownDocuments();
    if (index < 0 || index >= documents.size() || !JsonRead::isTrue(documents.at(index), QStringLiteral("published")))
        return;
    const QJsonObject &document = documents.at(index);
    const QString title = JsonRead::string(document, QStringLiteral("title"));
    m_openedPage = QVariantMap{{QStringLiteral("title"), title.isEmpty() ? QStringLiteral("Документ") : title},
                               {QStringLiteral("version"), versionLine(document.value(QStringLiteral("version")))},
                               {QStringLiteral("text"), JsonRead::string(document, QStringLiteral("content"))}};
    Q_EMIT openedPageChanged();
}

void RequiredLegalGateState::openPolicy()
{
    const std::optional<QJsonObject> record = participation();
    if (!record)
        return;
    const QJsonObject policy = JsonRead::object(*record, QStringLiteral("policy"));
    m_openedPage = QVariantMap{{QStringLiteral("title"), QStringLiteral("Разрешение представителя")},
                               {QStringLiteral("version"), versionLine(policy.value(QStringLiteral("version")))},
                               {QStringLiteral("text"), JsonRead::string(policy, QStringLiteral("text"))}};
    Q_EMIT openedPageChanged();
}

void RequiredLegalGateState::closePage()
{
    // An empty map means that no page is open, so closing twice emits one signal.
    if (m_openedPage.isEmpty())
        return;
    m_openedPage.clear();
    Q_EMIT openedPageChanged();
}

OrderedJsonObject RequiredLegalGateState::acceptBodyFor(const QJsonObject &document, const QString &code)
{
    // The key joins code, revision and identity digest. A repeat for revision r1 finds its kept
    // body and request id, while revision r2, or r1 with another identity digest, gets a new body
    // with a new id.
    const QString key = code + u':' + LegalCatalog::text(document.value(QStringLiteral("revisionId"))) + u':'
                        + JsonRead::string(document, QStringLiteral("identityDigest"));
    const auto kept = m_keptBodies.constFind(key);
    if (kept != m_keptBodies.cend())
        return kept.value();
    OrderedJsonObject body;
    body.insert(QStringLiteral("requestId"), newRequestId());
    body.insert(QStringLiteral("code"), code);
    body.insert(QStringLiteral("revisionId"), document.value(QStringLiteral("revisionId")));
    body.insert(QStringLiteral("digest"), document.value(QStringLiteral("digest")));
    body.insert(QStringLiteral("action"), QStringLiteral("ACCEPT"));
    // A document without these digests gets a body without the fields, not one with null values.
    for (const QString &name : {QStringLiteral("identityDigest"), QStringLiteral("identityPolicyDigest")}) {
        if (document.value(name).isString())
            body.insert(name, document.value(name));
    }
    // Kept before anything is sent, so an attempt whose answer was lost finds the same body again.
    // The caller receives a copy and may move from it.
    m_keptBodies.insert(key, body);
    return body;
}

OrderedJsonObject RequiredLegalGateState::participationBody(const QJsonObject &record)
{
    // The record is not compared with the kept body, so whoever changes one of the choices in it
    // has to reset it first.
    if (m_keptParticipation)
        return *m_keptParticipation;
    const QJsonValue policyValue = record.value(QStringLiteral("policy"));
    // runSubmit() catches this and shows its failure sentence; no request is sent without the
    // policy's version and digest.
    if (!policyValue.isObject())
        throw SubmitRefused("the participation permission has no policy");
    const QJsonObject policy = policyValue.toObject();
    const QJsonObject own = JsonRead::object(record, QStringLiteral("ownPermission"));
    OrderedJsonObject body;
    body.insert(QStringLiteral("requestId"), newRequestId());
    body.insert(QStringLiteral("confirmed"), true);
    body.insert(QStringLiteral("linkVersion"), record.value(QStringLiteral("linkVersion")));
    body.insert(QStringLiteral("policyVersion"), policy.value(QStringLiteral("version")));
    body.insert(QStringLiteral("policyDigest"), policy.value(QStringLiteral("digest")));
    // A photo permission given earlier is carried over: with m_photoTicked false and
    // publicPhotoAllowed true the body still says true, so renewing the grant does not withdraw
    // it.
    body.insert(QStringLiteral("allowPublicPhoto"), m_photoTicked || JsonRead::isTrue(own, QStringLiteral("publicPhotoAllowed")));
    m_keptParticipation = body;
    return body;
}

QCoro::Task<void> RequiredLegalGateState::runSubmit()
{
    if (m_busy || m_finished || !m_load.hasValue())
        co_return;
    // Set before the first suspension, so a second submit or a revoke that starts meanwhile
    // returns at its own busy check.
    m_busy = true;
    m_message.clear();
    Q_EMIT changed();

    const LateAnswerGuard guard(this);
    QPointer<LegalDocumentsSource> source = m_source;
    // Both copies are taken before the first suspension. A refresh can replace the catalogue
    // during a wait, and neither the documents this loop sends nor the permission record it
    // confirms may change halfway.
    const QList<QJsonObject> documents = shownDocuments();
    const std::optional<QJsonObject> seenParticipation = m_participationSeen;
    bool failed = false;
    try {
        if (!source)
            throw SubmitRefused("the gate has no source");
        for (const QJsonObject &document : documents) {
            // If the second of three confirmations fails, the catalogue is not reloaded and the
            // first still counts as not accepted here. The next submit therefore sends it again,
            // with its kept body and the same request id.
            if (JsonRead::isTrue(document, QStringLiteral("accepted")))
                continue;
            const QJsonValue code = document.value(QStringLiteral("code"));
            if (!code.isString() || !m_ticked.contains(code.toString()))
                throw SubmitRefused("a document is not ticked");
            OrderedJsonObject body = acceptBodyFor(document, code.toString());
            co_await source->confirm(std::move(body));
            // The guard has to be tested first, because m_finished may be read just while this
            // object exists. A refresh can have finished the gate during the wait, and then the
            // remaining steps are dropped.
            if (!guard || m_finished)
                co_return;
            if (!source)
                throw SubmitRefused("the gate's source went away");
        }
        if (grantAvailable() && seenParticipation) {
            const bool allowed =
                JsonRead::isTrue(JsonRead::object(*seenParticipation, QStringLiteral("ownPermission")), QStringLiteral("participationAllowed"));
            // A participation already allowed is sent too, which is how a photo tick added later
            // reaches the server. With neither the tick nor the permission nothing is sent.
            if (m_participationTicked || allowed) {
                OrderedJsonObject body = participationBody(*seenParticipation);
                co_await source->grantParticipation(std::move(body));
                if (!guard || m_finished)
                    co_return;
                if (!source)
                    throw SubmitRefused("the gate's source went away");
            }
        }
        const QJsonObject catalog = co_await source->loadCatalog();
        if (!guard || m_finished)
            co_return;
        // The answers to the single decisions do not open the gate; the catalogue fetched after
        // them does.
        if (requiredLegalAccepted(catalog)) {
            // Cleared before finishAccepted(), whose changed() would otherwise let QML read the
            // saving text once more.
            m_busy = false;
            finishAccepted();
            co_return;
        }
        show(catalog);
        // The ticks belonged to the catalogue shown before, so the player has to tick again
        // whatever the new one still leaves open.
        m_ticked.clear();
        m_message = catalogChangedSentence();
    } catch (...) {
        // Only a local is set here: the exception may arrive after this object is gone, and the
        // check below comes before any member is touched.
        failed = true;
    }
    if (!guard || m_finished)
        co_return;
    if (failed)
        m_message = submitFailedSentence();
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<void> RequiredLegalGateState::runRefresh()
{
    // The busy flag is not consulted, so a refresh can run beside a submit; the later steps of
    // both allow for the other having finished the gate.
    if (m_finished || !m_source)
        co_return;
    const LateAnswerGuard guard(this);
    QPointer<LegalDocumentsSource> source = m_source;
    std::optional<QJsonObject> catalog;
    try {
        catalog = co_await source->loadCatalog();
    } catch (...) {
    }
    if (!guard || m_finished)
        co_return;
    // A failed refresh leaves the shown catalogue as it is and adds just the message.
    if (!catalog) {
        setMessage(refreshFailedSentence());
        co_return;
    }
    if (requiredLegalAccepted(*catalog)) {
        finishAccepted();
        co_return;
    }
    // This also drops the answer of a load still running. Unlike after a submit, the ticks are
    // kept.
    show(*catalog);
    Q_EMIT changed();
}

QCoro::Task<void> RequiredLegalGateState::runRevoke()
{
    if (m_busy || m_finished || !revokeShown())
        co_return;
    m_busy = true;
    Q_EMIT changed();
    const LateAnswerGuard guard(this);
    QPointer<LegalDocumentsSource> source = m_source;
    // Stays false both when the source is gone and when the request throws, so the two end in the
    // same message.
    bool ok = false;
    try {
        if (source) {
            co_await source->revokeParticipation();
            ok = true;
        }
    } catch (...) {
    }
    if (!guard || m_finished)
        co_return;
    if (ok) {
        // The ticks would otherwise keep the withdrawn permission shown as checked, and the kept
        // body would give the next grant the request id of the earlier one.
        m_participationTicked = false;
        m_photoTicked = false;
        m_keptParticipation.reset();
        // Not awaited: the flag below is cleared while this load may still run, and the held
        // catalogue stays until its answer is applied.
        load();
    } else {
        m_message = revokeFailedSentence();
    }
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<void> RequiredLegalGateState::load()
{
    QPointer<LegalDocumentsSource> source = m_source;
    // Named: GCC 12 destroys a temporary made inside co_await twice.
    std::function<QCoro::Task<QJsonObject>()> call = [source]() -> QCoro::Task<QJsonObject> {
        // LegalLoad::run() catches this and records a failed load, so a missing source shows up as
        // LoadStatus::Failed.
        if (!source)
            throw std::runtime_error("the gate has no source");
        co_return co_await source->loadCatalog();
    };
    const bool applied = co_await m_load.run(this, std::move(call));
    // applied has to come first: false can mean that this object is gone, and then m_finished must
    // not be read. It is also false when a newer load or a shown catalogue replaced this one.
    if (!applied || m_finished)
        co_return;
    // After a failed load the earlier value is still held, so the record taken here stays the
    // earlier one too.
    m_participationSeen = participation();
    Q_EMIT changed();
}

void RequiredLegalGateState::show(const QJsonObject &catalog)
{
    // Replaces the value and the permission record together, so that a submit confirms the record
    // belonging to the catalogue on screen. Callers emit changed() once their other members are
    // set.
    m_load.show(catalog);
    m_participationSeen = participation();
}

void RequiredLegalGateState::finishAccepted()
{
    if (m_finished)
        return;
    // Set before the signals, so a handler that calls submit() or refresh() in response finds the
    // gate finished; the check above keeps accepted() to a single emission.
    m_finished = true;
    Q_EMIT changed();
    Q_EMIT accepted();
}

void RequiredLegalGateState::setMessage(const QString &message)
{
    m_message = message;
    Q_EMIT changed();
}

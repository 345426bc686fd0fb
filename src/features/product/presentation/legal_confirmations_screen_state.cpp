/*
 * Drives the screen where a player reads legal documents and accepts or withdraws them. The
 * catalogue comes in through m_load, whose changed signal rebuilds the card rows; the user's
 * actions alter the sets of opened revisions, ticks and kept requests, and update() rebuilds the
 * rows from them again. A consent goes through a fixed path: open the document, close it, tick the
 * box, save. decide() sends one decision at a time, with m_busy as the lock, and a request without
 * a confirmed outcome is kept so that it can be repeated unchanged. The source must be set before
 * start().
 */
#include "features/product/presentation/legal_confirmations_screen_state.h"

#include "core/async/late_answer_guard.h"
#include "core/format/json_read.h"
#include "core/network/request_ids.h"
#include "features/product/data/product_failure.h"
#include "features/product/presentation/legal_catalog.h"
#include "features/product/presentation/legal_documents_source.h"
#include "features/product/presentation/legal_rows_model.h"

namespace {

const QString kAccept = QStringLiteral("ACCEPT");
const QString kWithdraw = QStringLiteral("WITHDRAW");

QString codeOf(const QJsonObject &document) { return LegalCatalog::text(document.value(QStringLiteral("code"))); }
QString revisionOf(const QJsonObject &document) { return LegalCatalog::text(document.value(QStringLiteral("revisionId"))); }
QString versionOf(const QJsonObject &document) { return LegalCatalog::text(document.value(QStringLiteral("version"))); }

} // namespace

LegalConfirmationsScreenState::LegalConfirmationsScreenState(QObject *parent)
    : QObject(parent),
      m_cards(new LegalRowsModel({QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("statusLine"),
                                  QStringLiteral("readEnabled"), QStringLiteral("boxShown"), QStringLiteral("boxChecked"),
                                  QStringLiteral("boxEnabled"), QStringLiteral("boxHint"), QStringLiteral("saveShown"),
                                  QStringLiteral("saveText"), QStringLiteral("saveEnabled"), QStringLiteral("withdrawShown"),
                                  QStringLiteral("withdrawEnabled")},
                                 this)),
      m_load(new LoadState(this))
{
    // The member is read before the first co_await and only locals are used after it, so the
    // waiting loader does not depend on this object. Without a source it throws, and the load
    // fails.
    m_load->setLoader([this]() -> QCoro::Task<QVariant> {
        QPointer<LegalDocumentsSource> source = m_source;
        if (!source)
            throw std::runtime_error("the page has no source");
        const QJsonObject catalog = co_await source->loadCatalog();
        co_return QVariant(catalog);
    });
    connect(m_load, &LoadState::changed, this, &LegalConfirmationsScreenState::update);
}

LegalConfirmationsScreenState::~LegalConfirmationsScreenState() = default;

void LegalConfirmationsScreenState::setSource(LegalDocumentsSource *source)
{
    if (source == m_source)
        return;
    // Does not load anything by itself: the next start() or retry() uses the new source.
    m_source = source;
    Q_EMIT sourceChanged();
}

void LegalConfirmationsScreenState::start()
{
    // Only the first call loads, even if that load failed; after a failure the way on is retry().
    if (m_started)
        return;
    m_started = true;
    load();
}

void LegalConfirmationsScreenState::retry() { load(); }

LegalConfirmationsScreenState::LoadStatus LegalConfirmationsScreenState::loadStatus() const
{
    switch (m_load->shown()) {
    case LoadState::Status::Failed:
        return LoadStatus::Failed;
    case LoadState::Status::Ready:
        return LoadStatus::Loaded;
    // Whatever is neither failed nor ready is shown as loading.
    default:
        return LoadStatus::Loading;
    }
}

bool LegalConfirmationsScreenState::enabled() const { return JsonRead::isTrue(data(), QStringLiteral("enabled")); }

// Cards are built one per document in the same order, so a card's row is also the document's
// index. That holds only until the next reload, which is why decide() goes by the code once it has
// started.
std::optional<QJsonObject> LegalConfirmationsScreenState::document(int row) const
{
    const QList<QJsonObject> documents = LegalCatalog::documents(data());
    if (row < 0 || row >= documents.size())
        return std::nullopt;
    return documents.at(row);
}

QList<QVariantMap> LegalConfirmationsScreenState::cardRows() const
{
    const bool switchedOn = enabled();
    QList<QVariantMap> rows;
    for (const QJsonObject &document : LegalCatalog::documents(data())) {
        const QString code = codeOf(document);
        const bool published = JsonRead::isTrue(document, QStringLiteral("published"));
        const bool accepted = JsonRead::isTrue(document, QStringLiteral("accepted"));
        // Reading is remembered by revision, while ticks and kept requests go by code. When a
        // document gets a new revision id, it has to be opened again before it can be ticked or
        // newly saved.
        const bool opened = m_openedRevisions.contains(revisionOf(document));
        const bool kept = m_keptBodies.contains(code);
        const bool ticked = m_ticked.contains(code);
        QString status;
        if (!published)
            status = QStringLiteral("Ещё не опубликован");
        else if (accepted)
            status = QStringLiteral("Подтверждено • редакция ") + versionOf(document);
        else
            status = QStringLiteral("Редакция ") + versionOf(document) + QStringLiteral(" • не подтверждено");
        // For a published, unaccepted document the box and the save button show at first but are
        // disabled; closing the opened page enables the box, and a tick enables saving. A kept
        // request overrides this: the box and the withdraw button disappear and the save button
        // repeats the request. It shows even on an accepted document, because an unconfirmed
        // withdrawal is repeated through it too.
        rows.append(QVariantMap{
            {QStringLiteral("code"), code},
            {QStringLiteral("title"), LegalCatalog::screenTitle(code)},
            {QStringLiteral("statusLine"), status},
            {QStringLiteral("readEnabled"), published && !m_busy},
            {QStringLiteral("boxShown"), switchedOn && published && !accepted && !kept},
            {QStringLiteral("boxChecked"), ticked},
            {QStringLiteral("boxEnabled"), opened && !m_busy},
            {QStringLiteral("boxHint"), opened ? QString() : QStringLiteral("Сначала откройте документ")},
            {QStringLiteral("saveShown"), switchedOn && ((published && !accepted) || kept)},
            {QStringLiteral("saveText"), kept ? QStringLiteral("Повторить сохранение") : QStringLiteral("Сохранить подтверждение")},
            {QStringLiteral("saveEnabled"), !m_busy && (kept || (opened && ticked))},
            {QStringLiteral("withdrawShown"),
             switchedOn && (accepted || document.value(QStringLiteral("previousGrant")).isObject()) && !kept},
            {QStringLiteral("withdrawEnabled"), !m_busy},
        });
    }
    return rows;
}

void LegalConfirmationsScreenState::update()
{
    // The rows are replaced before the signal, so whoever reacts to changed() already sees the new
    // cards.
    m_cards->setRows(cardRows());
    Q_EMIT changed();
}

void LegalConfirmationsScreenState::openDocument(int row)
{
    const std::optional<QJsonObject> found = document(row);
    if (!found || m_busy || !JsonRead::isTrue(*found, QStringLiteral("published")))
        return;
    const QString title = JsonRead::string(*found, QStringLiteral("title"));
    // Only noted here; the revision counts as read when the page is closed.
    m_openedRevision = revisionOf(*found);
    m_openedPage = QVariantMap{{QStringLiteral("heading"), title.isEmpty() ? LegalCatalog::screenTitle(codeOf(*found)) : title},
                               {QStringLiteral("version"), QStringLiteral("Редакция ") + versionOf(*found)},
                               {QStringLiteral("text"), JsonRead::string(*found, QStringLiteral("content"))}};
    Q_EMIT openedPageChanged();
}

void LegalConfirmationsScreenState::closeDocument()
{
    // An opened page has three entries, so an empty map means that none is open, and a second
    // close does nothing.
    if (m_openedPage.isEmpty())
        return;
    m_openedPage.clear();
    m_openedRevisions.insert(m_openedRevision);
    Q_EMIT openedPageChanged();
    update();
}

void LegalConfirmationsScreenState::toggle(int row)
{
    const std::optional<QJsonObject> found = document(row);
    if (!found || m_busy)
        return;
    // Applies the same conditions the card shows, so a call for a hidden or disabled box cannot
    // tick an unread document.
    const QVariantMap card = m_cards->row(row);
    if (!card.value(QStringLiteral("boxShown")).toBool() || !card.value(QStringLiteral("boxEnabled")).toBool())
        return;
    const QString code = codeOf(*found);
    // remove() returns true when the code was in the set, so this one call both tests and unticks;
    // the insert runs only for a code that was not ticked.
    if (!m_ticked.remove(code))
        m_ticked.insert(code);
    update();
}

void LegalConfirmationsScreenState::save(int row)
{
    if (row < 0 || row >= m_cards->count() || !m_cards->row(row).value(QStringLiteral("saveEnabled")).toBool())
        return;
    const QString code = m_cards->row(row).value(QStringLiteral("code")).toString();
    // A kept action wins over ACCEPT: after an unconfirmed withdrawal this button sends WITHDRAW
    // again, not a consent.
    decide(row, m_keptActions.value(code, kAccept));
}

void LegalConfirmationsScreenState::withdraw(int row)
{
    // withdrawShown is false while a request is kept, so a withdrawal cannot end up resending a
    // kept acceptance. The busy check is left to decide().
    if (row < 0 || row >= m_cards->count() || !m_cards->row(row).value(QStringLiteral("withdrawShown")).toBool())
        return;
    decide(row, kWithdraw);
}

OrderedJsonObject LegalConfirmationsScreenState::bodyFor(const QJsonObject &document, const QString &action)
{
    const QString code = codeOf(document);
    // The stored body is returned whole, with its first requestId, and the action argument is
    // ignored. A new id would make the repeat look like a separate decision.
    if (const auto kept = m_keptBodies.constFind(code); kept != m_keptBodies.cend())
        return kept.value();
    QJsonObject source = document;
    // A withdrawal has to name the revision that was granted, so the fields of previousGrant
    // replace the document's own. With the document at "r2" and the previous grant at "r1", "r1"
    // is sent. Without a previous grant the document's values stay.
    if (action == kWithdraw) {
        const QJsonObject previous = JsonRead::object(document, QStringLiteral("previousGrant"));
        for (auto it = previous.begin(); it != previous.end(); ++it)
            source.insert(it.key(), it.value());
    }
    OrderedJsonObject body;
    body.insert(QStringLiteral("requestId"), newRequestId());
    body.insert(QStringLiteral("code"), code);
    body.insert(QStringLiteral("revisionId"), source.value(QStringLiteral("revisionId")));
    body.insert(QStringLiteral("digest"), source.value(QStringLiteral("digest")));
    body.insert(QStringLiteral("action"), action);
    // Stored before anything is sent, so that a lost answer still leaves the request available.
    // The body and the action are always stored and removed together.
    m_keptBodies.insert(code, body);
    m_keptActions.insert(code, action);
    return body;
}

QCoro::Task<void> LegalConfirmationsScreenState::decide(int row, QString action)
{
    const std::optional<QJsonObject> found = document(row);
    if (!found || m_busy)
        co_return;
    const QString code = codeOf(*found);
    OrderedJsonObject body = bodyFor(*found, action);
    // Read after bodyFor(), which has stored the action or found an older one; it is the action
    // really in the body and may differ from the argument.
    const QString sentAction = m_keptActions.value(code, action);
    m_busy = true;
    m_message.clear();
    // Shows the controls as disabled before the wait begins.
    update();

    const LateAnswerGuard guard(this);
    QPointer<LegalDocumentsSource> source = m_source;
    std::optional<QString> failureCode;
    bool failed = false;
    try {
        // A missing source takes the same way as a refusal, so the request stays kept and can be
        // repeated.
        if (!source)
            throw ProductFailure();
        co_await source->confirm(std::move(body));
    } catch (const ProductFailure &failure) {
        failed = true;
        failureCode = failure.code();
    } catch (...) {
        // Any other exception has no server code, and the empty failureCode selects the sentence
        // about the missing confirmation.
        failed = true;
    }
    // The screen may have been closed during the wait. Up to here only locals are touched after
    // the co_await; members may be used only once this check has passed.
    if (!guard)
        co_return;
    if (!failed) {
        // The outcome is known, so the next decision on this code must get a new request id.
        m_keptBodies.remove(code);
        m_keptActions.remove(code);
        m_ticked.remove(code);
        m_message = sentAction == kWithdraw ? QStringLiteral("Отзыв сохранён.") : QStringLiteral("Подтверждение сохранено.");
        load();
    } else {
        // The kept request refers to an outdated state, so repeating it is pointless. Opened
        // revisions and ticks are cleared for all documents, not just this one, and the player
        // reads and ticks again after the reload. On other failures the request stays kept, as the
        // server may have carried it out without its answer arriving.
        if (failureCode && LegalCatalog::isChangedCode(*failureCode)) {
            m_keptBodies.remove(code);
            m_keptActions.remove(code);
            m_openedRevisions.clear();
            m_ticked.clear();
            load();
        }
        m_message = LegalCatalog::decisionSentence(failureCode);
    }
    // Released on success and failure alike, and followed by update(), since the rows built
    // earlier still have their buttons disabled.
    m_busy = false;
    update();
}

// The cards do not change through this call directly but through the changed signal connected in
// the constructor.
void LegalConfirmationsScreenState::load() { m_load->reload(); }

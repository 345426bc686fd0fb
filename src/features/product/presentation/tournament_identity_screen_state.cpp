/*
 * Loads the player's tournament identity state through a LoadState and derives what the page shows
 * from that one JSON value plus a few flags. start() runs the first load, view() picks the panel
 * from the result, and press() reaches decide() only while the form is shown. decide() sends a
 * request body that it keeps across failed attempts, and a success or a changed-identity refusal
 * drops that body and reloads. Loads and decisions both go through the source, held by a QPointer,
 * so each checks it for null first.
 */
#include "features/product/presentation/tournament_identity_screen_state.h"

#include "core/async/late_answer_guard.h"
#include "core/format/json_read.h"
#include "core/network/request_ids.h"
#include "features/product/data/product_failure.h"
#include "features/product/presentation/legal_catalog.h"
#include "features/product/presentation/legal_documents_source.h"

TournamentIdentityScreenState::TournamentIdentityScreenState(QObject *parent)
    : QObject(parent), m_load(new LoadState(this))
{
    // Reads m_source when a load runs, not at construction, so a source set later is the one used.
    // After the wait the coroutine touches only its local result, not this object.
    m_load->setLoader([this]() -> QCoro::Task<QVariant> {
        QPointer<LegalDocumentsSource> source = m_source;
        if (!source)
            throw std::runtime_error("the page has no source");
        const QJsonObject state = co_await source->tournamentIdentity();
        co_return QVariant(state);
    });
    connect(m_load, &LoadState::changed, this, &TournamentIdentityScreenState::changed);
}

QString TournamentIdentityScreenState::failureSentence(const std::optional<QString> &code)
{
    // No code also covers exceptions other than ProductFailure, such as the one decide() throws
    // without a source.
    if (!code)
        return QStringLiteral("Нет ответа сервера. Повторите попытку.");
    if (*code == QLatin1String("TOURNAMENT_IDENTITY_CHANGED"))
        return QStringLiteral("Данные изменились. Проверьте их и подтвердите заново.");
    return QStringLiteral("Не удалось сохранить. Повторите попытку.");
}

void TournamentIdentityScreenState::setSource(LegalDocumentsSource *source)
{
    if (source == m_source)
        return;
    // Setting a source starts no load; the next load or decision picks it up.
    m_source = source;
    Q_EMIT sourceChanged();
}

void TournamentIdentityScreenState::start()
{
    // The flag guards only the first load, so retry() can load again at will.
    if (m_started)
        return;
    m_started = true;
    load();
}

void TournamentIdentityScreenState::retry() { load(); }

TournamentIdentityScreenState::View TournamentIdentityScreenState::view() const
{
    // After a failure the panel stays until the retry answers; after a success every reload
    // shows the spinner.
    if (m_load->shown() == LoadState::Status::Failed)
        return View::Failed;
    if (m_load->isLoading() || !m_load->hasValue())
        return View::Loading;
    // From here the order is a priority: a disabled answer is Unavailable even with parentRequired
    // set, and parentRequired wins over a missing snapshot.
    if (!JsonRead::isTrue(data(), QStringLiteral("enabled")))
        return View::Unavailable;
    if (JsonRead::isTrue(data(), QStringLiteral("parentRequired")))
        return View::ParentRequired;
    if (!data().value(QStringLiteral("snapshot")).isObject())
        return View::NoSnapshot;
    return View::Form;
}

QString TournamentIdentityScreenState::notice() const
{
    switch (view()) {
    case View::Unavailable:
        return QStringLiteral("Подтверждение пока недоступно.");
    case View::ParentRequired:
        return confirmed() ? QStringLiteral("Показ данных уже подтверждён.")
                           : QStringLiteral("За ребёнка подтверждение даёт родитель в разделе «Семья».");
    case View::NoSnapshot:
        return QStringLiteral("Сначала заполните имя, фамилию и город в профиле.");
    default:
        return QString();
    }
}

QString TournamentIdentityScreenState::identityLine() const
{
    const QJsonObject snapshot = JsonRead::object(data(), QStringLiteral("snapshot"));
    return LegalCatalog::text(snapshot.value(QStringLiteral("displayName"))) + QStringLiteral(" · ")
           + LegalCatalog::text(snapshot.value(QStringLiteral("city")));
}

QString TournamentIdentityScreenState::explanation() const { return JsonRead::string(data(), QStringLiteral("text")); }

QString TournamentIdentityScreenState::onceText() const
{
    return QStringLiteral("Подтверждение сохраняется один раз для следующих турниров.");
}

bool TournamentIdentityScreenState::confirmed() const { return JsonRead::isTrue(data(), QStringLiteral("confirmed")); }

QString TournamentIdentityScreenState::confirmedText() const { return QStringLiteral("Показ данных подтверждён."); }

QString TournamentIdentityScreenState::buttonText() const
{
    // The label names the opposite of the loaded state, matching the accepted flag that decide()
    // sends.
    return confirmed() ? QStringLiteral("Отозвать подтверждение") : QStringLiteral("Подтвердить");
}

bool TournamentIdentityScreenState::buttonEnabled() const
{
    if (m_busy || view() != View::Form)
        return false;
    // Withdrawing needs no tick. A kept body alone also enables the button, so a failed request
    // can be repeated.
    return confirmed() || m_ticked || m_keptBody;
}

void TournamentIdentityScreenState::setTicked(bool ticked)
{
    // The box is locked while a body is kept, so the tick cannot drift from what a retry will
    // send.
    if (!boxEnabled() || ticked == m_ticked)
        return;
    m_ticked = ticked;
    Q_EMIT changed();
}

void TournamentIdentityScreenState::press()
{
    // The task is not awaited: QCoro starts it at once, and m_busy is set before its first wait,
    // so a second press finds the button off.
    if (buttonEnabled())
        decide();
}

QCoro::Task<void> TournamentIdentityScreenState::decide()
{
    if (m_busy || view() != View::Form)
        co_return;
    // The digests and the accepted flag are frozen together with the request id, so a repeat sends
    // the same content. With confirmed() false the body carries accepted true, and the other way
    // round.
    if (!m_keptBody) {
        OrderedJsonObject body;
        body.insert(QStringLiteral("requestId"), newRequestId());
        body.insert(QStringLiteral("identityDigest"),
                    JsonRead::object(data(), QStringLiteral("snapshot")).value(QStringLiteral("identityDigest")));
        body.insert(QStringLiteral("policyDigest"), data().value(QStringLiteral("policyDigest")));
        body.insert(QStringLiteral("accepted"), !confirmed());
        m_keptBody = body;
    }
    // A copy is sent because the call consumes it, while the kept one must survive a failure.
    OrderedJsonObject body = *m_keptBody;
    m_busy = true;
    m_message.clear();
    Q_EMIT changed();

    const LateAnswerGuard guard(this);
    QPointer<LegalDocumentsSource> source = m_source;
    bool failed = false;
    std::optional<QString> code;
    try {
        if (!source)
            throw std::runtime_error("the page has no source");
        co_await source->decideTournamentIdentity(std::move(body));
    } catch (const ProductFailure &failure) {
        failed = true;
        code = failure.code();
    } catch (...) {
        failed = true;
    }
    // The catch blocks write only to locals, since this object may be gone when the answer
    // arrives. Members may be touched again only past this check.
    if (!guard)
        co_return;
    // Any other failure keeps both the body and the tick, so the next press repeats the request.
    if (!failed || code == QStringLiteral("TOURNAMENT_IDENTITY_CHANGED")) {
        m_keptBody.reset();
        m_ticked = false;
        load();
    }
    // load() does not clear the message, so after a changed identity it stays through the reload
    // until the next decision.
    if (failed)
        m_message = failureSentence(code);
    m_busy = false;
    Q_EMIT changed();
}

void TournamentIdentityScreenState::load() { m_load->reload(); }

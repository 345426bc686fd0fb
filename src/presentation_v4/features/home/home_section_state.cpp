/*
 * Loads what the home section shows and turns it into values and per-day tournament models for the
 * views. The first load starts once the component is complete and clients are set; later ones
 * follow from reload(), from the section becoming visible again, or from returning from a page
 * opened here. load() gathers five responses into one JSON object, update() keeps it in m_answer
 * and rebuilds the models, and the getters read their parts of it on demand.
 */
#include "presentation_v4/features/home/home_section_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/format/iso_date_time.h"
#include "features/auth/application/auth_controller.h"
#include "presentation_v4/product_sections/product_format.h"
#include "presentation_v4/product_sections/r4_edit_profile_screen_state.h"
#include "presentation_v4/v4_design_system/r4_layout.h"

#include <QJsonArray>
#include <QLocale>

#include <algorithm>
#include <exception>

namespace {

// Sort key for upcomingDays(). A missing or null start becomes the word "null", which sorts after
// texts that begin with a digit, so undated tournaments come last.
QString startText(const QJsonObject &tournament)
{
    const QJsonValue start = tournament.value(QStringLiteral("startAt"));
    return start.isUndefined() || start.isNull() ? QStringLiteral("null") : ProductFormat::text(start);
}

} // namespace

HomeSectionState::HomeSectionState(QObject *parent) : QObject(parent)
{
    // The error text is always empty because the section shows a failure as a panel state, not as
    // a message.
    m_data = new LoadState([this] { return load(); }, [](std::exception_ptr) { return QString(); }, this);
    connect(m_data, &LoadState::changed, this, &HomeSectionState::update);
}

HomeSectionState::~HomeSectionState() = default;

void HomeSectionState::setClients(ProductClients *clients)
{
    if (clients == m_clients)
        return;
    m_clients = clients;
    Q_EMIT clientsChanged();
    // Starts the first load only. Clients replaced after that are used by the next reload, since
    // load() reads m_clients when it runs.
    start();
}

void HomeSectionState::componentComplete()
{
    m_complete = true;
    start();
}

// Called from both setClients() and componentComplete(), whichever comes last: the earlier call
// finds a condition unmet and returns, and m_started keeps the first load from being started
// twice.
void HomeSectionState::start()
{
    if (m_started || !m_complete || !m_clients)
        return;
    m_started = true;
    m_data->reload();
}

void HomeSectionState::setSectionVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT sectionVisibleChanged();
    // Before the first load there is nothing to refresh, and start() will load anyway.
    if (visible && m_started)
        reload();
}

void HomeSectionState::reload() { m_data->reload(); }

QCoro::Task<QVariant> HomeSectionState::load()
{
    // The session stays in the coroutine's frame, which keeps the two references below valid
    // across every await.
    const SignedInClients session = co_await ProductClients::signedIn(m_clients);
    const std::shared_ptr<ProductClientSet> &set = session.set;
    const QString &token = session.token;

    // All five leave together; every one is awaited before a failure is passed on.
    QCoro::Task<QJsonObject> profile = set->product().profile(token);
    QCoro::Task<QJsonObject> catalogue = set->tournaments.catalogPages(token);
    QCoro::Task<QJsonObject> news = set->product().news(token);
    QCoro::Task<QJsonObject> leagues = set->tournaments.leagues(token);
    QCoro::Task<QJsonObject> promotion = set->product().homePromotion(token);

    QJsonObject answer;
    std::exception_ptr failure;
    try {
        answer.insert(QStringLiteral("profile"), co_await profile);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        answer.insert(QStringLiteral("catalogue"), co_await catalogue);
    } catch (...) {
        // The first failure wins: if profile and catalogue both fail, the caller sees the
        // profile's exception.
        if (!failure)
            failure = std::current_exception();
    }
    try {
        answer.insert(QStringLiteral("news"), co_await news);
    } catch (...) {
        // The extra flag lets newsUnavailable() tell a failed request from a list that is really
        // empty.
        answer.insert(QStringLiteral("news"), QJsonObject{{QStringLiteral("items"), QJsonArray()},
                                                          {QStringLiteral("unavailable"), true}});
    }
    try {
        answer.insert(QStringLiteral("leagues"), co_await leagues);
    } catch (...) {
        answer.insert(QStringLiteral("leagues"), QJsonObject{{QStringLiteral("leagues"), QJsonArray()}});
    }
    try {
        answer.insert(QStringLiteral("promotion"), co_await promotion);
    } catch (...) {
        answer.insert(QStringLiteral("promotion"), QJsonObject());
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return QVariant(answer);
}

// Runs on each change of the load state. Ready and Failed both rebuild the models, Failed from an
// empty answer so that no old tournaments remain; other states only notify and leave the models
// alone.
void HomeSectionState::update()
{
    if (m_data->status() == LoadState::Status::Ready)
        m_answer = m_data->value().toJsonObject();
    else if (m_data->status() == LoadState::Status::Failed)
        m_answer = {};
    else {
        Q_EMIT changed(); // a reload keeps what shows
        return;
    }

    // The views still hold the old lists until they see the new ones.
    for (TournamentListModel *model : std::as_const(m_models))
        model->deleteLater();
    m_models.clear();
    m_groups.clear();
    const QHash<QString, QString> names = ProductFormat::leagueNames(part("leagues"));
    bool any = false;
    for (const Day &day : upcomingDays(part("catalogue"), &any)) {
        auto *model = new TournamentListModel(this);
        model->setAccent(R4Layout::mint());
        model->setTournaments(day.tournaments, names);
        m_models.append(model);
        m_groups.append(QVariantMap{{QStringLiteral("heading"), dayHeading(day.date)},
                                    {QStringLiteral("model"), QVariant::fromValue(model)}});
    }
    // Not the same as having no groups: an upcoming tournament without a readable start sets any
    // but gets no day, so m_groups can be empty while this is false.
    m_noUpcoming = !any;
    Q_EMIT changed();
}

HomeSectionState::Panel HomeSectionState::panel() const
{
    switch (m_data->shown()) {
    case LoadState::Status::Ready: return Panel::Content;
    case LoadState::Status::Failed: return Panel::Failed;
    default: return Panel::Loading;
    }
}

QString HomeSectionState::greeting() const
{
    const QJsonObject publicProfile = ProductFormat::map(part("profile").value(QStringLiteral("publicProfile")));
    const QJsonValue name = publicProfile.value(QStringLiteral("displayName"));
    // The fallback word stands in only for a missing or null name.
    const QString shown = name.isUndefined() || name.isNull() ? QStringLiteral("игрок") : ProductFormat::text(name);
    return QStringLiteral("Привет, %1!").arg(shown);
}

QString HomeSectionState::avatarKey() const
{
    return ProductFormat::text(ProductFormat::map(part("profile").value(QStringLiteral("publicProfile"))).value(QStringLiteral("avatarKey")));
}

namespace {
// The response holds the promotion under a key of the same name, so the part named "promotion" has
// to be opened once more.
QJsonObject promotionOf(const QJsonObject &answer) { return ProductFormat::map(answer.value(QStringLiteral("promotion"))); }
} // namespace

bool HomeSectionState::promotionShown() const
{
    // Compared with a JSON true, so a missing value, the text "true" or the number 1 does not
    // publish the promotion.
    return promotionOf(part("promotion")).value(QStringLiteral("published")) == QJsonValue(true);
}

QString HomeSectionState::promotionTitle() const { return ProductFormat::text(promotionOf(part("promotion")).value(QStringLiteral("title"))); }
QString HomeSectionState::promotionBody() const { return ProductFormat::text(promotionOf(part("promotion")).value(QStringLiteral("body"))); }

// Looks only at whether there is any text, so it can be true while promotionPicture() is empty,
// for instance for a plain http URL that safePicture() rejects.
bool HomeSectionState::promotionHasPicture() const
{
    return !ProductFormat::text(promotionOf(part("promotion")).value(QStringLiteral("imageUrl"))).isEmpty();
}

QUrl HomeSectionState::promotionPicture() const
{
    return safePicture(ProductFormat::text(promotionOf(part("promotion")).value(QStringLiteral("imageUrl"))));
}

// Lets through only well-formed https URLs with a host and returns an empty URL for the rest.
// Strict parsing matters here, because the tolerant mode would repair malformed text instead of
// rejecting it.
QUrl HomeSectionState::safePicture(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || parsed.host().isEmpty())
        return {};
    return parsed;
}

QVariantList HomeSectionState::news() const
{
    QVariantList out;
    for (const QJsonObject &item : ProductFormat::maps(part("news").value(QStringLiteral("items")))) {
        if (out.size() == newsShown)
            break;
        out.append(QVariantMap{{QStringLiteral("title"), ProductFormat::text(item.value(QStringLiteral("title")))},
                               {QStringLiteral("excerpt"), ProductFormat::text(item.value(QStringLiteral("excerpt")))},
                               {QStringLiteral("slug"), ProductFormat::text(item.value(QStringLiteral("slug")))}});
    }
    return out;
}

bool HomeSectionState::newsUnavailable() const { return part("news").value(QStringLiteral("unavailable")) == QJsonValue(true); }

// Drops finished and cancelled tournaments, sorts the rest by start and groups them by local
// calendar day. Days appear in the order in which the sorted list first reaches them.
QList<HomeSectionState::Day> HomeSectionState::upcomingDays(const QJsonObject &catalogue, bool *anyUpcoming)
{
    // The list is taken from "tournaments" when that key exists, otherwise from "items".
    const QJsonValue list = catalogue.contains(QStringLiteral("tournaments")) ? catalogue.value(QStringLiteral("tournaments"))
                                                                              : catalogue.value(QStringLiteral("items"));
    QList<QJsonObject> upcoming;
    for (const QJsonObject &t : ProductFormat::maps(list)) {
        const QJsonValue status = t.value(QStringLiteral("status"));
        if (status == QJsonValue(QStringLiteral("FINISHED")) || status == QJsonValue(QStringLiteral("CANCELLED")))
            continue;
        upcoming.append(t);
    }
    // Counted before the starts are parsed, so tournaments whose start cannot be read still count
    // as upcoming.
    if (anyUpcoming)
        *anyUpcoming = !upcoming.isEmpty();
    // The stable sort keeps the catalogue's order among tournaments with the same start text.
    std::stable_sort(upcoming.begin(), upcoming.end(),
                     [](const QJsonObject &a, const QJsonObject &b) { return startText(a) < startText(b); });

    QList<Day> days;
    for (const QJsonObject &t : upcoming) {
        const std::optional<QDateTime> start = IsoDateTime::parse(ProductFormat::text(t.value(QStringLiteral("startAt"))));
        if (!start)
            continue;
        // The day is the player's, not UTC's: a start at 22:30 UTC is 01:30 at UTC+3 and belongs
        // to the next day.
        const QDate date = start->toLocalTime().date();
        auto day = std::find_if(days.begin(), days.end(), [&](const Day &d) { return d.date == date; });
        if (day == days.end())
            days.append(Day{date, {t}});
        else
            day->tournaments.append(t);
    }
    return days;
}

QString HomeSectionState::dayHeading(const QDate &date)
{
    return QLocale(QLocale::Russian, QLocale::Russia).toString(date, QLocale::LongFormat);
}

void HomeSectionState::pushThenReload(QQmlComponent *page, QVariantMap properties)
{
    if (!page)
        return;
    // The lambda captures nothing on purpose. Its closure is destroyed at the end of this
    // statement while the coroutine may still be suspended, so captures would dangle; parameters
    // are copied into the coroutine's frame.
    [](HomeSectionState *owner, QVariant page, QVariantMap properties) -> QCoro::Task<void> {
        const LateAnswerGuard guard(owner);
        co_await Navigator::instance()->pushForResult(page, properties);
        // The guard is tested first because owner may have been destroyed while the page was open.
        // A hidden section skips the reload, since setSectionVisible() does it when the section is
        // shown again.
        if (guard && owner->m_visible)
            owner->reload();
    }(this, QVariant::fromValue(page), properties);
}

void HomeSectionState::openTournament(const QString &tournamentId)
{
    // A tournament marked previewOnly has no page to open, so the tap is ignored. An id that is
    // not in the list is still opened.
    for (const QJsonObject &t : ProductFormat::maps(part("catalogue").value(QStringLiteral("tournaments")))) {
        if (ProductFormat::text(t.value(QStringLiteral("tournamentId"))) == tournamentId
            && t.value(QStringLiteral("previewOnly")) == QJsonValue(true))
            return;
    }
    if (m_clients)
        pushThenReload(m_detailPage, m_clients->tournamentPage(tournamentId));
}

void HomeSectionState::editProfile()
{
    if (!m_clients)
        return;
    // Same pattern as pushThenReload(): no captures, and the guard is checked before owner is
    // used. The profile is copied in, so a reload in the meantime cannot change what the editor
    // was given.
    [](HomeSectionState *owner, ProductClients *clients, QJsonObject profile) -> QCoro::Task<void> {
        const LateAnswerGuard guard(owner);
        co_await R4EditProfileScreenState::open(clients->controller(), clients->product(), profile, false);
        if (guard && owner->m_visible)
            owner->reload();
    }(this, m_clients, part("profile"));
}

// The task is dropped without being awaited; the coroutine runs on by itself and reports its own
// failures through message().
void HomeSectionState::openNews(const QString &slug) { openNewsTask(slug); }

QCoro::Task<void> HomeSectionState::openNewsTask(QString slug)
{
    if (!m_clients || !m_clients->controller())
        co_return;
    // Holding the shared set keeps it alive through both requests, even if the clients switch to
    // another set meanwhile.
    const std::shared_ptr<ProductClientSet> set = m_clients->set();
    const QPointer<AuthController> controller = m_clients->controller();
    const LateAnswerGuard guard(this);
    try {
        const QString token = co_await controller->validAccessToken();
        const QJsonObject item = co_await set->product().newsDetail(token, slug);
        // Both awaits may outlast this object, the section's visibility or the page component, so
        // all three are checked before navigating. The guard comes first because the members can
        // be read only while the object exists.
        if (!guard || !m_visible || !m_newsPage)
            co_return;
        QVariantMap properties;
        properties.insert(QStringLiteral("news"), item.toVariantMap());
        Navigator::instance()->push(QVariant::fromValue(m_newsPage.data()), properties);
    } catch (const std::exception &) {
        // A failure that arrives after the player has left the section is dropped silently.
        if (guard && m_visible)
            Q_EMIT message(QStringLiteral("Не удалось открыть новость. Попробуйте ещё раз."));
    }
}

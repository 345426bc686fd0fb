/*
 * Runs a three-tab tournament list: it loads the selected tab, keeps the last answer per tab in
 * m_cache and fills that tab's model with what passes search and filters. Loading starts once both
 * the clients and componentComplete have arrived. First loads, tab changes and retries go through
 * m_data; timer ticks, returns to view and closed pages go through refreshTask, which leaves the
 * list standing while it waits. Both paths meet in loadSelected, where m_sequence numbers the
 * loads so that an overtaken answer is dropped. updateList is the one place that writes a model
 * and then emits changed.
 */
#include "presentation_v4/features/tournaments/tournaments_section_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "features/auth/application/auth_controller.h"
#include "platform/clock.h"
#include "presentation_v4/features/tournaments/tournament_filter_sheet_state.h"
#include "presentation_v4/product_sections/completed_load.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QJsonArray>

#include <exception>
#include <vector>

namespace {

const QString statusKey = QStringLiteral("status");

} // namespace

TournamentsSectionState::TournamentsSectionState(QObject *parent) : QObject(parent)
{
    for (auto &model : m_models)
        model = new TournamentListModel(this);
    m_data = new LoadState([this] { return loadData(); }, [](std::exception_ptr) { return QString(); }, this);
    // Each state change of the load rebuilds the selected list, so the code that starts a load
    // need not call updateList itself.
    connect(m_data, &LoadState::changed, this, &TournamentsSectionState::updateList);
    connect(AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &TournamentsSectionState::lifecycleChanged);
}

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr holding one
// needs the full type to destroy it.
TournamentsSectionState::~TournamentsSectionState() = default;

void TournamentsSectionState::setClients(ProductClients *clients)
{
    if (clients == m_clients)
        return;
    m_clients = clients;
    Q_EMIT clientsChanged();
    start();
}

void TournamentsSectionState::componentComplete()
{
    m_complete = true;
    start();
}

void TournamentsSectionState::start()
{
    // Called from both the setter and componentComplete, since either may come last. m_started
    // lets the first load and the timer begin once only; clients set later are picked up by the
    // next load, which reads m_clients afresh.
    if (m_started || !m_complete || !m_clients)
        return;
    m_started = true;
    // A tick that finds the section hidden does nothing; setSectionVisible makes up for it with a
    // refresh on return.
    m_poll = Clock::current().startTimer(pollMs, true, this, [this] {
        if (m_visible)
            refresh();
    });
    // Set before the reload, because a change signalled by the load runs updateList, and
    // shownValue compares the two tabs.
    m_dataTab = m_selected;
    m_data->reload();
}

void TournamentsSectionState::setSectionVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT sectionVisibleChanged();
    // Before the start there is nothing to refresh: start() makes the first load itself, visible
    // or not.
    if (visible && m_started)
        refresh();
}

void TournamentsSectionState::lifecycleChanged(AppLifecycle::State state)
{
    // Coming back to the foreground refreshes at once rather than at the next tick.
    if (state == AppLifecycle::State::Resumed && m_visible && m_started)
        refresh();
}

void TournamentsSectionState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Searching asks the server nothing; the answer already held is filtered again.
    updateList();
}

void TournamentsSectionState::setFilters(const R4TournamentFilters &filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    updateList();
}

TournamentListModel *TournamentsSectionState::model(int tab) const
{
    return tab >= 0 && tab < tabCount ? m_models[tab] : nullptr;
}

std::optional<QJsonObject> TournamentsSectionState::shownValue() const
{
    // The load's value counts only if it was made for the selected tab. Otherwise the tab's cached
    // answer stands in, so a tab seen before shows its old list while its new load runs or after
    // it fails.
    if (m_data->status() == LoadState::Status::Ready && m_dataTab == m_selected)
        return m_data->value().toJsonObject();
    const auto cached = m_cache.constFind(m_selected);
    if (cached == m_cache.constEnd())
        return std::nullopt;
    return *cached;
}

QList<QJsonObject> TournamentsSectionState::listed() const
{
    QList<QJsonObject> out;
    const std::optional<QJsonObject> value = shownValue();
    if (!value)
        return out;
    const QString query = m_query.toLower();
    // Taken once, so that every tournament in the pass is judged against the same moment.
    const QDateTime now = Clock::current().now().toLocalTime();
    for (const QJsonObject &t : ProductFormat::maps(value->value(QStringLiteral("tournaments")))) {
        if (!query.isEmpty() && !ProductFormat::text(t.value(QStringLiteral("title"))).toLower().contains(query))
            continue;
        if (!m_filters.accepts(t, now))
            continue;
        // The catalogue of tab 0 hides ended and called-off tournaments; one without a status
        // stays. Tab 2 needs no such check, as its request already asks for FINISHED.
        const QJsonValue status = t.value(statusKey);
        if (m_selected == 0 && (status == QJsonValue(QStringLiteral("FINISHED")) || status == QJsonValue(QStringLiteral("CANCELLED"))))
            continue;
        // The loads behind tab 1 fetch whole catalogues, so this check is what narrows them to the
        // player's own. A missing registrationStatus drops the tournament.
        if (m_selected == 1 && t.value(QStringLiteral("registrationStatus")) != QJsonValue(QStringLiteral("REGISTERED")))
            continue;
        out.append(t);
    }
    return out;
}

TournamentsSectionState::Panel TournamentsSectionState::panel() const
{
    // Any answer, even a cached one, outranks a failure: Failed and Loading appear only when the
    // tab has nothing to show.
    if (!shownValue())
        return m_data->status() == LoadState::Status::Failed ? Panel::Failed : Panel::Loading;
    // Counts the model's rows, so the model must be filled before changed is emitted, as
    // updateList does.
    return m_models[m_selected]->rowCount() == 0 ? Panel::Empty : Panel::List;
}

QString TournamentsSectionState::emptyTitle() const
{
    return m_selected == 1 ? QStringLiteral("Вы пока не записаны на турниры") : QStringLiteral("Турниры не найдены");
}

QString TournamentsSectionState::emptyMessage() const
{
    return offersReset() ? QStringLiteral("Измените поиск или фильтры.") : QStringLiteral("Новые игры появятся здесь.");
}

void TournamentsSectionState::updateList()
{
    // Only the selected tab's model is written. The others keep their rows until their tab is
    // selected and updated.
    m_models[m_selected]->setTournaments(listed(), m_leagueNames);
    Q_EMIT changed();
}

void TournamentsSectionState::selectTab(int tab)
{
    if (tab < 0 || tab >= tabCount)
        return;
    // Both are set before the reload because loadSelected reads m_selected when it starts.
    // Selecting the current tab again also reloads it.
    m_selected = tab;
    m_dataTab = tab;
    m_data->reload();
}

void TournamentsSectionState::retry()
{
    m_dataTab = m_selected;
    m_data->reload();
}

void TournamentsSectionState::resetSearchAndFilters()
{
    // The fields are cleared directly, not through the setters, so the list is rebuilt once
    // instead of twice.
    m_query.clear();
    m_filters = R4TournamentFilters::defaults;
    updateList();
}

QCoro::Task<QVariant> TournamentsSectionState::loadData() { co_return QVariant(co_await loadSelected()); }

QCoro::Task<QJsonObject> TournamentsSectionState::loadSelected()
{
    // Tab and number are taken before the wait, as both members may change during it. Say load 4
    // runs for tab 0 and the user picks tab 2, starting load 5: when 4 answers, m_sequence is 5,
    // so its result is not cached.
    const int tab = m_selected;
    const int number = ++m_sequence;
    const LateAnswerGuard guard(this);
    QJsonObject result = co_await load(tab);
    // The guard comes first: after a wait this object may be gone, and m_sequence must not be read
    // then.
    if (guard && m_sequence == number) {
        m_cache.insert(tab, result);
        // With a Ready load the list comes from m_data, whose own change signal updates it.
        if (tab == m_selected && m_data->status() != LoadState::Status::Ready)
            updateList(); // a list shown from the cache follows it
    }
    co_return result;
}

QCoro::Task<QJsonObject> TournamentsSectionState::load(int tab)
{
    const LateAnswerGuard guard(this);
    const SignedInClients session = co_await ProductClients::signedIn(m_clients);
    // Both references point into session, which lives in the coroutine's frame. The clients
    // therefore last through all the waits below, even if m_clients goes away.
    const std::shared_ptr<ProductClientSet> &set = session.set;
    const QString &token = session.token;

    try {
        const QJsonObject leagues = co_await set->tournaments.leagues(token);
        if (guard)
            m_leagueNames = ProductFormat::leagueNames(leagues); // the next update of the list uses them
    } catch (const std::exception &) {
        // The old names stay.
    }

    // From here on only the frame's own set and token are used, so no further guard check is
    // needed.
    if (tab == 0)
        co_return co_await set->tournaments.catalogPages(token);
    if (tab == 2)
        co_return co_await set->tournaments.catalogPages(token, QStringLiteral("FINISHED"));

    // "Мои": four loads at once; a tournament in more than one answer is listed more than once.
    const std::optional<QString> statuses[] = {std::nullopt, QStringLiteral("RUNNING"), QStringLiteral("FINALIZING"),
                                                QStringLiteral("FINISHED")};
    // QCoro starts a task when it is called, so filling the vector sets all the requests going
    // before the first is awaited.
    std::vector<QCoro::Task<QJsonObject>> loads;
    for (const std::optional<QString> &status : statuses)
        loads.emplace_back(set->tournaments.catalogPages(token, status));
    QJsonArray mine;
    std::exception_ptr failure;
    for (QCoro::Task<QJsonObject> &load : loads) {
        try {
            const QJsonObject answer = co_await load;
            for (const QJsonObject &t : ProductFormat::maps(answer.value(QStringLiteral("tournaments"))))
                mine.append(t);
        } catch (...) {
            // The remaining loads are still awaited after a failure, and the first one in the
            // order of statuses is kept. If RUNNING and FINISHED both fail, the RUNNING error is
            // reported.
            if (!failure)
                failure = std::current_exception();
        }
    }
    // One failed part fails the whole load, so a partial list never replaces a full one in the
    // cache.
    if (failure)
        std::rethrow_exception(failure);
    co_return QJsonObject{{QStringLiteral("tournaments"), mine}};
}

void TournamentsSectionState::refresh() { refreshTask(); }

QCoro::Task<void> TournamentsSectionState::refreshTask()
{
    // One refresh at a time: a tick that comes during a slow one is dropped, not queued.
    if (m_busy)
        co_return;
    m_busy = true;
    Q_EMIT changed();
    const LateAnswerGuard guard(this);
    try {
        const int tab = m_selected;
        QCoro::Task<QJsonObject> load = loadSelected();
        // Must be read after the call. With m_sequence at 6, loadSelected raises it to 7 before
        // its first wait, so number is 7; a tab change during the wait makes it 8 and the answer
        // is not shown.
        const int number = m_sequence; // raised by the load just started
        const QJsonObject result = co_await load;
        if (!guard)
            co_return;
        if (m_sequence == number) {
            // Set first, since completing the load triggers updateList. The completed load then
            // runs its usual loader again on the next reload.
            m_dataTab = tab;
            completeLoadWith(*m_data, QVariant(result), [this] { return loadData(); });
        }
    } catch (const std::exception &) {
        // A failed refresh changes nothing on screen; the next tick tries again.
    }
    // Reached after success and failure alike, so busy is cleared either way unless the object is
    // gone.
    if (!guard)
        co_return;
    m_busy = false;
    Q_EMIT changed();
}

void TournamentsSectionState::openFilters(QQuickItem *context) { openFiltersTask(context); }

QCoro::Task<void> TournamentsSectionState::openFiltersTask(QQuickItem *context)
{
    if (!m_clients || !m_clients->controller())
        co_return;
    // Copied so that the clients outlive the waits even if the shell goes away.
    const std::shared_ptr<ProductClientSet> set = m_clients->set();
    const QPointer<AuthController> controller = m_clients->controller();
    const QPointer<QQuickItem> where(context);
    const LateAnswerGuard guard(this);
    try {
        const QString token = co_await controller->validAccessToken();
        const QJsonObject leagues = co_await set->tournaments.leagues(token);
        if (!guard)
            co_return;
        FilterChoices choices{{QStringLiteral("all"), QStringLiteral("Любая")},
                              {QStringLiteral("open"), QStringLiteral("Открытые всем")}};
        for (const QJsonObject &league : ProductFormat::maps(leagues.value(QStringLiteral("leagues"))))
            choices.append({ProductFormat::text(league.value(QStringLiteral("code"))),
                            ProductFormat::text(league.value(QStringLiteral("name")))});
        // If the league filtered by is no longer offered, the sheet opens with all filters at
        // their defaults, not just the league. m_filters itself changes only when a choice comes
        // back.
        const bool known = std::any_of(choices.cbegin(), choices.cend(),
                                       [this](const auto &choice) { return choice.first == m_filters.league; });
        const std::optional<R4TournamentFilters> chosen =
            co_await showR4TournamentFilters(where, known ? m_filters : R4TournamentFilters::defaults, choices);
        if (guard && chosen)
            setFilters(*chosen);
    } catch (const std::exception &) {
        if (guard)
            Q_EMIT message(QStringLiteral("Не удалось загрузить лиги. Попробуйте ещё раз."));
    }
}

void TournamentsSectionState::open(const QString &tournamentId)
{
    if (!m_detailPage || !m_clients)
        return;
    // The lambda captures nothing and takes all it needs as parameters: a coroutine copies its
    // parameters into its frame, while captures would die with the temporary lambda at the end of
    // this statement, before the page closes.
    [](TournamentsSectionState *owner, QVariant page, QVariantMap properties) -> QCoro::Task<void> {
        const LateAnswerGuard guard(owner);
        co_await Navigator::instance()->pushForResult(page, properties);
        if (guard)
            owner->refresh();
    }(this, QVariant::fromValue(m_detailPage.data()), m_clients->tournamentPage(tournamentId));
}

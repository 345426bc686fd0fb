/*
 * Drives a QML StackView from C++ by calling its script methods and reports how each tracked page
 * ended. push() and replace() turn the page into a URL, Component or Item, log the route, call the
 * view and track the item that comes back. Each tracked page is settled once, by a pop, a
 * replacement or its destruction, whichever comes first, and pushForResult() waits for that
 * signal. Without a stack, or once it is destroyed, navigation calls do nothing and return empty
 * values.
 */
#include "app/navigator.h"

#include "core/diagnostics/qa_diagnostics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>

#include <QCoro/QCoroSignal>

#include <optional>

Navigator *Navigator::instance()
{
    // Created on first use as a child of the application object, so the first call belongs after
    // the application is constructed. C++ callers and QML share this one object.
    static Navigator *navigator = new Navigator(QCoreApplication::instance());
    return navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    Navigator *navigator = instance();
    // Without this the engine would treat the singleton as its own and delete it, while instance()
    // would go on returning the pointer.
    QQmlEngine::setObjectOwnership(navigator, QQmlEngine::CppOwnership);
    return navigator;
}

void Navigator::setStack(QQuickItem *stack)
{
    if (m_stack == stack)
        return;
    // The old stack may live on; its depth changes must no longer be reported as this navigator's.
    if (m_stack)
        disconnect(m_stack, nullptr, this, nullptr);
    m_stack = stack;
    // Connected by name because the stack is known here only as a QQuickItem, which declares no
    // depthChanged signal.
    if (m_stack)
        connect(m_stack, SIGNAL(depthChanged()), this, SIGNAL(depthChanged()));
    Q_EMIT stackChanged();
    // Another stack may have another depth, and the relay above reports only later changes.
    Q_EMIT depthChanged();
}

int Navigator::depth() const { return m_stack ? m_stack->property("depth").toInt() : 0; }

QQuickItem *Navigator::currentItem() const
{
    return m_stack ? qvariant_cast<QQuickItem *>(m_stack->property("currentItem")) : nullptr;
}

QJSValue Navigator::call(const char *method, const QJSValueList &arguments)
{
    // The engine is taken from the stack itself, so the script values belong to the engine that
    // runs the view.
    QQmlEngine *engine = m_stack ? qmlEngine(m_stack) : nullptr;
    if (!engine)
        return {};
    QJSValue stack = engine->toScriptValue(m_stack.data());
    // callWithInstance makes the stack the "this" of the method, as in stack.push(...) in QML.
    return stack.property(QString::fromLatin1(method)).callWithInstance(stack, arguments);
}

namespace {

// Recognises a registered page in either form it arrives in: the C++ enum or a plain number from
// QML.
std::optional<Navigator::Page> registeredPage(const QVariant &page)
{
    if (page.metaType() == QMetaType::fromType<Navigator::Page>())
        return page.value<Navigator::Page>();
    // QML hands an enum over as a number.
    if (page.typeId() == QMetaType::Int || page.typeId() == QMetaType::Double) {
        const int value = page.toInt();
        // Only numbers with an enum key pass: 3 becomes GuestJourney, while 28 lies past the last
        // page, has no key and is refused.
        if (QMetaEnum::fromType<Navigator::Page>().valueToKey(value))
            return Navigator::Page(value);
    }
    return std::nullopt;
}

} // namespace

// A page added to the enum needs its case here; without one it falls through to the empty URL at
// the end.
QUrl Navigator::pageUrl(Page page)
{
    const auto file = [](const char *path) { return QUrl(QStringLiteral("qrc:/Velmora/") + QLatin1String(path)); };
    switch (page) {
    case Page::LaunchScreen: return file("presentation_v4/features/bootstrap/R4LaunchScreen.qml");
    case Page::VersionStatePage: return file("app/VersionStatePage.qml");
    case Page::AuthFlow: return file("features/auth/presentation/AuthFlow.qml");
    case Page::GuestJourney: return file("features/guest/presentation/GuestJourney.qml");
    case Page::TournamentDetail: return file("presentation_v4/features/tournaments/R4TournamentDetail.qml");
    case Page::TournamentLobby: return file("presentation_v4/features/tournaments/R4Lobby.qml");
    case Page::TournamentRules: return file("presentation_v4/features/tournaments/R4TournamentRulesScreen.qml");
    case Page::LiveGame: return file("features/gameplay/presentation/LiveGameScreen.qml");
    case Page::SpectatorScreen: return file("features/gameplay/presentation/SpectatorScreen.qml");
    case Page::SettingsScreen: return file("presentation_v4/product_sections/R4SettingsScreen.qml");
    case Page::SecurityScreen: return file("presentation_v4/product_sections/R4SecurityScreen.qml");
    case Page::SupportScreen: return file("presentation_v4/product_sections/R4SupportScreen.qml");
    case Page::RequiredLegalGate: return file("features/product/presentation/RequiredLegalGate.qml");
    case Page::LegalConfirmationsScreen: return file("features/product/presentation/LegalConfirmationsScreen.qml");
    case Page::TournamentIdentityScreen: return file("features/product/presentation/TournamentIdentityScreen.qml");
    case Page::EditProfile: return file("presentation_v4/product_sections/R4EditProfileScreen.qml");
    case Page::LegalScreen: return file("presentation_v4/product_sections/R4LegalScreen.qml");
    case Page::RatingHub: return file("features/ratings/presentation/RatingHub.qml");
    case Page::HistoryDetailPage: return file("features/ratings/presentation/HistoryDetailPage.qml");
    case Page::LeaderboardPage: return file("features/ratings/presentation/LeaderboardPage.qml");
    case Page::LeagueCatalogPage: return file("features/ratings/presentation/LeagueCatalogPage.qml");
    case Page::LeagueLeaderboardPage: return file("features/ratings/presentation/LeagueLeaderboardPage.qml");
    case Page::SeasonCatalog: return file("features/ratings/presentation/R4SeasonCatalog.qml");
    case Page::PracticeScreen: return file("features/practice/presentation/PracticeScreen.qml");
    case Page::LiveSubscriptionScreen: return file("features/billing/presentation/LiveSubscriptionScreen.qml");
    case Page::FamilyScreen: return file("features/family/presentation/FamilyScreen.qml");
    case Page::FamilyChildScreen: return file("features/family/presentation/FamilyChildScreen.qml");
    case Page::FavoriteTournaments: return file("presentation_v4/features/tournaments/R4FavoriteTournamentsScreen.qml");
    }
    return {};
}

// The registered page is tried first and becomes a URL; a Component or an Item goes to the view as
// it is. A string, even a valid file path, ends in the warning.
QJSValue Navigator::target(QQmlEngine *engine, const QVariant &page) const
{
    if (const std::optional<Page> registered = registeredPage(page))
        return engine->toScriptValue(pageUrl(*registered));
    if (qvariant_cast<QQmlComponent *>(page) || qvariant_cast<QQuickItem *>(page))
        return engine->toScriptValue(page);
    qWarning("Navigator: not a registered page, a Component or an Item: %s", qPrintable(page.toString()));
    return {};
}

// Follows the same order as target(), so the logged name describes what is shown. Page::LiveGame
// gives "LiveGame", and a component loaded from ".../R4Lobby.qml" gives "R4Lobby".
QString Navigator::routeName(const QVariant &page)
{
    if (const std::optional<Page> registered = registeredPage(page))
        return QString::fromLatin1(QMetaEnum::fromType<Page>().valueToKey(int(*registered)));
    if (auto *component = qvariant_cast<QQmlComponent *>(page))
        return QFileInfo(component->url().path()).baseName();
    // QML adds a suffix to the class names it generates: "PageHeader_QMLTYPE_12" is cut at the
    // first underscore to "PageHeader".
    if (auto *object = qvariant_cast<QObject *>(page))
        return QString::fromLatin1(object->metaObject()->className()).section(u'_', 0, 0);
    return {};
}

void Navigator::track(QQuickItem *page)
{
    // An Item can be pushed again while it is still tracked; a second connection would be
    // redundant. Null comes from a push that produced no item.
    if (!page || m_tracked.contains(page))
        return;
    m_tracked.insert(page, true);
    // Covers the pages that no pop() or replace() settles, such as those removed by popToFirst().
    // The captured pointer serves only as a key, since the page is already being destroyed.
    connect(page, &QObject::destroyed, this, [this, page] { settle(page, {}); });
}

void Navigator::settle(QQuickItem *page, const QVariant &result)
{
    // Removing the entry decides who reports: the first caller emits, and a later destroyed signal
    // finds nothing and stays silent. This keeps a popped result from being followed by an empty
    // one.
    if (!m_tracked.remove(page))
        return;
    Q_EMIT pageSettled(page, result);
}

QQuickItem *Navigator::push(const QVariant &page, const QVariantMap &properties)
{
    QQmlEngine *engine = m_stack ? qmlEngine(m_stack) : nullptr;
    if (!engine)
        return nullptr;
    const QJSValue shown = target(engine, page);
    // Checked before the event is written, so a refused page leaves no navigation entry.
    if (shown.isUndefined())
        return nullptr;
    QaDiagnostics::event(QStringLiteral("navigation.push"), {{QStringLiteral("route"), routeName(page)}});
    const QJSValue pushed = call("push", {shown, engine->toScriptValue(properties)});
    auto *item = qobject_cast<QQuickItem *>(pushed.toQObject());
    track(item);
    return item;
}

QQuickItem *Navigator::replace(const QVariant &page, const QVariantMap &properties)
{
    QQmlEngine *engine = m_stack ? qmlEngine(m_stack) : nullptr;
    if (!engine)
        return nullptr;
    const QJSValue shown = target(engine, page);
    if (shown.isUndefined())
        return nullptr;
    QaDiagnostics::event(QStringLiteral("navigation.replace"), {{QStringLiteral("route"), routeName(page)}});
    // Read before the call, because afterwards the current item is the new page.
    QQuickItem *previous = currentItem();
    const QJSValue replaced = call("replace", {shown, engine->toScriptValue(properties)});
    // A replaced page has no result, so whoever awaits it gets an empty value now rather than when
    // the view destroys the item.
    if (previous)
        settle(previous, {});
    auto *item = qobject_cast<QQuickItem *>(replaced.toQObject());
    track(item);
    return item;
}

void Navigator::pop(const QVariant &result)
{
    // The first page stays: at depth 2 a pop leaves 1, at depth 1 it does nothing and the result
    // is dropped.
    if (depth() <= 1)
        return;
    // Taken before the pop, since the result belongs to the page that is leaving.
    QQuickItem *top = currentItem();
    call("pop", {});
    settle(top, result);
}

void Navigator::popToFirst()
{
    if (depth() <= 1)
        return;
    // StackView unwinds to its first item when pop is given null. Nothing is settled here; the
    // removed pages report an empty result when they are destroyed.
    call("pop", {QJSValue(QJSValue::NullValue)});
}

// The arguments are taken by value because the coroutine can outlive the caller's own variables.
QCoro::Task<QVariant> Navigator::pushForResult(QVariant page, QVariantMap properties)
{
    QPointer<QQuickItem> item = push(page, properties);
    if (!item)
        co_return QVariant();
    // A plain pointer kept for comparison only: the page may be gone when its signal arrives, and
    // a QPointer would then be null and never match.
    QQuickItem *key = item.data();
    while (true) {
        // The signal serves all pages, so results of others, such as a page pushed on top of this
        // one, are skipped and the wait goes on.
        auto [settled, result] = co_await qCoro(this, &Navigator::pageSettled);
        if (settled == key)
            co_return result;
    }
}

/*
 * Owns the session, the preferences and the root delegate, and reacts to changes of the sign-in
 * status. The version check starts after the first frame or a short fallback timer. Each real
 * status change raises m_generation, which lets work begun under an earlier status notice that it
 * is late. Signing in restores the preferences from the profile; any other status resets them, and
 * the statuses that end a session also return navigation to its first page.
 */
#include "app/velmora_app_state.h"

#include "app/auth_root_session.h"
#include "app/navigator.h"
#include "app/root_delegate.h"
#include "core/async/after_next_frame.h"
#include "core/async/late_answer_guard.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"
#include "core/network/qa_http_client.h"
#include "design_system/arena_preferences_scope.h"
#include "features/product/data/product_repository.h"
#include "platform/clock.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Declared ahead because the default factory below calls it.
const AppConfig &sharedConfig();

VelmoraAppState::SessionFactory &sessionFactory()
{
    // A function-local static is built on first use, so setSessionFactory() can replace it at any
    // time, but only states constructed afterwards see the new factory.
    static VelmoraAppState::SessionFactory factory = [](const AppDependencies *, QObject *parent) -> RootSession * {
        return new AuthRootSession(sharedConfig(), parent);
    };
    return factory;
}

const AppConfig &sharedConfig()
{
    const AppDependencies *dependencies = DependenciesScope::instance()->dependencies();
    if (!dependencies) {
        // Read from the environment once and kept, so the returned reference stays valid. The
        // dependencies are looked up on each call and win as soon as they are set.
        static const AppConfig built = AppConfig::fromEnvironment();
        return built;
    }
    return dependencies->config();
}

} // namespace

void VelmoraAppState::setSessionFactory(SessionFactory factory)
{
    sessionFactory() = std::move(factory);
}

VelmoraAppState::VelmoraAppState(QObject *parent) : QObject(parent)
{
    m_preferences = new ArenaPreferences(this);
    ArenaPreferencesScope::instance()->setPreferences(m_preferences);
    m_controller = sessionFactory()(DependenciesScope::instance()->dependencies(), this);
    connect(m_controller, &RootSession::changed, this, &VelmoraAppState::authChanged);
}

VelmoraAppState::~VelmoraAppState()
{
    // Cuts the link first, so that nothing the controller emits while it is deleted reaches
    // authChanged() in a half-destroyed object.
    disconnect(m_controller, nullptr, this, nullptr);
    delete m_controller;
    delete m_delegate;
    // Another state may have put its own preferences in the scope by now; only this object's entry
    // is cleared, before the object behind it is deleted.
    if (ArenaPreferencesScope::instance()->maybeOf() == m_preferences)
        ArenaPreferencesScope::instance()->setPreferences(nullptr);
    delete m_preferences;
}

RootDelegate *VelmoraAppState::delegate()
{
    // Built on first request, by QML or by startCheck(), whichever comes first; both get the same
    // delegate.
    if (!m_delegate) {
        auto api = std::make_unique<CompatibilityApi>(sharedConfig(), std::make_shared<QaHttpClient>());
        m_delegate = new RootDelegate(m_controller, std::move(api), this);
    }
    return m_delegate;
}

void VelmoraAppState::startAfterFirstFrame(QQuickItem *root)
{
    // Queued, so the window is looked up once control is back in the event loop. The item may be
    // destroyed by then, hence the QPointer; without a window the check starts at once.
    QMetaObject::invokeMethod(
        this,
        [this, item = QPointer<QQuickItem>(root)] {
            QQuickWindow *window = item ? item->window() : nullptr;
            if (!window) {
                startCheck();
                return;
            }
            afterNextFrame(window, this, [this] { startCheck(); });
            // A window that draws nothing (hidden) must not hold the check back.
            m_startFallback = Clock::current().startTimer(500, false, this, [this] { startCheck(); });
        },
        Qt::QueuedConnection);
}

void VelmoraAppState::startCheck()
{
    // Both the frame and the timer can arrive here. The flag keeps the signal to one emission, and
    // the delegate's start() ignores the second call.
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        Q_EMIT firstFrameShownChanged();
    }
    delegate()->start();
}

void VelmoraAppState::authChanged()
{
    const AuthStatus status = m_controller->status();
    // The controller also reports changes that keep the status; those must not raise the
    // generation, or they would cancel a restore still under way.
    if (m_lastStatus == status)
        return;
    m_lastStatus = status;
    ++m_generation;
    Q_EMIT generationChanged();

    if (status == AuthStatus::SignedIn) {
        restorePreferences();
        return;
    }
    // Resets to an empty map, so one user's preferences do not carry over to the next.
    m_preferences->apply(QVariantMap());
    if (status == AuthStatus::SignedOut || status == AuthStatus::Expired
        || status == AuthStatus::Suspended)
        popToFirstAfterNextFrame();
}

QCoro::Task<void> VelmoraAppState::restorePreferences()
{
    // Taken before the first await and tested after each one, so a profile that arrives after a
    // sign-out cannot overwrite the reset preferences.
    const LateAnswerGuard guard(this, m_generation);
    try {
        ProductRepository product(sharedConfig());
        QPointer<RootSession> controller = m_controller;
        const QString token = co_await controller->validAccessToken();
        if (!guard)
            co_return;
        const QJsonObject profile = co_await product.profile(token);
        if (!guard)
            co_return; // a later status change wins
        const QJsonValue settings = profile.value(QStringLiteral("settings"));
        // Without a settings object the current preferences are kept.
        if (settings.isObject())
            m_preferences->apply(settings.toObject());
    } catch (...) {
        // The preferences stay as they are.
    }
}

void VelmoraAppState::popToFirstAfterNextFrame()
{
    QQuickItem *stack = Navigator::instance()->stack();
    // The guard is captured now and tested in the callback: if the status changes again before the
    // frame, this pop is dropped.
    afterNextFrame(stack ? stack->window() : nullptr, this, [this, guard = LateAnswerGuard(this, m_generation)] {
        if (guard)
            Navigator::instance()->popToFirst();
    });
}

/*
 * Turns the state of one LoadState into everything the root page displays. The load awaits the
 * version check; page() maps its state to one of four pages, and the URL, icon, title and message
 * are worked out from page() on every read. Nothing is cached, so they cannot disagree and one
 * changed signal serves them all.
 */
#include "app/root_delegate.h"

#include "app/navigator.h"

RootDelegate::RootDelegate(RootSession *controller, std::unique_ptr<CompatibilityApi> compatibility, QObject *parent)
    : QObject(parent), m_controller(controller), m_compatibility(std::move(compatibility))
{
    // The check's client stays with a check that outlives this object.
    std::shared_ptr<CompatibilityApi> api = m_compatibility;
    // The error function ignores the exception: whatever made the check fail, the user reads the
    // same request to connect and retry.
    m_load = new LoadState(
        [api]() -> QCoro::Task<QVariant> { co_return QVariant::fromValue(co_await api->check()); },
        [](std::exception_ptr) { return QStringLiteral("Подключитесь к сети и повторите проверку."); }, this);
    // A new check replaces the page on screen with the launch screen.
    m_load->setShowLoadingOnEveryLoad(true);
    connect(m_load, &LoadState::changed, this, &RootDelegate::changed);
}

RootDelegate::~RootDelegate() = default;

RootDelegate::Page RootDelegate::page() const
{
    switch (m_load->shown()) {
    case LoadState::Status::Failed: return Page::Retry;
    case LoadState::Status::Ready:
        // The value is read as a CompatibilityResult only in the Ready state, when the check has
        // delivered one.
        return m_load->value().value<CompatibilityResult>().status == CompatibilityStatus::compatible ? Page::SignIn
                                                                                                        : Page::Update;
    // Covers the state before start() as well as a running check.
    default: return Page::Launch;
    }
}

QUrl RootDelegate::pageUrl() const
{
    switch (page()) {
    case Page::Launch: return Navigator::pageUrl(Navigator::Page::LaunchScreen);
    // Retry and Update share one file and differ only in icon, title and message.
    case Page::Retry:
    case Page::Update: return Navigator::pageUrl(Navigator::Page::VersionStatePage);
    case Page::SignIn: return Navigator::pageUrl(Navigator::Page::AuthFlow);
    }
    return {};
}

QString RootDelegate::icon() const
{
    switch (page()) {
    case Page::Retry: return QStringLiteral("cloud_off");
    case Page::Update: return QStringLiteral("system_update");
    default: return {};
    }
}

QString RootDelegate::title() const
{
    switch (page()) {
    case Page::Retry: return QStringLiteral("Не удалось проверить версию");
    case Page::Update: return QStringLiteral("Требуется обновление");
    default: return {};
    }
}

QString RootDelegate::message() const
{
    switch (page()) {
    case Page::Retry: return m_load->errorText();
    case Page::Update:
        // Ends in a dash when the server named no minimum version.
        return QStringLiteral("Минимальная поддерживаемая версия: ")
            + m_load->value().value<CompatibilityResult>().minimumSupportedVersion;
    default: return {};
    }
}

void RootDelegate::start()
{
    // After a failure the status is no longer Idle, so a new attempt goes through the load's own
    // reload.
    if (m_load->status() == LoadState::Status::Idle)
        m_load->reload();
}

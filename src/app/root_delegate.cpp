#include "app/root_delegate.h"

#include "app/root_session.h"

RootDelegate::RootDelegate(RootSession *controller, std::unique_ptr<CompatibilityApi> compatibility, QObject *parent)
    : QObject(parent), m_controller(controller), m_compatibility(std::move(compatibility))
{
}

RootDelegate::~RootDelegate()
{
    *m_alive = false;
}

QString RootDelegate::pageName() const
{
    switch (m_page) {
    case Page::launch: return QStringLiteral("launch");
    case Page::retry: return QStringLiteral("retry");
    case Page::update: return QStringLiteral("update");
    case Page::signIn: return QStringLiteral("signIn");
    }
    return {};
}

QString RootDelegate::icon() const
{
    switch (m_page) {
    case Page::retry: return QStringLiteral("cloud_off");
    case Page::update: return QStringLiteral("system_update");
    default: return {};
    }
}

QString RootDelegate::title() const
{
    switch (m_page) {
    case Page::retry: return QStringLiteral("Не удалось проверить версию");
    case Page::update: return QStringLiteral("Требуется обновление");
    default: return {};
    }
}

QString RootDelegate::message() const
{
    switch (m_page) {
    case Page::retry: return QStringLiteral("Подключитесь к сети и повторите проверку.");
    case Page::update: return QStringLiteral("Минимальная поддерживаемая версия: ") + m_minimumVersion;
    default: return {};
    }
}

void RootDelegate::start()
{
    if (m_started)
        return;
    m_started = true;
    runCheck(++m_generation);
}

void RootDelegate::retry()
{
    m_started = true;
    show(Page::launch);
    runCheck(++m_generation);
}

void RootDelegate::show(Page page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT changed();
}

QCoro::Task<void> RootDelegate::runCheck(int generation)
{
    std::shared_ptr<bool> alive = m_alive;
    Page outcome = Page::retry;
    QString minimum;
    try {
        const CompatibilityResult result = co_await m_compatibility->check();
        outcome = result.status == CompatibilityStatus::compatible ? Page::signIn : Page::update;
        minimum = result.minimumSupportedVersion;
    } catch (const std::exception &) {
        outcome = Page::retry;
    }
    if (!*alive || generation != m_generation)
        co_return;
    m_minimumVersion = minimum;
    if (outcome == m_page)
        Q_EMIT changed();
    show(outcome);
}

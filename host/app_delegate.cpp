#include "app_delegate.h"

#include <QGuiApplication>

AppDelegate::AppDelegate(MainWindowOptions options, QObject *parent) : QObject(parent), m_options(std::move(options)) {}

AppDelegate::~AppDelegate() = default;

int AppDelegate::run()
{
    QGuiApplication::setQuitOnLastWindowClosed(shouldTerminateAfterLastWindowClosed());
    m_window = std::make_unique<MainWindow>(m_channels, m_options);
    if (const int code = m_window->setUp(); code != 0)
        return code;
    m_window->show();
    return QGuiApplication::exec();
}

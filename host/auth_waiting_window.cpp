/*
 * Builds a small application-modal dialog and turns the user's ways of leaving it into one signal.
 * The button and Escape both go through close(), so closeEvent() is where giving up becomes
 * cancelled(). dismiss() sets the shared m_dismissed flag before closing, which keeps closeEvent()
 * silent; once the flag is set, by either path, no further signal follows.
 */
#include "auth_waiting_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

AuthWaitingWindow::AuthWaitingWindow(QWindow *anchor) : QWidget(nullptr, Qt::Dialog)
{
    setObjectName(QStringLiteral("authWaitingWindow"));
    setWindowTitle(QStringLiteral("Вход через браузер"));
    if (anchor)
        setWindowIcon(anchor->icon());
    setWindowModality(Qt::ApplicationModal);

    auto *text = new QLabel(QStringLiteral("Продолжите вход в открывшемся окне браузера.\n"
                                           "Когда вход завершится, Вельмора продолжит сама."),
                            this);
    text->setWordWrap(true);
    m_cancel = new QPushButton(QStringLiteral("Отменить"), this);
    m_cancel->setObjectName(QStringLiteral("cancelSignIn"));
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(text);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    setFixedWidth(380);

    // Stay above the main window and centred on it.
    winId();
    // winId() has made the native window by now; before that windowHandle() would be null.
    if (anchor && windowHandle()) {
        windowHandle()->setTransientParent(anchor);
        adjustSize();
        // The size must be settled first. For an anchor 1280 wide at x = 0, the centres are 639
        // and 189, which puts x at 450.
        move(anchor->geometry().center() - rect().center());
    }
}

void AuthWaitingWindow::dismiss()
{
    if (!std::exchange(m_dismissed, true))
        close();
}

void AuthWaitingWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!std::exchange(m_dismissed, true))
        Q_EMIT cancelled();
}

void AuthWaitingWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

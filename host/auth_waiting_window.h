#pragma once

#include <QWidget>

class QPushButton;
class QWindow;

// The small window shown while a sign-in goes on in the browser. Its button, Escape and closing
// the window all mean the user gave up.
class AuthWaitingWindow : public QWidget {
    Q_OBJECT
public:
    explicit AuthWaitingWindow(QWindow *anchor);

    QPushButton *cancelButton() const { return m_cancel; }

    // Closes the window without counting as the user's cancelling.
    void dismiss();

Q_SIGNALS:
    void cancelled();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_cancel = nullptr;
    bool m_dismissed = false;
};

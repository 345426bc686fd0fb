#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWindow;

// How a web-authentication session ended without a callback URL.
enum class WebAuthError {
    None = 0,
    UserCancelled = 1, // the user gave up the sign-in
    Failed = 2,
};

// One sign-in in the system's browser: it opens a URL and ends at the first callback URL with its
// scheme, or with an error. Each session runs once.
class WebAuthSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False when the session could not start; it then never completes.
    virtual bool start() = 0;
    // Ends the session without completing it.
    virtual void cancel() = 0;

Q_SIGNALS:
    // Emitted at most once: the callback URL, or an empty URL and the reason.
    void completed(const QUrl &callbackUrl, WebAuthError error);
};

using WebAuthSessionFactory =
    std::function<std::unique_ptr<WebAuthSession>(const QUrl &url, const QString &callbackScheme, QWindow *anchor)>;

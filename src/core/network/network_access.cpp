/*
 * Creates the shared network manager on the first call and returns that same object on later ones.
 */
#include "core/network/network_access.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace {

// Keeps no cookies: the service authenticates with bearer tokens only.
class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

} // namespace

QNetworkAccessManager &NetworkAccess::manager()
{
    static QNetworkAccessManager *instance = [] {
        // The application object is the parent and deletes the manager with itself, so the
        // returned reference must not be used after that.
        auto *manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setCookieJar(new NoCookieJar(manager));
        manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        return manager;
    }();
    return *instance;
}

/*
 * Downloads a picture and paints it as a rounded, cropped item. Changes of address, base or token
 * lead to reload, which queues one pass on the event loop; that pass drops the previous download,
 * asks requestFor for a request and starts it. The finished handler decodes the data, sets the
 * status and asks for a repaint, and paint draws whatever image is held. m_reply marks the current
 * download, and m_loadedKey the inputs it was started with.
 */
#include "core/media/authorized_picture.h"

#include "core/network/network_access.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

namespace {
// Fills in the scheme's default port, so an https address without a port equals one that names
// 443.
int portOf(const QUrl &url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }
} // namespace

std::optional<QNetworkRequest> AuthorizedPicture::requestFor(const QUrl &apiBase, const QString &url, const QString &token)
{
    if (url.isEmpty())
        return std::nullopt;
    // A relative address takes scheme and host from the base; an absolute one replaces them, which
    // is why the origin is compared below.
    const QUrl target = apiBase.resolved(QUrl(url));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || target.host().isEmpty())
        return std::nullopt;
    QNetworkRequest request(target);
    // An address with its own user info gets no token, even on the API's host.
    const bool ownOrigin = scheme == apiBase.scheme().toLower() && target.userInfo().isEmpty()
        && target.host().compare(apiBase.host(), Qt::CaseInsensitive) == 0 && portOf(target) == portOf(apiBase);
    if (ownOrigin && !token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    return request;
}

AuthorizedPicture::AuthorizedPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

AuthorizedPicture::~AuthorizedPicture()
{
    // The QPointer turns null when the reply is deleted, so a download that finished and was
    // deleted earlier is not touched here.
    if (m_reply)
        m_reply->abort();
}

void AuthorizedPicture::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    reload();
}

void AuthorizedPicture::setApiBaseUrl(const QUrl &url)
{
    if (m_apiBase == url)
        return;
    m_apiBase = url;
    Q_EMIT sourceChanged();
    reload();
}

void AuthorizedPicture::setAccessToken(const QString &token)
{
    if (m_token == token)
        return;
    m_token = token;
    Q_EMIT sourceChanged();
    // A renewed token does not fetch a loaded picture again.
    if (m_status != Status::Ready)
        reload();
}

void AuthorizedPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    // The radius matters only when painting, so a repaint is enough and nothing is fetched.
    update();
}

void AuthorizedPicture::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void AuthorizedPicture::reload()
{
    // The three inputs usually arrive together: one request for all of them.
    if (m_reloadQueued)
        return;
    m_reloadQueued = true;
    // With this item as the context, the queued call is dropped if the item is destroyed first.
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the work, so an input changed during it, say by a statusChanged handler,
        // can queue another pass.
        m_reloadQueued = false;
        const QString key = m_apiBase.toString() + u'\n' + m_source + u'\n' + m_token;
        // Inputs that changed and changed back before this pass cause no new download. A failed
        // load is likewise not repeated until one of the three differs.
        if (key == m_loadedKey && m_status != Status::Null)
            return;
        m_loadedKey = key;
        if (m_reply) {
            // abort() emits finished, so the handler is cut off first. Otherwise it would still
            // find its reply in m_reply and set a status for the load being replaced.
            m_reply->disconnect(this);
            m_reply->abort();
        }
        m_image = QImage();
        update();
        const std::optional<QNetworkRequest> request = requestFor(m_apiBase, m_source, m_token);
        if (!request) {
            setStatus(m_source.isEmpty() ? Status::Null : Status::Error);
            return;
        }
        setStatus(Status::Loading);
        QNetworkReply *reply = NetworkAccess::manager().get(*request);
        m_reply = reply;
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            // A reply that is no longer the current one must not overwrite the newer picture or
            // its status.
            if (reply != m_reply)
                return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Data that cannot be decoded also gives a null image, so it ends in Error just like a
            // failed request.
            const QImage image = reply->error() == QNetworkReply::NoError && status < 400
                ? QImage::fromData(reply->readAll())
                : QImage();
            m_image = image;
            setStatus(image.isNull() ? Status::Error : Status::Ready);
            update();
        });
    }, Qt::QueuedConnection);
}

void AuthorizedPicture::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    // Crop to fill: the largest centred part of the picture with the box's aspect ratio.
    const qreal scale = std::max(box.width() / m_image.width(), box.height() / m_image.height());
    // The box measured in picture pixels. For a 400x200 picture in a 100x100 box the scale is
    // max(0.25, 0.5) = 0.5, so the part is 200x200 and starts at x = 100, y = 0.
    const QSizeF part(box.width() / scale, box.height() / scale);
    const QRectF source((m_image.width() - part.width()) / 2, (m_image.height() - part.height()) / 2, part.width(),
                        part.height());
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(box, m_image, source);
}

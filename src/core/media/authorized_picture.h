#pragma once

#include <QImage>
#include <QNetworkRequest>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QNetworkReply;

// A picture from the server, drawn to fill its box (cropped) with rounded corners. It loads only
// over http(s); the player's token goes along only to the API's own scheme, host and port.
class AuthorizedPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QUrl apiBaseUrl READ apiBaseUrl WRITE setApiBaseUrl NOTIFY sourceChanged)
    Q_PROPERTY(QString accessToken READ accessToken WRITE setAccessToken NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    // The request for a picture's address resolved against the API base; nothing when it may not
    // be loaded at all.
    static std::optional<QNetworkRequest> requestFor(const QUrl &apiBase, const QString &url, const QString &token);

    explicit AuthorizedPicture(QQuickItem *parent = nullptr);
    ~AuthorizedPicture() override;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QUrl apiBaseUrl() const { return m_apiBase; }
    void setApiBaseUrl(const QUrl &url);
    QString accessToken() const { return m_token; }
    void setAccessToken(const QString &token);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    Status status() const { return m_status; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();
    void statusChanged();

private:
    void reload();
    void setStatus(Status status);

    QString m_source;
    QUrl m_apiBase;
    QString m_token;
    QString m_loadedKey;
    qreal m_radius = 18;
    Status m_status = Status::Null;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
    bool m_reloadQueued = false;
};

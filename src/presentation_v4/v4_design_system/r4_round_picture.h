#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <qqmlregistration.h>

// A bundled picture that covers (or fits) its box, enlarged around its centre by a factor and clipped to a
// circle; painted, so it needs no shader effects. A missing picture leaves a soft tinted disc.
class R4RoundPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString asset READ asset WRITE setAsset NOTIFY assetChanged)
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(bool round READ round WRITE setRound NOTIFY roundChanged)
    Q_PROPERTY(bool fit READ fit WRITE setFit NOTIFY fitChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY assetChanged)
public:
    explicit R4RoundPicture(QQuickItem *parent = nullptr);

    QString asset() const { return m_asset; }
    void setAsset(const QString &asset);
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    bool round() const { return m_round; }
    void setRound(bool round);
    bool fit() const { return m_fit; }
    void setFit(bool fit);
    bool loaded() const { return !m_image.isNull(); }

    // The file an asset names (a path under the bundled assets, or a qrc: or file: URL).
    static QString filePath(const QString &asset);
    // Reads the asset's picture on a worker thread for the next picture that shows it.
    static void preload(const QString &asset);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void assetChanged();
    void zoomChanged();
    void roundChanged();
    void fitChanged();

private:
    QString m_asset;
    QImage m_image;
    qreal m_zoom = 1;
    bool m_round = true;
    bool m_fit = false;
};

/*
 * Paints the bird from a three-cell sheet and beats its wings while that can be seen. After
 * componentComplete() the sheet is decoded once on a pool thread and handed to sheetDecoded() on
 * the UI thread; rebuildCells() then scales it for paint(). The conditions for the beat meet in
 * reevaluate(), so code that changes one of them has to call it.
 */
#include "features/auth/presentation/auth_flitbird.h"

#include "core/media/bundled_picture.h"
#include "features/auth/presentation/auth_assets.h"
#include "features/auth/presentation/auth_scene_transforms.h"
#include "features/auth/presentation/scene_timeline.h"
#include "platform/app_lifecycle.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QThreadPool>

AuthFlitbird::AuthFlitbird(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setFillColor(Qt::transparent);
    connect(AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &AuthFlitbird::reevaluate);
    connect(this, &QQuickItem::visibleChanged, this, &AuthFlitbird::reevaluate);
    connect(this, &QQuickItem::widthChanged, this, &AuthFlitbird::rebuildCells);
    connect(this, &QQuickItem::heightChanged, this, &AuthFlitbird::rebuildCells);
}

AuthFlitbird::~AuthFlitbird() = default;

QString AuthFlitbird::accessibleLabel() { return QStringLiteral("Фьюлик — символ Вельморы"); }

void AuthFlitbird::setBirdSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    Q_EMIT sizeChanged();
    reevaluate();
}

void AuthFlitbird::setFlying(bool flying)
{
    if (flying == m_flying)
        return;
    m_flying = flying;
    Q_EMIT flyingChanged();
    reevaluate();
}

void AuthFlitbird::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    Q_EMIT reducedMotionChanged();
    // phase() becomes 0 or returns to the beat's value with the flag alone, without a tick from
    // the beat, so its readers are told here.
    Q_EMIT phaseChanged();
    reevaluate();
    update();
}

bool AuthFlitbird::isBeating() const { return m_beat && m_beat->isRunning(); }

qreal AuthFlitbird::phase() const
{
    if (m_reducedMotion || !m_beat)
        return 0;
    return m_beat->value();
}

void AuthFlitbird::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

void AuthFlitbird::load()
{
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    const QString sheetPath = AuthAssets::locate(AuthAssets::kSheet);
    const QString logoPath = AuthAssets::locate(AuthAssets::kLogo);
    QPointer<AuthFlitbird> self(this);
    // The pool thread works on copies of the paths and merely carries self along. The answer is
    // posted to the application object because the bird may be gone by then.
    QThreadPool::globalInstance()->start([self, sheetPath, logoPath] {
        QImage sheet = readBundledPicture(sheetPath);
        QImage logo;
        if (sheet.isNull())
            logo = readBundledPicture(logoPath);
        // Back on the UI thread; a bird that is gone by then just lets the pictures go.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, sheet = std::move(sheet), logo = std::move(logo)]() mutable {
                if (self)
                    self->sheetDecoded(std::move(sheet), std::move(logo));
            },
            Qt::QueuedConnection);
    });
}

void AuthFlitbird::sheetDecoded(QImage sheet, QImage logo)
{
    // A sheet under three pixels wide would give cells of zero width in rebuildCells(), so it
    // counts as failed.
    if (sheet.isNull() || sheet.width() < 3) {
        m_failed = true;
        m_logo = std::move(logo);
    } else {
        m_sheet = std::move(sheet);
        rebuildCells();
    }
    Q_EMIT readyChanged();
    reevaluate();
    update();
    Q_EMIT ready();
}

void AuthFlitbird::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged)
        rebuildCells();
    if (change != ItemSceneChange)
        return;
    watchWindow(data.window);
    if (data.window)
        rebuildCells();
    // Out of the tree the beat stops at once; back in, it may run again.
    m_active = data.window != nullptr;
    reevaluate();
}

void AuthFlitbird::watchWindow(QQuickWindow *window)
{
    // The old window's connection goes first, so that a bird moved between windows does not listen
    // to both. Disconnecting an empty connection does nothing.
    disconnect(m_windowVisibility);
    if (window)
        m_windowVisibility = connect(window, &QWindow::visibilityChanged, this, &AuthFlitbird::reevaluate);
}

bool AuthFlitbird::tickerMode() const
{
    const QQuickWindow *w = window();
    if (!w || !isVisible() || !w->isVisible())
        return false;
    const QWindow::Visibility v = w->visibility();
    return v != QWindow::Hidden && v != QWindow::Minimized;
}

// Safe to call repeatedly, since it derives the wanted state afresh each time. The timeline is
// made on the first beat and kept when stopped, so phase() can go on reading it.
void AuthFlitbird::reevaluate()
{
    const bool shouldBeat = m_active && m_flying && !m_reducedMotion && tickerMode() && !m_sheet.isNull()
        && AppLifecycle::instance()->mayAnimate();
    if (shouldBeat) {
        if (!m_beat) {
            m_beat = std::make_unique<SceneTimeline>(kBeatMs, true);
            connect(m_beat.get(), &SceneTimeline::valueChanged, this, [this] {
                Q_EMIT phaseChanged();
                update();
            });
            connect(m_beat.get(), &SceneTimeline::runningChanged, this, &AuthFlitbird::beatingChanged);
        }
        m_beat->start(); // a running beat carries on
    } else if (m_beat) {
        m_beat->stop();
    }
}

// Scales from the sheet, not from the previous cells, so repeated resizing does not add blur. With
// a 300-pixel sheet and a 48-unit item at ratio 2, each 100-pixel-wide cell becomes 96 by 96
// pixels. qMax keeps an item without size at one pixel.
void AuthFlitbird::rebuildCells()
{
    if (m_sheet.isNull())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize target(qMax(1, qRound(width() * dpr)), qMax(1, qRound(height() * dpr)));
    const int cellWidth = m_sheet.width() / 3;
    for (int k = 0; k < 3; ++k) {
        const QImage cell = m_sheet.copy(k * cellWidth, 0, cellWidth, m_sheet.height());
        m_cells[k] = cell.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_cells[k].setDevicePixelRatio(dpr);
    }
    update();
}

void AuthFlitbird::paint(QPainter *painter)
{
    const QSizeF square(width(), height());
    const QRectF whole(QPointF(0, 0), square);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_failed) {
        if (m_logo.isNull())
            return;
        // A 200 by 100 logo in a 48-unit square is drawn 48 by 24, starting 12 units down.
        const QSizeF drawn = QSizeF(m_logo.size()).scaled(square, Qt::KeepAspectRatio);
        const QRectF target(QPointF((square.width() - drawn.width()) / 2, (square.height() - drawn.height()) / 2),
                            drawn);
        painter->drawImage(target, m_logo);
        return;
    }
    // Nothing is painted until the sheet has been decoded.
    if (m_sheet.isNull() || m_cells[0].isNull())
        return;
    for (const AuthSceneTransforms::WingPose &pose : AuthSceneTransforms::wingPoses(phase())) {
        // Each wing starts from the item's own transform; without save and restore the second pose
        // would be added to the first.
        painter->save();
        painter->setTransform(AuthSceneTransforms::wingTransform(pose, square), true);
        painter->drawImage(whole, m_cells[pose.cell]);
        painter->restore();
    }
    // The body comes last so that it covers the wings where they overlap it.
    painter->drawImage(whole, m_cells[0]);
}

// The backdrop and the badge frame, checked on rendered pixels and on their geometry.
#include "design_system/arena_background.h"
#include "design_system/velmora_hexagon.h"
#include "qml_harness.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

QImage render(QSize size, bool highContrast)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    ArenaBackground::paintBackdrop(&painter, QSizeF(size), highContrast);
    return image;
}

int channel(const QImage &image, int x, int y, int which)
{
    const QColor c = image.pixelColor(x, y);
    return which == 0 ? c.red() : which == 1 ? c.green() : c.blue();
}

// The brighter of the two pixel columns that a thin line at x = column covers.
int lineChannel(const QImage &image, int column, int y, int which)
{
    return std::max(channel(image, column - 1, y, which), channel(image, column, y, which));
}

} // namespace

class TestArenaPainting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void highContrastIsFlat()
    {
        const QImage image = render(QSize(320, 480), true);
        for (const QPoint p : {QPoint(0, 0), QPoint(12, 20), QPoint(19 * 320 / 997, 61 * 480 / 991), QPoint(160, 276),
                               QPoint(307, 459), QPoint(319, 479)})
            QCOMPARE(image.pixel(p), 0xFF020817u);
    }

    void tracesAndDots()
    {
        const int w = 997;
        const int h = 991;
        const QImage image = render(QSize(w, h), false);
        // The first blue trace (k = 0) hangs from the top edge at x = 12; the fourth (k = 3, the
        // strongest) at x = 48.
        QVERIFY(lineChannel(image, 12, 20, 2) > channel(image, 6, 20, 2) + 3);
        QVERIFY(lineChannel(image, 48, 40, 2) > lineChannel(image, 12, 20, 2));
        // The second bundle is the half-turn of the first: violet, at the bottom right.
        QVERIFY(lineChannel(image, w - 12, h - 20, 0) > channel(image, w - 6, h - 20, 0) + 3);
        QVERIFY(lineChannel(image, w - 48, h - 40, 0) > channel(image, w - 42, h - 40, 0) + 3);
        // Its end points: (12 k, 181 + 16 k) from the top left, mirrored at the bottom right.
        QVERIFY(channel(image, 36, 229, 2) > channel(image, 36, 245, 2) + 5);
        QVERIFY(channel(image, w - 37, h - 230, 0) > channel(image, w - 37, h - 246, 0) + 5);
        // The first dot lies at (19, 61) in this area and is one of the large ones.
        QVERIFY(channel(image, 19, 61, 2) > channel(image, 23, 61, 2) + 10);
    }

    // The first page's picture may be painted ahead on a worker; only a request of the same size,
    // ratio and contrast may take it, and it is the picture that would be painted then.
    void preloadedBackdrop()
    {
        ArenaBackground::preload(QSizeF(200, 120), 2);
        const QImage flat = ArenaBackground::backdrop(QSizeF(200, 120), 2, true);
        QCOMPARE(flat.pixel(0, 0), 0xFF020817u);

        ArenaBackground::preload(QSizeF(200, 120), 2);
        const QImage smaller = ArenaBackground::backdrop(QSizeF(100, 60), 2, false);
        QCOMPARE(smaller.size(), QSize(200, 120));

        ArenaBackground::preload(QSizeF(200, 120), 2);
        const QImage taken = ArenaBackground::backdrop(QSizeF(200, 120), 2, false);
        QCOMPARE(taken.size(), QSize(400, 240));
        QCOMPARE(taken.devicePixelRatio(), 2.0);
        QCOMPARE(taken, ArenaBackground::backdrop(QSizeF(200, 120), 2, false));
    }

    void octagonGeometry_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("inset");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("outer of 100") << QSizeF(100, 100) << 2.0 << QPointF(50, 50) << 48.0;
        QTest::newRow("inner of 100") << QSizeF(100, 100) << 5.0 << QPointF(50, 50) << 45.0;
        QTest::newRow("wide box") << QSizeF(120, 80) << 2.0 << QPointF(60, 40) << 38.0;
        QTest::newRow("tall box") << QSizeF(60, 90) << 2.0 << QPointF(30, 45) << 28.0;
    }

    void octagonGeometry()
    {
        QFETCH(QSizeF, box);
        QFETCH(qreal, inset);
        QFETCH(QPointF, centre);
        QFETCH(qreal, radius);
        const QPainterPath path = VelmoraHexagon::octagon(box, inset);
        QCOMPARE(path.elementCount(), 9); // eight vertices and the closing line
        const QPointF first = path.elementAt(0);
        QCOMPARE(first, centre - QPointF(0, radius)); // straight above the centre
        for (int i = 0; i < 8; ++i) {
            const QPointF v = path.elementAt(i);
            QVERIFY(std::abs(std::hypot(v.x() - centre.x(), v.y() - centre.y()) - radius) < 1e-9);
        }
        // Clockwise on screen: the second vertex is up and to the right.
        QVERIFY(path.elementAt(1).x > centre.x() && path.elementAt(1).y < centre.y());
    }

    void childSitsInTheCentralSquare()
    {
        QmlHarness harness(QSize(300, 200));
        QQuickItem *root = harness.loadText(
            "import QtQuick\n"
            "import Velmora\n"
            "Item {\n"
            "  VelmoraHexagon { objectName: 'frame'; size: 100; color: '#9BF5D0'; Item { objectName: 'inside' } }\n"
            "  VelmoraHexagon { objectName: 'wide'; width: 160; height: 100; Item { objectName: 'wideInside' } }\n"
            "}\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QQuickItem *inside = harness.find(QStringLiteral("inside"));
        QCOMPARE(QRectF(inside->position(), inside->size()), QRectF(18, 18, 64, 64));
        QQuickItem *wide = harness.find(QStringLiteral("wideInside"));
        QCOMPARE(QRectF(wide->position(), wide->size()), QRectF(48, 18, 64, 64));
    }
};

QTEST_MAIN(TestArenaPainting)
#include "tst_arena_painting.moc"

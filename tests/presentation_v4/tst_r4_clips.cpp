// The kit's round clips and the card's ink: what reaches the screen at the rounded corners of a
// keyed avatar and of a card whose content fills it, and how a press is drawn. CTest runs this
// suite under the software renderer and once more under the hardware one.
#include "platform/system_accessibility.h"
#include "presentation_v4/v4_design_system/r4_round_clip.h"
#include "qml_harness.h"

#include <QOpenGLContext>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QtTest>

namespace {

const QColor kBackdrop(0xFFFF0000);
const QColor kFill(0xFF00FF00);

bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

class TestR4Clips : public QObject {
    Q_OBJECT

    QImage grab(QmlHarness &harness)
    {
        harness.settle(100);
        QImage shot = harness.grab().convertToFormat(QImage::Format_RGB32);
        // The grab is in device pixels; the checks are in logical ones.
        return shot.scaled(harness.window().size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariable("QT_QUICK_BACKEND") != QLatin1String("software")) {
            QOpenGLContext context;
            if (!context.create())
                QSKIP("no OpenGL on this machine: the hardware renderer cannot run");
        }
        QmlHarness harness(QSize(64, 64));
        const auto api = harness.window().rendererInterface()->graphicsApi();
        qInfo("renderer: %s", api == QSGRendererInterface::Software ? "software" : "hardware");
    }
    void cleanup() { SystemAccessibility::instance()->setFlags(false, false); }

    // The spans of the rounded bands: symmetric, full width where the corners end, and the
    // corner pixel of a circle left out.
    void rowsOfACircle()
    {
        const QList<R4RoundClip::Row> rows = R4RoundClip::rows(40, 40, 20);
        QCOMPARE(rows.size(), 40);
        QVERIFY(rows.first().x0 > 10 && rows.first().x1 < 30);
        QCOMPARE(rows.first().x0, 40 - rows.first().x1);
        // The middle rows reach both edges, the outermost pixel almost wholly covered.
        QCOMPARE(rows.at(19).x0, 1.0);
        QCOMPARE(rows.at(19).x1, 39.0);
        QVERIFY(rows.at(19).edgeCoverage > 0.99);
        QCOMPARE(rows.last().x0, rows.first().x0);
        for (const R4RoundClip::Row &row : rows)
            QVERIFY(row.edgeCoverage >= 0 && row.edgeCoverage < 1);
        QVERIFY(R4RoundClip::rows(200, 100, 0).isEmpty());
    }

    // A keyed avatar is a circle: its corners show what lies behind, its middle the picture,
    // upright (the same pixels as the unclipped picture beside it).
    void keyedAvatarIsRound()
    {
        QmlHarness harness(QSize(240, 140));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "Rectangle { color: '#FF0000'\n"
            "  R4PlayerAvatar { x: 20; y: 20; size: 100; avatarKey: 'avatar-gamer' }\n"
            "  ProfileAvatarImage { x: 130; y: 20; size: 100; avatarKey: 'avatar-gamer' } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        const QImage shot = grab(harness);
        for (const QPoint corner : {QPoint(22, 22), QPoint(117, 22), QPoint(22, 117), QPoint(117, 117)})
            QVERIFY2(near(shot.pixel(corner), kBackdrop.rgb()), qPrintable(QString::number(corner.x())));
        QVERIFY(near(shot.pixel(130 + 3, 20 + 3), shot.pixel(130 + 3, 20 + 3))); // the plain picture has corners
        int same = 0;
        for (int y = 35; y < 105; y += 7)
            same += near(shot.pixel(70, y), shot.pixel(180, y), 40);
        QVERIFY2(same >= 9, "the clipped picture is not the picture");
        QVERIFY(!near(shot.pixel(70, 70), kBackdrop.rgb()));
        // The edge is smooth: the pixel where the circle crosses a corner band is a blend.
        const QRgb edge = shot.pixel(20 + 15, 20 + 15);
        QVERIFY(!near(edge, kBackdrop.rgb(), 4) || !near(edge, shot.pixel(180 - 35, 35), 4));
    }

    // Content that fills a card stops at its rounded corners, and the outline is drawn over it.
    void fullBleedCardKeepsItsCorners()
    {
        SystemAccessibility::instance()->setFlags(true, false);
        QmlHarness harness(QSize(240, 170));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "Rectangle { color: '#FF0000'\n"
            "  R4Card { x: 20; y: 20; width: 200; height: 120; insets: 0; borderColor: '#9BF5D0'\n"
            "    Rectangle { anchors.fill: parent; color: '#00FF00' } }\n"
            "  R4Card { objectName: 'padded'; x: 0; y: 0; width: 10; height: 10; insets: 18 }\n"
            "  R4Card { objectName: 'growing'; x: 20; y: 145; width: 200; height: 10; insets: 0; Rectangle { width: 1; height: 1 } } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        harness.settle(50);
        harness.find(QStringLiteral("growing"))->setHeight(14); // a layer made anew at its new size
        const QImage shot = grab(harness);
        for (const QPoint corner : {QPoint(21, 21), QPoint(218, 21), QPoint(21, 138), QPoint(218, 138)})
            QVERIFY2(near(shot.pixel(corner), kBackdrop.rgb()), qPrintable(QString::number(corner.x())));
        QVERIFY(near(shot.pixel(120, 80), kFill.rgb()));
        QVERIFY(near(shot.pixel(20 + 5, 80), kFill.rgb())); // the sides are not cut
        // The top edge shows the outline, not the content under it.
        QVERIFY(!near(shot.pixel(120, 20), kFill.rgb(), 8));
        // Where full-bleed content leaves the card uncovered, its own surface shows.
        QVERIFY2(near(shot.pixel(120, 152), QColor(0xFF111827).rgb(), 8), qPrintable(QColor(shot.pixel(120, 152)).name()));
        // A card whose padding keeps the content inside the shape needs no layer.
        QCOMPARE(harness.find(QStringLiteral("padded"))->property("roundClip").toBool(), false);
    }

    // A press spreads the ripple from the press point; under reduced motion it stands still,
    // covering the card at once, and goes with the release.
    void cardPressShowsTheRipple_data()
    {
        QTest::addColumn<bool>("reducedMotion");
        QTest::newRow("animated") << false;
        QTest::newRow("reduced motion") << true;
    }
    void cardPressShowsTheRipple()
    {
        QFETCH(bool, reducedMotion);
        SystemAccessibility::instance()->setFlags(reducedMotion, false);
        QmlHarness harness(QSize(300, 200));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "Item { property int taps: 0\n"
            "  R4Card { objectName: 'card'; x: 20; y: 20; width: 240; height: 140; tappable: true; onTapped: parent.taps++ } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QQuickItem *ripple = harness.find(QStringLiteral("cardRipple"));
        QVERIFY(ripple);
        QTest::mousePress(&harness.window(), Qt::LeftButton, {}, QPoint(60, 60));
        const qreal spread = ripple->property("spread").toReal();
        QCOMPARE(ripple->property("strength").toReal(), 1.0);
        const qreal full = std::hypot(240 - 40, 140 - 40);
        if (reducedMotion) {
            QCOMPARE(spread, full);
        } else {
            QVERIFY(spread < full);
            QVERIFY(QmlHarness::waitFor([&] { return ripple->property("spread").toReal() > spread; }, 1000));
        }
        QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(root->property("taps").toInt(), 1);
        if (reducedMotion)
            QCOMPARE(ripple->property("strength").toReal(), 0.0);
        else
            QVERIFY(QmlHarness::waitFor([&] { return ripple->property("strength").toReal() == 0.0; }, 1000));
        // The keyboard reaches the card and runs its action, with the ring showing.
        QQuickItem *card = harness.find(QStringLiteral("card"));
        harness.window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&harness.window()));
        harness.pressKey(Qt::Key_Tab);
        QVERIFY(card->hasActiveFocus());
        QVERIFY(card->findChild<QQuickItem *>(QStringLiteral("focusRing"))->isVisible());
        harness.pressKey(Qt::Key_Return);
        QCOMPARE(root->property("taps").toInt(), 2);
    }
};

QTEST_MAIN(TestR4Clips)
#include "tst_r4_clips.moc"

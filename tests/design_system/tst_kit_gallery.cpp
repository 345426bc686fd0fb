// Loads the kit gallery and the launch screen in both theme variants, checks that no text is cut
// off, and writes screenshots to $VELMORA_SCREENSHOTS when it is set.
#include "design_system/arena_theme.h"
#include "platform/system_accessibility.h"
#include "qml_harness.h"

#include <QQuickItem>
#include <QtTest>

namespace {

QList<QQuickItem *> truncatedTexts(QQuickItem *root)
{
    // findChildren goes through the whole QObject tree below root, so texts at every depth are
    // looked at, but root itself is not.
    QList<QQuickItem *> cut;
    const QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        // QQuickText is the C++ class behind the QML Text type, and inherits also matches types
        // derived from it. Its truncated property turns true when eliding or the maximum line
        // count drops part of the text.
        if (item->inherits("QQuickText") && item->isVisible() && item->property("truncated").toBool())
            cut << item;
    }
    return cut;
}

QString describe(const QList<QQuickItem *> &items)
{
    QStringList texts;
    for (QQuickItem *item : items)
        texts << item->property("text").toString();
    return texts.join(QStringLiteral(" | "));
}

} // namespace

class TestKitGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after each data row, even a failed one. The flags live in a singleton, so
    // a row's high contrast would otherwise leak into the next.
    void cleanup() { SystemAccessibility::instance()->setFlags(false, false); }

    void pages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("highContrast");
        for (bool high : {false, true}) {
            // The suffix keeps the row names distinct, for example "gallery" and
            // "gallery-high-contrast".
            const QString suffix = high ? QStringLiteral("-high-contrast") : QString();
            QTest::newRow(qPrintable(QStringLiteral("gallery") + suffix)) << QStringLiteral("gallery") << QSize(1600, 1040) << high;
            QTest::newRow(qPrintable(QStringLiteral("launch") + suffix)) << QStringLiteral("launch") << QSize(1280, 820) << high;
            QTest::newRow(qPrintable(QStringLiteral("popups") + suffix)) << QStringLiteral("popups") << QSize(1280, 820) << high;
            QTest::newRow(qPrintable(QStringLiteral("sheet") + suffix)) << QStringLiteral("sheet") << QSize(1280, 820) << high;
        }
        QTest::newRow("launch-narrow") << QStringLiteral("launch") << QSize(960, 640) << false;
    }

    void pages()
    {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        QFETCH(bool, highContrast);
        // Reduced motion too, so the theme switches at once.
        SystemAccessibility::instance()->setFlags(true, highContrast);
        // The theme must have taken the flag over before the page is built, or the row would check
        // the wrong variant.
        QCOMPARE(ArenaTheme::instance()->highContrast(), highContrast);

        QmlHarness harness(size);
        // With the variable unset the path would start at "/tests/design_system/".
        const QString dir = qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/tests/design_system/");
        QQuickItem *root = nullptr;
        // The popups and sheet rows share KitPopups.qml and differ only in the sheet property
        // passed to it.
        if (page == QLatin1String("gallery"))
            root = harness.loadUrl(QUrl::fromLocalFile(dir + QStringLiteral("KitGallery.qml")));
        else if (page == QLatin1String("launch"))
            root = harness.loadModuleFile(QStringLiteral("presentation_v4/features/bootstrap/R4LaunchScreen.qml"));
        else
            root = harness.loadUrl(QUrl::fromLocalFile(dir + QStringLiteral("KitPopups.qml")),
                                   {{QStringLiteral("sheet"), page == QLatin1String("sheet")}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        // A page can yield a root item and still report errors, so both are checked.
        QVERIFY2(harness.lastErrors().isEmpty(), qPrintable(harness.lastErrors()));
        harness.settle(400);
        const QList<QQuickItem *> cut = truncatedTexts(harness.window().contentItem());
        QVERIFY2(cut.isEmpty(), qPrintable(describe(cut)));
        // Page, size and variant together keep the files apart: "launch-1280x820",
        // "launch-1280x820-high-contrast" and "launch-960x640".
        harness.screenshot(QStringLiteral("%1-%2x%3%4").arg(page).arg(size.width()).arg(size.height())
                               .arg(highContrast ? QStringLiteral("-high-contrast") : QString()));
    }
};

QTEST_MAIN(TestKitGallery)
#include "tst_kit_gallery.moc"

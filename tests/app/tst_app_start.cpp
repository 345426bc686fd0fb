/*
 * Checks both outcomes of startApp. A rejected configuration must return a nonzero code, write one
 * line to stderr and leave the window empty and hidden. An accepted one must register the
 * channels, add a single root item and load its fonts in two stages around the first frame. The
 * font count covers the whole process, so a test placed earlier that adds fonts could shift the
 * expected numbers.
 */
#include "app/app_start.h"
#include "core/config/app_config.h"
#include "platform/channel_registry.h"
#include "platform/platform_channels.h"

#include <QFontDatabase>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryFile>
#include <QtTest>

#include <unistd.h>

namespace {

// What the code under test writes to the process's stderr while it runs.
QByteArray stderrOf(const std::function<void()> &run)
{
    QTemporaryFile capture;
    // The run is skipped here and the returned text matches no expected message, so the test fails
    // visibly.
    if (!capture.open())
        return "<no capture>";
    // Flushed before the switch so that older buffered text stays out of the capture, and again
    // before switching back so that the new text gets in.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its offset with the file, which now stands after the
    // written text.
    capture.seek(0);
    return capture.readAll();
}

// How many font files the program has added (ids count up from 0).
int applicationFonts()
{
    int n = 0;
    // Stops at the first id without families, so it relies on ids having no gaps.
    while (!QFontDatabase::applicationFontFamilies(n).isEmpty())
        ++n;
    return n;
}

} // namespace

class TestAppStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wrongSettingStopsBeforeAnyScreen_data()
    {
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("message");
        QTest::newRow("capital Production") << "Production" << "https://api.example.org" << "Unsupported APP_ENV: Production";
        QTest::newRow("local production") << "production" << "https://localhost" << "Production API_BASE_URL cannot be local";
    }

    void wrongSettingStopsBeforeAnyScreen()
    {
        QFETCH(QString, env);
        QFETCH(QString, api);
        QFETCH(QString, message);
        QQuickWindow window;
        ChannelRegistry channels;
        int code = 0;
        const QByteArray written = stderrOf([&] {
            code = startApp(&window, &channels, [&] { return AppConfig::fromValues(env, api, "wss://api.example.org/v1/realtime"); });
        });
        QVERIFY(code != 0);
        // Compares the whole output, so an additional warning on stderr fails the test too.
        QCOMPARE(written, message.toUtf8() + '\n');
        QVERIFY(window.contentItem()->childItems().isEmpty());
        QVERIFY(!window.isVisible());
    }

    void goodSettingLoadsTheRoot()
    {
        QQuickWindow window;
        window.resize(1280, 820);
        ChannelRegistry channels;
        QCOMPARE(startApp(&window, &channels, [] { return AppConfig::fromValues("test", "http://127.0.0.1:1", "ws://127.0.0.1:1"); }),
                 0);
        QCOMPARE(PlatformChannels::registry(), &channels);
        QCOMPARE(window.contentItem()->childItems().size(), 1);
        QQuickItem *root = window.contentItem()->childItems().first();
        QVERIFY(root->findChild<QQuickItem *>(QStringLiteral("rootPage")));

        // The launch screen's faces before the first frame, every other one and the page stack
        // right after it.
        QCOMPARE(applicationFonts(), 3);
        window.show();
        // The remaining six fonts arrive once the event loop runs, so this polls; a plain QCOMPARE
        // would look too early.
        QTRY_COMPARE(applicationFonts(), 9);
        QTRY_VERIFY(root->findChild<QQuickItem *>(QStringLiteral("rootStack")));
    }
};

QTEST_MAIN(TestAppStart)
#include "tst_app_start.moc"

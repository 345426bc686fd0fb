/*
 * Builds the main window with a registry and an entry routine, calls setUp, and then checks what
 * came of it: geometry, icon, registered plugins and the answers to channel calls. Most tests use
 * a stub entry that reports success, so they need no app library. Others go through AppDelegate,
 * whose run blocks in the event loop until the window closes. Those tests act from a repeating
 * timer, and a second timer ends the loop with code 99 so that a window that never appears fails
 * the test instead of hanging it.
 */
#include "app_delegate.h"
#include "main_window.h"
#include "platform/apple_browser_channel.h"
#include "platform/keychain_channel.h"
#include "platform/share_channel.h"
#include "platform/sign_in_channels.h"

#include <QClipboard>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Returns 0, which setUp treats as success and goes on to register the plugins. A nonzero result
// stops the start, as a later test shows with 3.
int startsFine(QQuickWindow *, ChannelRegistry *) { return 0; }

// Records the one answer of a call, if any.
struct Answer {
    // Empty means that no answer has come, which is different from an answer that carries a null
    // value.
    std::optional<ChannelAnswer> value;
    ChannelReply reply()
    {
        // The callback keeps a pointer to this object, so the Answer must stay in place and
        // outlive the call. A second answer would overwrite the first.
        return [this](ChannelAnswer answer) { value = std::move(answer); };
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleAndSizesAtStart()
    {
        // Declared before the window that refers to it, so it is destroyed after it.
        ChannelRegistry channels;
        MainWindow window(channels, {startsFine});
        window.resize(300, 200); // whatever the window was given before
        QCOMPARE(window.setUp(), 0);
        QCOMPARE(window.title(), QStringLiteral("Вельмора"));
        QVERIFY(!window.icon().isNull());
        // QIcon may return a smaller pixmap than asked for, so equal sizes show that the icon has
        // enough pixels at 16, 48 and 256.
        for (int size : {16, 48, 256})
            QCOMPARE(window.icon().pixmap(QSize(size, size)).size(), QSize(size, size));
        QCOMPARE(window.minimumSize(), QSize(960, 640));
        QCOMPARE(window.size(), QSize(1280, 820));
        // Ties the real window to the same calculation that the centring test checks with fixed
        // numbers.
        QCOMPARE(window.position(), MainWindow::centredPosition(window.screen()->availableGeometry(), QSize(1280, 820)));
    }

    void cannotShrinkBelowMinimum_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("kept");
        // Width and height are limited separately: 400x700 becomes 960x700, because only the width
        // is below its minimum.
        QTest::newRow("both too small") << QSize(500, 300) << QSize(960, 640);
        QTest::newRow("too narrow") << QSize(400, 700) << QSize(960, 700);
        QTest::newRow("too low") << QSize(1000, 100) << QSize(1000, 640);
        QTest::newRow("at the minimum") << QSize(960, 640) << QSize(960, 640);
    }

    void cannotShrinkBelowMinimum()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, kept);
        ChannelRegistry channels;
        MainWindow window(channels, {startsFine});
        QCOMPARE(window.setUp(), 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(asked);
        // A shown window may take its new size only after some events, so this polls instead of
        // comparing once.
        QTRY_COMPARE(window.size(), kept);
        QTest::qWait(50); // and it stays there
        QCOMPARE(window.size(), kept);
    }

    void centring_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("position");
        // Half of the spare room goes on each side: (1600 - 1280) / 2 = 160 and (1000 - 820) / 2 =
        // 90.
        QTest::newRow("fits") << QRect(0, 0, 1600, 1000) << QSize(1280, 820) << QPoint(160, 90);
        // The area's own origin is added: y = 32 + (1048 - 820) / 2 = 146. In the next row x =
        // 1920 + 160 = 2080.
        QTest::newRow("area below a panel") << QRect(0, 32, 1920, 1048) << QSize(1280, 820) << QPoint(320, 146);
        QTest::newRow("second screen") << QRect(1920, 0, 1600, 1000) << QSize(1280, 820) << QPoint(2080, 90);
        // Plain centring would give x = -128 and y = -110, putting the title bar out of reach. The
        // position stops at the area's top left corner instead.
        QTest::newRow("larger than the area") << QRect(0, 0, 1024, 600) << QSize(1280, 820) << QPoint(0, 0);
    }

    void centring()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QFETCH(QPoint, position);
        // The calculation needs no window, so screens that the test machine lacks can be tried
        // too.
        QCOMPARE(MainWindow::centredPosition(available, size), position);
    }

    void pluginsInOrder_data()
    {
        QTest::addColumn<bool>("memoryKeychain");
        QTest::newRow("system keychain") << false;
        QTest::newRow("keychain replaced for tests") << true;
    }

    void pluginsInOrder()
    {
        QFETCH(bool, memoryKeychain);
        ChannelRegistry channels;
        MainWindowOptions options{startsFine};
        if (memoryKeychain) {
            // A replacement has to do both jobs of a plugin: put its name on the list and set the
            // handler for the keychain channel.
            options.keychainPlugin = [](ChannelRegistry &registry, QWindow *) {
                registry.registerPlugin(QStringLiteral("memory_keychain"));
                registry.setHandler(KeychainChannel::name, [](const QString &, const QVariant &, ChannelReply reply) {
                    reply(QStringLiteral("from memory"));
                });
            };
        }
        MainWindow window(channels, options);
        // The constructor registers nothing; that is left to setUp.
        QVERIFY(channels.plugins().isEmpty());
        QCOMPARE(window.setUp(), 0);
        const QString keychain = memoryKeychain ? QStringLiteral("memory_keychain") : QStringLiteral("keychain");
        // The order counts, and a replaced keychain takes the same second place. The browser
        // sign-in has a handler, checked below, but no entry in this list.
        QCOMPARE(channels.plugins(), (QStringList{QStringLiteral("file_chooser"), keychain, QStringLiteral("google_sign_in"),
                                                  QStringLiteral("share"), QStringLiteral("sign_in_with_apple"),
                                                  QStringLiteral("url_launcher")}));
        for (const QString &name : {QStringLiteral("velmora/file-chooser"), KeychainChannel::name, SignInChannels::google,
                                    QStringLiteral("velmora/share"), SignInChannels::apple,
                                    QStringLiteral("velmora/url-launcher"), AppleBrowserChannel::name})
            QVERIFY2(channels.hasHandler(name), qPrintable(name));
        QCOMPARE(window.appleBrowserChannel(), AppleBrowserChannel::name);
        if (memoryKeychain) {
            Answer answer;
            // The handler replies during invoke, so the value can be read on the next line. Its
            // text shows that the call reached the replacement and not the system keychain.
            channels.invoke(KeychainChannel::name, KeychainChannel::methodRead, {}, answer.reply());
            QCOMPARE(std::get<QVariant>(*answer.value).toString(), QStringLiteral("from memory"));
        }
    }

    void notImplementedMethods_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("method");
        QTest::newRow("browser sign-in unknown") << AppleBrowserChannel::name << QStringLiteral("frobnicate");
        // The Google and Apple channels have handlers, yet these sign-in methods are expected to
        // get the same "not implemented" answer as an unknown name.
        QTest::newRow("google sign-in") << SignInChannels::google << QStringLiteral("signIn");
        QTest::newRow("apple sign-in") << SignInChannels::apple << QStringLiteral("getAppleIDCredential");
        QTest::newRow("keychain unknown") << KeychainChannel::name << QStringLiteral("list");
        QTest::newRow("share unknown") << QStringLiteral("velmora/share") << QStringLiteral("shareFiles");
        QTest::newRow("url opener unknown") << QStringLiteral("velmora/url-launcher") << QStringLiteral("canLaunch");
        QTest::newRow("file chooser unknown") << QStringLiteral("velmora/file-chooser") << QStringLiteral("pickDirectory");
    }

    void notImplementedMethods()
    {
        QFETCH(QString, channel);
        QFETCH(QString, method);
        ChannelRegistry channels;
        MainWindow window(channels, {startsFine});
        QCOMPARE(window.setUp(), 0);
        Answer answer;
        channels.invoke(channel, method, QVariantMap{{QStringLiteral("url"), QStringLiteral("https://x.example")}}, answer.reply());
        // No events are processed between the call and this check, so the refusal must come before
        // invoke returns.
        QVERIFY(answer.value);
        QVERIFY(std::holds_alternative<ChannelNotImplemented>(*answer.value));
    }

    void callAfterWindowGoneIsUnanswered()
    {
        ChannelRegistry channels;
        // Held by pointer so that the window can be destroyed while the registry lives on and
        // still accepts calls.
        auto window = std::make_unique<MainWindow>(channels, MainWindowOptions{startsFine});
        QCOMPARE(window->setUp(), 0);
        window.reset();
        for (const QString &channel : {AppleBrowserChannel::name, ShareChannel::name}) {
            bool answered = false;
            // Any answer sets the flag, even an error or a refusal. The short wait also catches
            // one that would come later from the event loop.
            channels.invoke(channel, QStringLiteral("authenticate"), {}, [&answered](ChannelAnswer) { answered = true; });
            QTest::qWait(20);
            QVERIFY2(!answered, qPrintable(channel));
        }
    }

    // App's entry routine runs before the plugins are registered; what it calls while starting
    // must still reach them.
    void callDuringEntryReachesPlugin()
    {
        ChannelRegistry channels;
        Answer answer;
        // This runs inside setUp, before the share channel has a handler. The registry holds the
        // call and delivers it once the plugins are there.
        MainWindow window(channels, {[&answer](QQuickWindow *, ChannelRegistry *registry) {
                              registry->invoke(ShareChannel::name, ShareChannel::methodShareText,
                                               QVariantMap{{ShareChannel::keyText, QStringLiteral("из App")}}, answer.reply());
                              return 0;
                          }});
        QCOMPARE(window.setUp(), 0);
        // The held call has been answered by the time setUp returns, without the event loop
        // running in this test.
        QVERIFY(answer.value);
        QVERIFY(std::holds_alternative<QVariant>(*answer.value));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("из App"));
        // Holding has to end with the start, or later calls would wait instead of reaching their
        // handlers.
        QVERIFY(!channels.isHoldingCalls());
    }

    void failingEntryStopsBeforeTheWindowShows()
    {
        // The result carries two facts: 3 means that the window was still hidden when the entry
        // ran and that its code came back through run unchanged. A visible window would give 99.
        AppDelegate delegate({[](QQuickWindow *window, ChannelRegistry *) { return window->isVisible() ? 99 : 3; }});
        QCOMPARE(delegate.run(), 3);
        QVERIFY(delegate.window());
        QVERIFY(!delegate.window()->isVisible());
        // After a failed entry the window object still exists, but no plugin is registered and the
        // registry no longer holds calls.
        QVERIFY(delegate.channels().plugins().isEmpty());
        QVERIFY(!delegate.channels().isHoldingCalls());
    }

    void closingTheWindowEndsTheProgram()
    {
        AppDelegate delegate({startsFine});
        bool shown = false;
        QTimer closer;
        closer.setInterval(20);
        // The test cannot act between statements while run is blocking, so this timer polls from
        // inside its event loop. The pointer is checked first because the window may not exist
        // yet.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (delegate.window() && delegate.window()->isExposed()) {
                shown = delegate.window()->isVisible();
                delegate.window()->close();
            }
        });
        closer.start();
        // If the window is never exposed, run returns 99 after ten seconds and the comparison
        // below fails.
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(delegate.run(), 0);
        QVERIFY(shown);
    }

    // The program's own road: libApp.so beside the program, its real entry routine, its root item
    // in the window, its texts in the bundled face (the launch faces are added while the program
    // prepares, before the window), and a clean end when the window closes.
    void runsTheRealApp()
    {
        QString error;
        // Loading the entry first gives a readable reason when the library is missing, instead of
        // just a nonzero code from run.
        QVERIFY2(MainWindow::loadAppEntry(&error), qPrintable(error));
        AppDelegate delegate;
        bool rootShown = false;
        QStringList drawnFamilies;
        QTimer closer;
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, this, [&] {
            MainWindow *window = delegate.window();
            if (window && window->isExposed()) {
                // The first child must be exactly as large as the window at its start, which shows
                // that the app's root item fills it.
                rootShown = !window->contentItem()->childItems().isEmpty()
                    && window->contentItem()->childItems().first()->size() == QSizeF(1280, 820);
                // A lambda cannot call itself by name, so it is kept in a std::function that it
                // captures by reference.
                std::function<void(const QQuickItem *)> visit = [&](const QQuickItem *item) {
                    // An item without a "font" property yields a default QFont here. The check for
                    // text below drops such items unless they have text too.
                    const QFont font = item->property("font").value<QFont>();
                    // The launch screen names the face, the other pages its alias.
                    const QStringList named{QStringLiteral("VelmoraSans"), QStringLiteral("Inter")};
                    // Only texts that ask for one of the two names count. QFontInfo then tells
                    // which family was really matched, so a silent fallback to a system font would
                    // show up here.
                    if (!item->property("text").toString().isEmpty() && named.contains(font.families().value(0)))
                        drawnFamilies << QFontInfo(font).family();
                    for (const QQuickItem *child : item->childItems())
                        visit(child);
                };
                // The items have to be visited before the window closes, because closing it ends
                // the program.
                visit(window->contentItem());
                window->close();
            }
        });
        closer.start();
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(delegate.run(), 0);
        QVERIFY(rootShown);
        // At least one text must have been found, or the check of families would have nothing to
        // judge.
        QVERIFY(!drawnFamilies.isEmpty());
        // The number of texts does not matter: five entries of "Inter" shrink to one, while a
        // single text in another face leaves a second entry and fails.
        drawnFamilies.removeDuplicates();
        QCOMPARE(drawnFamilies, QStringList{QStringLiteral("Inter")});
    }
};

// The macro creates the one application object that these tests share, including those whose
// delegate runs the event loop.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

// The screen kit's rules: the desktop column, the card outline, the main button, the state panel,
// the player avatar's built-in pictures and the launch screen.
#include "core/async/load_state.h"
#include "design_system/arena_theme.h"
#include "manual_clock.h"
#include "platform/system_accessibility.h"
#include "presentation_v4/v4_design_system/r4_layout.h"
#include "qml_harness.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <QtTest>

#include <stdexcept>

// Checks the design kit from two sides: sizing and colour functions of R4Layout are called
// directly, and QML snippets are loaded through a QmlHarness, then found by objectName and read
// back as properties, geometry or pixels. Functions ending in _data fill a table, and Qt Test runs
// the function of the same name once per row, handing over the values through QFETCH. Tests that
// need reduced motion or high contrast set it on the shared SystemAccessibility instance before
// they build their harness, and cleanup puts it back. Harnesses and clocks are locals, so nothing
// else is carried from one row to the next.
class TestR4Kit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check has
    // returned early. The flags live in a process-wide instance, so without the reset the high
    // contrast set for one row would leak into later tests.
    void cleanup() { SystemAccessibility::instance()->setFlags(false, false); }

    // The step is at 960: below it the content takes the whole available width, from there on the
    // smaller of the available width and maxWidth. So 1000 with a maximum of 1340 stays 1000, and
    // 1600 with 920 becomes 920. The 959.5 row guards against rounding before the comparison,
    // which would turn it into 960 and give 920.
    void desktopContentWidth_data()
    {
        QTest::addColumn<qreal>("available");
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<qreal>("width");
        QTest::newRow("959.5 uses the whole width") << 959.5 << 920.0 << 959.5;
        QTest::newRow("959") << 959.0 << 920.0 << 959.0;
        QTest::newRow("960 takes the column") << 960.0 << 920.0 << 920.0;
        QTest::newRow("wide window") << 1600.0 << 920.0 << 920.0;
        QTest::newRow("live page in 1000") << 1000.0 << 1340.0 << 1000.0;
        QTest::newRow("narrow") << 400.0 << 920.0 << 400.0;
    }

    void desktopContentWidth()
    {
        QFETCH(qreal, available);
        QFETCH(qreal, maxWidth);
        QFETCH(qreal, width);
        QCOMPARE(R4Layout::desktopContentWidth(available, maxWidth), width);
    }

    // The same step seen through a real scaffold, where the column must also be centred: in a
    // window of 960 the spare 960 - 920 = 40 is split in two, so the column starts at x = 20. At
    // 959, and with a maximum wider than the window, it starts at 0.
    void desktopColumnInAScaffold_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<QRectF>("column");
        QTest::newRow("959") << 959 << 920 << QRectF(0, 0, 959, 700);
        QTest::newRow("960") << 960 << 920 << QRectF(20, 0, 920, 700);
        QTest::newRow("1340 in 1000") << 1000 << 1340 << QRectF(0, 0, 1000, 700);
    }

    void desktopColumnInAScaffold()
    {
        QFETCH(int, window);
        QFETCH(int, maxWidth);
        QFETCH(QRectF, column);
        QmlHarness harness(QSize(window, 700));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "R4DetailScaffold { maxWidth: " + QByteArray::number(maxWidth) + "; Item { objectName: 'body'; anchors.fill: parent } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QQuickItem *body = harness.find(QStringLiteral("body"));
        // The position is mapped to the scene because the body's own x and y are relative to its
        // parent and would hide an offset applied by the scaffold around it.
        QCOMPARE(QRectF(body->mapToScene(QPointF(0, 0)), body->size()), column);
    }

    // Without high contrast the line colour is drawn as given, while the mint is drawn at a
    // quarter of its opacity. High contrast ignores the given colour: both borders come out as
    // white at 70 % and the width grows from 1 to 1.5.
    void cardOutline_data()
    {
        QTest::addColumn<QColor>("border");
        QTest::addColumn<bool>("highContrast");
        QTest::addColumn<QColor>("drawn");
        QTest::addColumn<qreal>("width");
        // The expected colour is made with setAlphaF because QColor keeps sixteen bits per channel
        // and compares them exactly: 0.25 is stored as 16384, whereas an eight-bit alpha of 0x40
        // would be stored as 16448 and compare unequal.
        QColor mint25(0xFF9BF5D0);
        mint25.setAlphaF(0.25);
        QColor white70(Qt::white);
        white70.setAlphaF(0.7);
        QTest::newRow("line colour at full strength") << QColor(0xFF243043) << false << QColor(0xFF243043) << 1.0;
        QTest::newRow("mint at 25 %") << QColor(0xFF9BF5D0) << false << mint25 << 1.0;
        QTest::newRow("high contrast line") << QColor(0xFF243043) << true << white70 << 1.5;
        QTest::newRow("high contrast mint") << QColor(0xFF9BF5D0) << true << white70 << 1.5;
    }

    void cardOutline()
    {
        QFETCH(QColor, border);
        QFETCH(bool, highContrast);
        QFETCH(QColor, drawn);
        QFETCH(qreal, width);
        QCOMPARE(R4Layout::cardBorderColor(border, highContrast), drawn);
        QCOMPARE(R4Layout::cardBorderWidth(highContrast), width);

        // The card itself follows the window data (no animation under reduced motion).
        SystemAccessibility::instance()->setFlags(true, highContrast);
        // The harness is built after the flags are set, so the card is created with them already
        // in force and can be read at once, without waiting for a colour to settle.
        QmlHarness harness(QSize(400, 300));
        QQuickItem *card = harness.loadText("import QtQuick\nimport Velmora\nR4Card { borderColor: '" + border.name(QColor::HexArgb).toLatin1() + "' }\n");
        QVERIFY2(card, qPrintable(harness.lastErrors()));
        // The border is a grouped QML property, reached as an object of its own whose color and
        // width are then read. Colours are compared through rgba(), at eight bits per channel, so
        // a difference in the lower bits of the stored alpha does not count.
        QCOMPARE(card->property("border").value<QObject *>()->property("color").value<QColor>().rgba(), drawn.rgba());
        QCOMPARE(card->property("border").value<QObject *>()->property("width").toReal(), width);
    }

    // The fill column holds the objectName of the one background that should be visible. With no
    // action the energetic flag makes no difference: both rows expect the flat one.
    void inactiveActionIsFlatAndDisabled_data()
    {
        QTest::addColumn<bool>("energetic");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<QString>("fill");
        QTest::newRow("calm") << false << true << "r4ActionCalm";
        QTest::newRow("energetic") << true << true << "r4ActionEnergetic";
        QTest::newRow("calm without action") << false << false << "r4ActionFlat";
        QTest::newRow("energetic without action") << true << false << "r4ActionFlat";
    }

    void inactiveActionIsFlatAndDisabled()
    {
        QFETCH(bool, energetic);
        QFETCH(bool, withAction);
        QFETCH(QString, fill);
        QmlHarness harness(QSize(400, 200));
        // The QML is put together from pieces: the row with an action gets an onTriggered handler
        // that counts in the root's taps, the other gets active: false. The last piece closes both
        // the action and the root item.
        QQuickItem *root = harness.loadText(
            QByteArray("import QtQuick\nimport Velmora\nItem { property int taps: 0\n"
                       "R4Action { objectName: 'action'; width: 300; label: 'Играть'; energetic: ")
            + (energetic ? "true" : "false") + (withAction ? "; onTriggered: parent.taps++" : "; active: false") + " } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        // All three backgrounds are looked up by name in either case, so each must exist even
        // while hidden. Comparing visibility with the expected name also catches two of them
        // showing at once.
        for (const char *name : {"r4ActionCalm", "r4ActionEnergetic", "r4ActionFlat"})
            QCOMPARE(harness.find(QString::fromLatin1(name))->isVisible(), fill == QLatin1String(name));
        QQuickItem *button = harness.find(QStringLiteral("r4ActionButton"));
        QCOMPARE(button->isEnabled(), withAction);
        // The click is sent to the disabled button too, and taps must then still be 0: this checks
        // the behaviour as well as the enabled property.
        harness.click(button);
        QCOMPARE(root->property("taps").toInt(), withAction ? 1 : 0);
        const QColor label = harness.find(QStringLiteral("r4ActionLabel"))->property("color").value<QColor>();
        QCOMPARE(label.rgba(), withAction ? 0xFFFFFFFFu : 0xFF98A5BBu);
    }

    void statePanelShowsALoad()
    {
        // The clock is installed before anything loads, since the loader asks for Clock::current()
        // when it runs. It is declared first and so destroyed last, after the load and the panel
        // that depend on it.
        ManualClock clock;
        clock.install();
        // Two failures, then an answer; each load takes 100 ms of the manual clock.
        int loads = 0;
        LoadState load(
            [&loads]() -> QCoro::Task<QVariant> {
                // The count goes up before the first suspension, so a load is counted as soon as
                // it starts. The number is kept in a local because loads may have moved on by the
                // time the sleep ends: calls 1 and 2 throw, call 3 returns 3.
                const int n = ++loads;
                co_await Clock::current().sleep(100);
                if (n < 3)
                    throw std::runtime_error("refused");
                co_return QVariant(n);
            },
            [](std::exception_ptr) { return QStringLiteral("Подключитесь к сети и повторите попытку."); });
        QmlHarness harness(QSize(400, 600));
        // The panel receives a pointer to the local load. The load is declared before the harness
        // and therefore outlives the QML that reads it.
        QQuickItem *panel = harness.loadText("import QtQuick\nimport Velmora\n"
                                             "R4State { width: 400; height: 600; title: 'Турниры' }\n",
                                             {{QStringLiteral("load"), QVariant::fromValue(&load)}});
        QVERIFY2(panel, qPrintable(harness.lastErrors()));
        const auto shows = [&](const char *name) { return harness.find(QString::fromLatin1(name))->isVisible(); };
        const auto message = [&] { return harness.find(QStringLiteral("stateMessage"))->property("text").toString(); };

        // Nothing has been shown yet, so the first load brings up the progress indicator and no
        // button. Time stands still until advance is called, which makes this in-between state
        // stable enough to check.
        load.reload();
        QVERIFY(shows("stateProgress"));
        QVERIFY(!shows("stateAction"));
        clock.advance(100);
        QVERIFY(!shows("stateProgress"));
        QVERIFY(shows("stateAction"));
        QCOMPARE(message(), QStringLiteral("Подключитесь к сети и повторите попытку."));

        // "Повторить" reloads; the failure stays on screen until the next answer.
        QVERIFY(harness.click(harness.find(QStringLiteral("stateAction"))->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        // The second load has started but the clock has not moved, so it is still waiting. The
        // button therefore stays and the progress indicator does not return, unlike during the
        // first load.
        QCOMPARE(loads, 2);
        QVERIFY(shows("stateAction"));
        QVERIFY(!shows("stateProgress"));
        // This ends the second load, which fails as well. The third is started directly on the
        // load instead of through the button, and the next 100 ms bring its answer, after which
        // the button and the message are gone.
        clock.advance(100);
        load.reload();
        clock.advance(100);
        QCOMPARE(load.shown(), LoadState::Status::Ready);
        QVERIFY(!shows("stateAction"));
        QVERIFY(!shows("stateProgress"));
        QCOMPARE(message(), QString());
    }

    // The label passed in is deliberately different from the expected one: the button must still
    // read "Повторить". The second panel shows that a label alone brings up no button; hasAction
    // decides that.
    void stateButtonAlwaysSaysRetry()
    {
        QmlHarness harness(QSize(800, 600));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\nItem { property int runs: 0\n"
            "R4State { objectName: 'withAction'; width: 400; height: 600; icon: 'cloud_off'; title: 'Ошибка';"
            " actionLabel: 'Обновить список'; hasAction: true; onActionTriggered: parent.runs++ }\n"
            "R4State { objectName: 'noAction'; x: 400; width: 400; height: 600; title: 'Пусто'; actionLabel: 'Повторить' } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QQuickItem *withAction = harness.find(QStringLiteral("withAction"));
        // Both panels contain a stateAction, so the search starts from the panel in question and
        // not from the whole window.
        QQuickItem *button = withAction->findChild<QQuickItem *>(QStringLiteral("stateAction"));
        QVERIFY(button->isVisible());
        QCOMPARE(button->property("label").toString(), QStringLiteral("Повторить"));
        QVERIFY(harness.click(button->findChild<QQuickItem *>(QStringLiteral("r4ActionButton"))));
        QCOMPARE(root->property("runs").toInt(), 1);

        QQuickItem *noAction = harness.find(QStringLiteral("noAction"));
        QVERIFY(!noAction->findChild<QQuickItem *>(QStringLiteral("stateAction"))->isVisible());
        QVERIFY(!noAction->findChild<QQuickItem *>(QStringLiteral("stateMessage"))->isVisible());
    }

    // A Column sets no height on its children, so the panel has to take one from its content. The
    // window is 2000 high to make the difference plain: a panel that filled it would be far above
    // the limit of 400.
    void stateInAnUnboundedColumnDoesNotFill()
    {
        QmlHarness harness(QSize(400, 2000));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\nFlickable { contentHeight: column.height\n"
            "Column { id: column; width: 400; R4State { objectName: 'state'; width: 400; title: 'Пусто'; message: 'Нет турниров' } } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        const qreal height = harness.find(QStringLiteral("state"))->height();
        QVERIFY(height > 100 && height < 400);
    }

    // The rows follow the remainder of the seed divided by 6, brought into 0 to 5: 0 gives the
    // home picture at scale 1, the others the lobby picture of that number at 1.42. So 7 and -5
    // both give 1, and -1 gives 5. The smallest int leaves -2, hence 4; it has no positive
    // counterpart in int, so taking its absolute value first would overflow.
    void builtInPlayerPictures_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<qreal>("zoom");
        const QString home = QStringLiteral("assets/production_visuals/avatar_home_v3.png");
        const QString lobby = QStringLiteral("assets/production_visuals/avatar_lobby_%1_v2.png");
        QTest::newRow("0") << 0 << home << 1.0;
        QTest::newRow("6") << 6 << home << 1.0;
        QTest::newRow("-6") << -6 << home << 1.0;
        QTest::newRow("7") << 7 << lobby.arg(1) << 1.42;
        QTest::newRow("-5") << -5 << lobby.arg(1) << 1.42;
        QTest::newRow("5") << 5 << lobby.arg(5) << 1.42;
        QTest::newRow("-1") << -1 << lobby.arg(5) << 1.42;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << lobby.arg(4) << 1.42;
    }

    void builtInPlayerPictures()
    {
        QFETCH(int, seed);
        QFETCH(QString, picture);
        QFETCH(qreal, zoom);
        QCOMPARE(R4Layout::playerPicture(seed), picture);
        QCOMPARE(R4Layout::playerPictureScale(seed), zoom);
    }

    void avatarWithoutKeyUsesTheSeed()
    {
        QmlHarness harness(QSize(200, 200));
        QVERIFY2(harness.loadText("import QtQuick\nimport Velmora\nItem { R4PlayerAvatar { objectName: 'avatar'; seed: 13; size: 64; avatarKey: '' } }\n"),
                 qPrintable(harness.lastErrors()));
        QQuickItem *avatar = harness.find(QStringLiteral("avatar"));
        QCOMPARE(avatar->size(), QSizeF(64, 64));
        QQuickItem *picture = harness.find(QStringLiteral("builtInAvatar"));
        QVERIFY(picture->isVisible());
        // Seed 13 is 2 x 6 + 1, so it leads to the same picture and zoom as seed 7 in the table
        // above.
        QCOMPARE(picture->property("asset").toString(), QStringLiteral("assets/production_visuals/avatar_lobby_1_v2.png"));
        QCOMPARE(picture->property("zoom").toReal(), 1.42);
    }

    // The bird's width is bounded at both ends: 380 in a wide window and 220 in a tiny one, even
    // though that window is only 200 wide. The 300 row lies between the two, where the width
    // follows the window.
    void launchScreen_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("birdWidth");
        QTest::newRow("wide") << QSize(1280, 820) << 380.0;
        QTest::newRow("narrow") << QSize(300, 640) << 244.0;
        QTest::newRow("tiny") << QSize(200, 500) << 220.0;
    }

    void launchScreen()
    {
        QFETCH(QSize, window);
        QFETCH(qreal, birdWidth);
        QmlHarness harness(window);
        QQuickItem *root = harness.loadModuleFile(QStringLiteral("presentation_v4/features/bootstrap/R4LaunchScreen.qml"));
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QCOMPARE(harness.find(QStringLiteral("launchBird"))->width(), birdWidth);
        QStringList texts;
        // Walks the whole object tree and keeps the items based on QQuickText, hidden ones
        // included. The full list is compared, so a text that is added, missing or in another
        // place fails just like a changed one.
        for (QQuickItem *item : root->findChildren<QQuickItem *>())
            if (item->inherits("QQuickText"))
                texts << item->property("text").toString();
        QCOMPARE(texts, (QStringList{"ВЕЛЬМОРА", "И Н Т Е Л Л Е К Т У А Л Ь Н Ы Е   И Г Р Ы",
                                     "Интеллект. Скорость. Точность.", "Подготовка платформы…", "Версия 1.1.0"}));
    }

    // The launch screen names Inter itself, with no fallback chain behind it: each of its texts
    // draws pixel for pixel as with the theme's font, and a glyph Inter lacks fails here.
    void launchFontsDrawAsTheThemeFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("launchText");
        // The enum value is carried as an int, to suit both the table column and the int property
        // that the QML passes to launchTextFont. The size, weight and spacing beside it are what
        // the theme's font is asked for in the comparison.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("wordmark") << "ВЕЛЬМОРА" << int(ArenaTheme::LaunchWordmark) << 44 << 800 << 3.2;
        QTest::newRow("tagline") << "И Н Т Е Л Л Е К Т У А Л Ь Н Ы Е   И Г Р Ы" << int(ArenaTheme::LaunchTagline) << 11
                                 << 700 << 1.1;
        QTest::newRow("slogan") << "Интеллект. Скорость. Точность." << int(ArenaTheme::LaunchSlogan) << 16 << 400 << 0.0;
        QTest::newRow("preparing") << "Подготовка платформы…" << int(ArenaTheme::LaunchPreparing) << 14 << 400 << 0.0;
        QTest::newRow("version") << "Версия 1.1.0" << int(ArenaTheme::LaunchVersion) << 12 << 400 << 0.0;
    }

    void launchFontsDrawAsTheThemeFont()
    {
        QFETCH(QString, text);
        QFETCH(int, launchText);
        QFETCH(int, size);
        QFETCH(int, weight);
        QFETCH(qreal, spacing);
        QmlHarness harness(QSize(700, 160));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "Rectangle { color: 'black'; property string text; property int launchText; property int size; property int weight\n"
            "  property real spacing\n"
            "  Text { objectName: 'theme'; text: parent.text; color: 'white'; font: ArenaTheme.font(size, weight, spacing) }\n"
            "  Text { objectName: 'launch'; y: 80; text: parent.text; color: 'white'\n"
            "         font: ArenaTheme.launchTextFont(launchText) } }\n",
            {{"text", text}, {"launchText", launchText}, {"size", size}, {"weight", weight}, {"spacing", spacing}});
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        const QFont launch = harness.find(QStringLiteral("launch"))->property("font").value<QFont>();
        const QFontMetricsF metrics(launch);
        // The text is split into UCS-4 code points, so a character outside the basic plane would
        // be tested whole, not as two surrogates. On failure the message gives the code point in
        // hexadecimal.
        for (const char32_t c : text.toUcs4())
            QVERIFY2(metrics.inFontUcs4(c), qPrintable(QString::number(c, 16)));
        const QImage frame = harness.grab();
        // The theme's text starts at y = 0 and the launch text at y = 80, so the lower and upper
        // halves of the frame must be the same picture.
        QCOMPARE(frame.copy(0, 80, 700, 80), frame.copy(0, 0, 700, 80));
        // Two empty halves would also be equal, so the upper one must differ from plain black. The
        // blank takes the frame's format because QImage treats images of different formats as
        // unequal, which would let this check pass with nothing drawn.
        QImage blank(700, 80, frame.format());
        blank.fill(Qt::black);
        QVERIFY(frame.copy(0, 0, 700, 80) != blank);
    }

    // Lines are as high as the size times the factor, in pixels: the page title at 26 takes 30,
    // each line of the state panel's message at 14 takes 21, and a named style its own.
    void lineHeightsInPixels()
    {
        // Reduced motion and high contrast are both on; the second is what gives the colour check
        // at the end its meaning.
        SystemAccessibility::instance()->setFlags(true, true);
        QmlHarness harness(QSize(800, 600));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "Item { R4Page { width: 400; height: 200; title: 'Турниры' }\n"
            "  R4State { y: 200; width: 300; height: 400; title: 'Пусто'; message: 'Здесь появятся турниры, "
            "когда организаторы откроют регистрацию на новый сезон.' }\n"
            "  ArenaLabel { objectName: 'display'; text: '12:40'; textStyle: ArenaTheme.DisplayLarge } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        QCOMPARE(harness.find(QStringLiteral("pageTitle"))->height(), 30.0);
        QQuickItem *message = harness.find(QStringLiteral("stateMessage"));
        const int lines = message->property("lineCount").toInt();
        // The message has to wrap in its width of 300, otherwise the height check below would say
        // nothing about the distance between lines: two lines must take 42, three 63.
        QVERIFY(lines >= 2);
        QCOMPARE(message->height(), 21.0 * lines);
        // The product is 49.4, so the expected 49 also shows that the line height is brought to
        // whole pixels.
        QCOMPARE(harness.find(QStringLiteral("display"))->height(), 49.0); // 52 x 0.95
        // High contrast leaves the kit's fixed colours alone.
        QCOMPARE(message->property("color").value<QColor>(), QColor(0xFFAFBAD4));
    }

    // Digits stand in cells of one width, so a changing number keeps its width.
    void tabularFigures()
    {
        // Both texts have four digits and a colon, but in proportional figures a 1 is usually
        // narrower than an 8, and the widths would differ. The check for a width above 0 keeps two
        // empty items from passing as equal.
        QmlHarness harness(QSize(800, 300));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "Column { ArenaFigures { objectName: 'ones'; text: '11:11' }\n"
            "  ArenaFigures { objectName: 'eights'; text: '88:08' } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        const qreal ones = harness.find(QStringLiteral("ones"))->width();
        QVERIFY(ones > 0);
        QCOMPARE(harness.find(QStringLiteral("eights"))->width(), ones);
        QCOMPARE(harness.find(QStringLiteral("ones"))->property("font").value<QFont>().pixelSize(), 52);
    }

    // The bars' destinations and tabs are chosen from the keyboard; choosing the chosen one
    // again keeps it.
    void barsTakeTheKeyboard()
    {
        QmlHarness harness(QSize(600, 200));
        QQuickItem *root = harness.loadText(
            "import QtQuick\nimport Velmora\n"
            "Column { width: 600\n"
            "  ArenaNavigationBar { objectName: 'navigation'; width: 600\n"
            "    ArenaNavigationItem { text: 'Главная'; iconName: 'home' }\n"
            "    ArenaNavigationItem { text: 'Турниры'; iconName: 'emoji_events' } }\n"
            "  ArenaTabBar { objectName: 'tabs'; width: 600\n"
            "    ArenaTabButton { text: 'Неделя' }\n"
            "    ArenaTabButton { text: 'Месяц' } } }\n");
        QVERIFY2(root, qPrintable(harness.lastErrors()));
        // Key presses move the focus only in an active window, and activation is asynchronous, so
        // the test waits for it before the first Tab.
        harness.window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&harness.window()));
        QObject *navigation = harness.find<QObject>(QStringLiteral("navigation"));
        QObject *tabs = harness.find<QObject>(QStringLiteral("tabs"));
        // The first Tab lands on the first destination and the second on the next one; Return then
        // chooses it, giving index 1. Focus alone does not count as a choice.
        harness.pressKey(Qt::Key_Tab);
        harness.pressKey(Qt::Key_Tab);
        harness.pressKey(Qt::Key_Return);
        QCOMPARE(navigation->property("currentIndex").toInt(), 1);
        // Enter is the keypad key, a different code from Return, so this covers the second key as
        // well. Pressing it on the chosen destination must not switch it off: the index stays 1
        // and the focused item stays checked.
        harness.pressKey(Qt::Key_Enter);
        QCOMPARE(navigation->property("currentIndex").toInt(), 1);
        QVERIFY(harness.window().activeFocusItem()->property("checked").toBool());
        // Two more Tabs leave the navigation bar and reach the second tab. Choosing it must change
        // the tab bar's index and leave the navigation bar's at 1, so the two bars keep separate
        // selections.
        harness.pressKey(Qt::Key_Tab);
        harness.pressKey(Qt::Key_Tab);
        harness.pressKey(Qt::Key_Return);
        QCOMPARE(tabs->property("currentIndex").toInt(), 1);
        QCOMPARE(navigation->property("currentIndex").toInt(), 1);
    }
};

// Supplies main, which creates the application object and runs the private slots as tests. The moc
// file is included below it because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(TestR4Kit)
#include "tst_r4_kit.moc"

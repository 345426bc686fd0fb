// The theme's two variants, the display preferences, and how the system's flags and the player's
// are merged into the window data that screens read.
#include "design_system/arena_preferences.h"
#include "design_system/arena_preferences_scope.h"
#include "design_system/arena_theme.h"
#include "design_system/arena_window_media.h"
#include "platform/system_accessibility.h"

#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

// The accessibility flags, the preferences scope, the window media and the theme are reached
// through instance(), so cases share them and one case's settings can reach the next.
class TestArenaPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each case and each data row, even a failed one. Without it, a row
    // that turned high contrast on would colour those after it. The scope is emptied because the
    // preferences it was given are locals of the case.
    void cleanup()
    {
        SystemAccessibility::instance()->setFlags(false, false);
        ArenaPreferencesScope::instance()->setPreferences(nullptr);
    }

    // Compares the two theme values directly, without the shared theme object, so no animation is
    // involved.
    void highContrastVariant()
    {
        const ArenaThemeData normal = arenaTheme(false);
        const ArenaThemeData high = arenaTheme(true);
        QCOMPARE(normal.text, QColor(0xFFF7F5FF));
        QCOMPARE(normal.bodySmall.color, QColor(0xFF98A5BB));
        QCOMPARE(normal.divider, QColor(0xFF243043));
        QCOMPARE(normal.fieldBorder, QColor(0xFF243043));
        QCOMPARE(normal.fieldBorderWidth, 1.0);
        QCOMPARE(normal.fieldFocusedBorderWidth, 1.5);

        // Every text style turns white, the muted small body included.
        for (const ArenaTextStyle *style : {&high.displayLarge, &high.headlineLarge, &high.headlineMedium,
                                            &high.headlineSmall, &high.titleLarge, &high.titleMedium,
                                            &high.labelLarge, &high.bodyLarge, &high.bodyMedium, &high.bodySmall})
            QCOMPARE(style->color, QColor(Qt::white));
        // QColor compares 16-bit channels, so the expected colour is made with the same fraction.
        // An alpha written as the byte 179 would widen to 46003, whereas 0.7 is stored as about
        // 45875, and the two would differ.
        QColor white70(Qt::white);
        white70.setAlphaF(0.7);
        QCOMPARE(high.divider, white70);
        QCOMPARE(high.fieldBorder, white70);
        QCOMPARE(high.fieldBorderWidth, 1.5);
        QCOMPARE(high.fieldFocusedBorderWidth, 2.0);

        // The palette itself stays.
        QCOMPARE(high.primary, normal.primary);
        QCOMPARE(high.surface, normal.surface);
        QCOMPARE(high.error, normal.error);
        // Only the text styles turn white. The palette's text entry keeps 0xFFF7F5FF, so anything
        // painted with it directly does not follow the variant.
        QCOMPARE(high.text, normal.text);
        // Sizes and weights do not change with the variant.
        QCOMPARE(high.displayLarge.pixelSize, 52);
        QCOMPARE(high.displayLarge.weight, 900);
        // A font names the two aliases only; the real families stand behind them (see the
        // bundled-resources test for what renders).
        QCOMPARE(high.headlineLarge.font().families(),
                 QStringList({QStringLiteral("VelmoraSans"), QStringLiteral("VelmoraCyrillicFallback")}));
    }

    void apply_data()
    {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<bool>("reducedMotion");
        QTest::addColumn<bool>("highContrast");
        QTest::newRow("both true") << QVariantMap{{"reducedMotion", true}, {"highContrast", true}} << true << true;
        QTest::newRow("one true") << QVariantMap{{"reducedMotion", false}, {"highContrast", true}} << false << true;
        // Only a real boolean true switches a flag on. The text "true", the numbers 1 and 1.0,
        // null and an absent key all read as false.
        QTest::newRow("text true") << QVariantMap{{"reducedMotion", "true"}, {"highContrast", true}} << false << true;
        QTest::newRow("number 1") << QVariantMap{{"reducedMotion", 1}, {"highContrast", 1.0}} << false << false;
        QTest::newRow("null") << QVariantMap{{"reducedMotion", QVariant::fromValue(nullptr)}} << false << false;
        QTest::newRow("missing") << QVariantMap{{"sound", true}} << false << false;
        QTest::newRow("empty") << QVariantMap() << false << false;
    }

    void apply()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(bool, reducedMotion);
        QFETCH(bool, highContrast);
        ArenaPreferences preferences;
        // Both flags start on, so a false result proves that the second apply cleared them and is
        // not just the default. It also shows that a map replaces the earlier state: a key it
        // lacks goes back to off.
        preferences.apply(QVariantMap{{"reducedMotion", true}, {"highContrast", true}});
        preferences.apply(settings);
        QCOMPARE(preferences.reducedMotion(), reducedMotion);
        QCOMPARE(preferences.highContrast(), highContrast);
    }

    void applyFromProfileJson()
    {
        ArenaPreferences preferences;
        // A JSON object follows the same strict rule as a map: true counts, the string "true" does
        // not.
        preferences.apply(QJsonDocument::fromJson(R"({"reducedMotion":true,"highContrast":"true"})").object());
        QVERIFY(preferences.reducedMotion());
        QVERIFY(!preferences.highContrast());
    }

    void notifiesOnlyOnChange()
    {
        ArenaPreferences preferences;
        QSignalSpy spy(&preferences, &ArenaPreferences::changed);
        const QVariantMap on{{"highContrast", true}};
        preferences.apply(on);
        // The same map again changes nothing, so no signal is sent.
        preferences.apply(on);
        QCOMPARE(spy.count(), 1);
        // "yes" is not a boolean and reads as false, which turns the flag off and gives the second
        // signal. The empty map below leaves it off, so the count stays at 2.
        preferences.apply(QVariantMap{{"highContrast", "yes"}});
        QCOMPARE(spy.count(), 2);
        preferences.apply(QVariantMap());
        QCOMPARE(spy.count(), 2);
    }

    // Each flag is on if either side asks for it. The single-source rows show that neither side
    // can switch off what the other has turned on, and that reduced motion and high contrast do
    // not leak into each other.
    void windowDataMergesSystemAndPlayer_data()
    {
        QTest::addColumn<bool>("systemReduce");
        QTest::addColumn<bool>("systemHigh");
        QTest::addColumn<bool>("playerReduce");
        QTest::addColumn<bool>("playerHigh");
        QTest::newRow("nothing") << false << false << false << false;
        QTest::newRow("system reduce") << true << false << false << false;
        QTest::newRow("player reduce") << false << false << true << false;
        QTest::newRow("system high") << false << true << false << false;
        QTest::newRow("player high") << false << false << false << true;
        QTest::newRow("both everything") << true << true << true << true;
    }

    void windowDataMergesSystemAndPlayer()
    {
        QFETCH(bool, systemReduce);
        QFETCH(bool, systemHigh);
        QFETCH(bool, playerReduce);
        QFETCH(bool, playerHigh);

        ArenaPreferences preferences;
        // Attached before any value is set, so the checks below depend on later changes reaching
        // the shared objects, not on a snapshot taken here.
        ArenaPreferencesScope::instance()->setPreferences(&preferences);
        SystemAccessibility::instance()->setFlags(systemReduce, systemHigh);
        preferences.apply(QVariantMap{{"reducedMotion", playerReduce}, {"highContrast", playerHigh}});

        const ArenaWindowMedia *media = ArenaWindowMedia::instance();
        QCOMPARE(media->disableAnimations(), systemReduce || playerReduce);
        QCOMPARE(media->highContrast(), systemHigh || playerHigh);
        // The theme's flag takes the merged value at once, even when its colours are still on
        // their way.
        QCOMPARE(ArenaTheme::instance()->highContrast(), systemHigh || playerHigh);
        // The same merge can be asked for directly by passing the system's flags, and must agree
        // with the shared window data.
        QCOMPARE(preferences.media({systemReduce, systemHigh}),
                 (WindowMediaData{systemReduce || playerReduce, systemHigh || playerHigh}));
    }

    void themeChangeIsAnimatedThenSettles()
    {
        ArenaPreferences preferences;
        ArenaPreferencesScope::instance()->setPreferences(&preferences);
        ArenaTheme *theme = ArenaTheme::instance();
        // The previous case may have left the colours fading back. Starting before they rest would
        // spoil the check of the first colour below.
        QTRY_COMPARE_WITH_TIMEOUT(theme->headlineColor(), QColor(0xFFF7F5FF), 1000); // earlier cases settle first

        preferences.apply(QVariantMap{{"highContrast", true}});
        QVERIFY(theme->highContrast());
        // No event loop runs between apply and this read, so the fade cannot have moved yet. The
        // waiting comparison below spins the loop and lets it finish.
        QCOMPARE(theme->bodySmallColor().rgba(), 0xFF98A5BBu); // the change has only begun
        QTRY_COMPARE_WITH_TIMEOUT(theme->bodySmallColor().rgba(), 0xFFFFFFFFu, 1000);

        // With animations off the theme changes at once; signing out turns both flags off.
        SystemAccessibility::instance()->setFlags(true, false);
        // The system flag has to be set before this change, since it decides whether the colours
        // fade or jump. An empty map turns high contrast off.
        preferences.apply(QVariantMap());
        QVERIFY(!theme->highContrast());
        // Compared without waiting: white must already be back to the muted colour.
        QCOMPARE(theme->bodySmallColor(), QColor(0xFF98A5BB));
    }

    void portalValues_data()
    {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("reduce"); // -1: not this flag
        QTest::addColumn<int>("high");
        const QString gnome = QStringLiteral("org.gnome.desktop.interface");
        const QString appearance = QStringLiteral("org.freedesktop.appearance");
        // Puts the value two D-Bus variants deep, so the readers have to unwrap more than one
        // layer before they look at its type.
        const auto wrapped = [](const QVariant &v) { return QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(v)))); };
        // The key says whether animations are enabled, so its meaning is inverted: false gives
        // reduced motion 1, true gives 0.
        QTest::newRow("animations off") << gnome << "enable-animations" << wrapped(false) << 1 << -1;
        QTest::newRow("animations on") << gnome << "enable-animations" << wrapped(true) << 0 << -1;
        // Text is not accepted as a boolean, so the result is no answer (-1), not "motion allowed"
        // (0).
        QTest::newRow("animations as text") << gnome << "enable-animations" << wrapped("false") << -1 << -1;
        QTest::newRow("contrast high") << appearance << "contrast" << wrapped(1u) << -1 << 1;
        QTest::newRow("contrast none") << appearance << "contrast" << wrapped(0u) << -1 << 0;
        // The right namespace and a value of 1 are not enough; the key must match too.
        QTest::newRow("other key") << appearance << "color-scheme" << wrapped(1u) << -1 << -1;
    }

    void portalValues()
    {
        QFETCH(QString, ns);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(int, reduce);
        QFETCH(int, high);
        // Keeps three results apart: empty becomes -1, false 0 and true 1. Folding empty into
        // false would hide a reader that answers for a setting that is not its own.
        const auto toInt = [](std::optional<bool> v) { return v ? int(*v) : -1; };
        // Both readers see every row, so each must also ignore the other's key.
        QCOMPARE(toInt(SystemAccessibility::reduceMotionFrom(ns, key, value)), reduce);
        QCOMPARE(toInt(SystemAccessibility::highContrastFrom(ns, key, value)), high);
    }
};

QTEST_MAIN(TestArenaPreferences)
#include "tst_arena_preferences.moc"

#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantAnimation>
#include <QVariantList>
#include <qqmlregistration.h>

// One text style: the font (family chain included) and its colour and line height.
struct ArenaTextStyle {
    int pixelSize = 14;
    int weight = QFont::Normal;
    qreal letterSpacing = 0;
    qreal lineHeight = 1.0; // a multiple of the font size
    QColor color;
    // Digits stand in cells of one width (see ArenaFigures).
    bool tabularFigures = false;

    QFont font() const;
    // The height of one line in pixels: the size times the factor.
    qreal lineHeightPixels() const;
};

// The values of one variant of the theme: colours, text styles and the per-control settings that
// differ between the normal and the high-contrast variant. Built by arenaTheme().
struct ArenaThemeData {
    bool highContrast = false;

    QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, text;
    QColor raisedSurface, sheetSurface, line, muted, label, blue;
    QColor divider;
    QColor fieldBorder;
    QColor focusRing;
    qreal fieldBorderWidth = 1;
    qreal fieldFocusedBorderWidth = 1.5;

    ArenaTextStyle displayLarge, headlineLarge, headlineMedium, headlineSmall;
    ArenaTextStyle titleLarge, titleMedium, labelLarge;
    ArenaTextStyle bodyLarge, bodyMedium, bodySmall;
};

// The families every theme font names (the fallback chain stands behind them).
QStringList arenaFontFamilies();

// The height in pixels of a line of text of this size: size times factor, on whole pixels.
qreal arenaLineHeight(qreal pixelSize, qreal factor);

// Pure: a new theme on every call; true gives the high-contrast variant.
ArenaThemeData arenaTheme(bool highContrast);

// The theme that QML reads. It follows the merged high-contrast flag of the window and moves to a
// new variant over 200 ms (at once while animations are disabled).
class ArenaTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY highContrastChanged)

    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor text READ text NOTIFY colorsChanged)
    Q_PROPERTY(QColor raisedSurface READ raisedSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor sheetSurface READ sheetSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor line READ line NOTIFY colorsChanged)
    Q_PROPERTY(QColor muted READ muted NOTIFY colorsChanged)
    Q_PROPERTY(QColor label READ label NOTIFY colorsChanged)
    Q_PROPERTY(QColor blue READ blue NOTIFY colorsChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY colorsChanged)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder NOTIFY colorsChanged)
    // The ring around the control that has the keyboard focus.
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY colorsChanged)
    Q_PROPERTY(qreal focusRingWidth READ focusRingWidth CONSTANT)
    Q_PROPERTY(qreal fieldBorderWidth READ fieldBorderWidth NOTIFY colorsChanged)
    Q_PROPERTY(qreal fieldFocusedBorderWidth READ fieldFocusedBorderWidth NOTIFY colorsChanged)

    // Text colours of the styles (all white in high contrast).
    Q_PROPERTY(QColor headlineColor READ headlineColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor bodyColor READ bodyColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor bodySmallColor READ bodySmallColor NOTIFY colorsChanged)

    // The kit's own constants.
    Q_PROPERTY(QColor kitSecondaryText READ kitSecondaryText CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor coral READ coral CONSTANT)
    Q_PROPERTY(QColor sky READ sky CONSTANT)
    Q_PROPERTY(QColor lilac READ lilac CONSTANT)
    Q_PROPERTY(QColor flatBackdrop READ flatBackdrop CONSTANT)
    // Behind the pages while one replaces another: the backdrop's base, flat in high contrast.
    Q_PROPERTY(QColor pageBackdrop READ pageBackdrop NOTIFY highContrastChanged)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(QColor outlinedBorder READ outlinedBorder CONSTANT)
    Q_PROPERTY(QColor dialogBody READ dialogBody CONSTANT)

    // Ink effects.
    Q_PROPERTY(QColor splash READ splash CONSTANT)
    Q_PROPERTY(QColor focusOverlay READ focusOverlay CONSTANT)

    // The navigation bar, the tab bar and the title bar.
    Q_PROPERTY(qreal navigationBarHeight READ navigationBarHeight CONSTANT)
    Q_PROPERTY(QColor navigationBarBackground READ navigationBarBackground CONSTANT)
    Q_PROPERTY(QColor navigationIndicator READ navigationIndicator CONSTANT)
    Q_PROPERTY(QFont navigationLabel READ navigationLabel CONSTANT)
    Q_PROPERTY(QFont navigationSelectedLabel READ navigationSelectedLabel CONSTANT)
    Q_PROPERTY(QFont tabLabel READ tabLabel CONSTANT)
    Q_PROPERTY(QFont titleBarTitle READ titleBarTitle CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor cyan READ cyan CONSTANT)

    Q_PROPERTY(qreal radiusSmall READ radiusSmall CONSTANT)
    Q_PROPERTY(qreal radiusCard READ radiusCard CONSTANT)
    Q_PROPERTY(qreal radiusDialog READ radiusDialog CONSTANT)
    Q_PROPERTY(qreal radiusPill READ radiusPill CONSTANT)
    Q_PROPERTY(int themeAnimationMs READ themeAnimationMs CONSTANT)
    Q_PROPERTY(int snackBarMs READ snackBarMs CONSTANT)
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies CONSTANT)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)

    Q_PROPERTY(QFont displayLarge READ displayLarge NOTIFY colorsChanged)
    Q_PROPERTY(QFont headlineLarge READ headlineLarge NOTIFY colorsChanged)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium NOTIFY colorsChanged)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall NOTIFY colorsChanged)
    Q_PROPERTY(QFont titleLarge READ titleLarge NOTIFY colorsChanged)
    Q_PROPERTY(QFont titleMedium READ titleMedium NOTIFY colorsChanged)
    Q_PROPERTY(QFont labelLarge READ labelLarge NOTIFY colorsChanged)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge NOTIFY colorsChanged)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium NOTIFY colorsChanged)
    Q_PROPERTY(QFont bodySmall READ bodySmall NOTIFY colorsChanged)

    // The named styles by TextStyle, for ArenaLabel: font, colour and line height in pixels.
    Q_PROPERTY(QVariantList styleFonts READ styleFonts CONSTANT)
    Q_PROPERTY(QVariantList styleColors READ styleColors NOTIFY colorsChanged)
    Q_PROPERTY(QVariantList styleLineHeights READ styleLineHeights CONSTANT)

public:
    enum TextStyle {
        DisplayLarge, HeadlineLarge, HeadlineMedium, HeadlineSmall, TitleLarge,
        TitleMedium, LabelLarge, BodyLarge, BodyMedium, BodySmall
    };
    Q_ENUM(TextStyle)
    // The launch screen's texts, each with its own size and weight.
    enum LaunchText { LaunchWordmark, LaunchTagline, LaunchSlogan, LaunchPreparing, LaunchVersion };
    Q_ENUM(LaunchText)

    static ArenaTheme *instance();
    static ArenaTheme *create(QQmlEngine *, QJSEngine *);

    bool highContrast() const { return m_target.highContrast; }
    const ArenaThemeData &shown() const { return m_shown; }

    QColor primary() const { return m_shown.primary; }
    QColor onPrimary() const { return m_shown.onPrimary; }
    QColor secondary() const { return m_shown.secondary; }
    QColor onSecondary() const { return m_shown.onSecondary; }
    QColor error() const { return m_shown.error; }
    QColor surface() const { return m_shown.surface; }
    QColor text() const { return m_shown.text; }
    QColor raisedSurface() const { return m_shown.raisedSurface; }
    QColor sheetSurface() const { return m_shown.sheetSurface; }
    QColor line() const { return m_shown.line; }
    QColor muted() const { return m_shown.muted; }
    QColor label() const { return m_shown.label; }
    QColor blue() const { return m_shown.blue; }
    QColor divider() const { return m_shown.divider; }
    QColor fieldBorder() const { return m_shown.fieldBorder; }
    QColor focusRing() const { return m_shown.focusRing; }
    static qreal focusRingWidth() { return 2; }
    qreal fieldBorderWidth() const { return m_shown.fieldBorderWidth; }
    qreal fieldFocusedBorderWidth() const { return m_shown.fieldFocusedBorderWidth; }
    QColor headlineColor() const { return m_shown.headlineLarge.color; }
    QColor bodyColor() const { return m_shown.bodyMedium.color; }
    QColor bodySmallColor() const { return m_shown.bodySmall.color; }

    static QColor kitSecondaryText() { return QColor(0xFFAFBAD4); }
    static QColor amber() { return QColor(0xFFE8B873); }
    static QColor coral() { return QColor(0xFFFF4F78); }
    static QColor sky() { return QColor(0xFF82B9ED); }
    static QColor lilac() { return QColor(0xFFB29AE9); }
    static QColor flatBackdrop() { return QColor(0xFF020817); }
    QColor pageBackdrop() const { return highContrast() ? flatBackdrop() : QColor(0xFF02091B); }
    static QColor scrim() { return QColor::fromRgba(0x99000000); }
    static QColor outlinedBorder() { return QColor::fromRgba(0x665572FF); }
    static QColor dialogBody() { return QColor(0xFFB8B8D5); }
    static QColor splash() { return QColor::fromRgba(0x1F9BF5D0); }
    static QColor focusOverlay() { return QColor::fromRgba(0x389BF5D0); }
    static qreal navigationBarHeight() { return 64; }
    static QColor navigationBarBackground() { return QColor::fromRgba(0xFA101624); }
    static QColor navigationIndicator() { return QColor::fromRgba(0x1A9BF5D0); }
    static QFont navigationLabel();
    static QFont navigationSelectedLabel();
    static QFont tabLabel();
    static QFont titleBarTitle();
    static QColor violet() { return QColor(0xFF7B61FF); } // game-mode banners
    static QColor cyan() { return QColor(0xFF00F0FF); }   // the league badge's fallback frame
    static qreal radiusSmall() { return 14; }
    static qreal radiusCard() { return 22; }
    static qreal radiusDialog() { return 28; }
    static qreal radiusPill() { return 999; }
    static int themeAnimationMs() { return 200; }
    static int snackBarMs() { return 4000; }
    static QStringList fontFamilies() { return arenaFontFamilies(); }
    static QString iconFamily() { return QStringLiteral("Material Icons"); }

    QFont displayLarge() const { return m_shown.displayLarge.font(); }
    QFont headlineLarge() const { return m_shown.headlineLarge.font(); }
    QFont headlineMedium() const { return m_shown.headlineMedium.font(); }
    QFont headlineSmall() const { return m_shown.headlineSmall.font(); }
    QFont titleLarge() const { return m_shown.titleLarge.font(); }
    QFont titleMedium() const { return m_shown.titleMedium.font(); }
    QFont labelLarge() const { return m_shown.labelLarge.font(); }
    QFont bodyLarge() const { return m_shown.bodyLarge.font(); }
    QFont bodyMedium() const { return m_shown.bodyMedium.font(); }
    QFont bodySmall() const { return m_shown.bodySmall.font(); }
    QVariantList styleFonts() const;
    QVariantList styleColors() const;
    QVariantList styleLineHeights() const;
    // The style by its TextStyle value.
    const ArenaTextStyle &style(TextStyle which) const;

    // A font of the family chain at a size the styles do not cover.
    Q_INVOKABLE QFont font(int pixelSize, int weight = 400, qreal letterSpacing = 0) const;
    // The same, naming Inter itself: for the launch screen's fixed texts, whose every glyph Inter
    // has. The alias costs the first frame a fallback search of the system's fonts per size.
    static QFont launchFont(int pixelSize, int weight = 400, qreal letterSpacing = 0);
    // The font of one of the launch screen's texts.
    Q_INVOKABLE static QFont launchTextFont(LaunchText text);
    // Makes this thread's font engines for the launch screen's texts (matching a face costs a search
    // of the system's fonts for each), so that the start can do it while it waits for other work.
    // Needs the launch faces registered.
    static void prepareLaunchTextFonts();
    // The icon font at a size.
    Q_INVOKABLE static QFont iconFont(qreal pixelSize);
    // Line height in pixels for a text of the font's size: size times factor.
    Q_INVOKABLE static qreal lineHeight(const QFont &font, qreal factor);
    // The height the font's own spacing gives one line, on whole pixels, as a laid-out line has it.
    Q_INVOKABLE static qreal naturalLineHeight(const QFont &font);
    // The colour at this opacity, whatever its own ("a tint at N %").
    Q_INVOKABLE static QColor withAlpha(const QColor &color, qreal alpha);
    // The width of one digit cell: the widest of the ten digits in this font, letter spacing included.
    Q_INVOKABLE static qreal tabularDigitWidth(const QFont &font);

    // Selects the variant; animated unless animate is false.
    void setHighContrast(bool highContrast, bool animate);

Q_SIGNALS:
    void highContrastChanged();
    void colorsChanged();

private:
    explicit ArenaTheme(QObject *parent = nullptr);
    void follow();

    ArenaThemeData m_from;
    ArenaThemeData m_target;
    ArenaThemeData m_shown;
    QVariantAnimation m_animation;
};

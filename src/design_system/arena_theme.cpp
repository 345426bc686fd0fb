/*
 * Builds the two theme variants as plain values and keeps the current one for QML. follow() passes
 * the contrast flag of ArenaWindowMedia to setHighContrast(), which works on three copies: the
 * look a change starts from, its target, and the one shown. The animation blends the first two
 * into the third, which the colour and style getters read, while highContrast() reports the target
 * at once. Both variants share their font sizes, weights and spacing, so only colours and border
 * widths move.
 */
#include "design_system/arena_theme.h"

#include "design_system/arena_window_media.h"

#include "design_system/velmora_fonts.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>

namespace {

// A t of 0 gives a and 1 gives b. Alpha is mixed like the other channels, so an opaque line colour
// can turn gradually into a translucent one.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

ArenaTextStyle style(int size, int weight, qreal spacing, qreal lineHeight, QColor color)
{
    return ArenaTextStyle{size, weight, spacing, lineHeight, color};
}

ArenaThemeData blend(const ArenaThemeData &a, const ArenaThemeData &b, qreal t)
{
    // Starting from b supplies whatever is not mixed below: the contrast flag and the fonts'
    // sizes, weights, spacing and line heights.
    ArenaThemeData r = b;
    const auto colour = [&](QColor ArenaThemeData::*field) { r.*field = mix(a.*field, b.*field, t); };
    // A colour added to ArenaThemeData has to be listed here too, or it jumps to the target's
    // value at the first step of the animation.
    for (auto field : {&ArenaThemeData::primary, &ArenaThemeData::onPrimary, &ArenaThemeData::secondary,
                       &ArenaThemeData::onSecondary, &ArenaThemeData::error, &ArenaThemeData::onError,
                       &ArenaThemeData::surface, &ArenaThemeData::text, &ArenaThemeData::raisedSurface,
                       &ArenaThemeData::sheetSurface, &ArenaThemeData::line, &ArenaThemeData::muted,
                       &ArenaThemeData::label, &ArenaThemeData::blue, &ArenaThemeData::divider,
                       &ArenaThemeData::fieldBorder, &ArenaThemeData::focusRing})
        colour(field);
    for (auto field : {&ArenaThemeData::displayLarge, &ArenaThemeData::headlineLarge, &ArenaThemeData::headlineMedium,
                       &ArenaThemeData::headlineSmall, &ArenaThemeData::titleLarge, &ArenaThemeData::titleMedium,
                       &ArenaThemeData::labelLarge, &ArenaThemeData::bodyLarge, &ArenaThemeData::bodyMedium,
                       &ArenaThemeData::bodySmall})
        (r.*field).color = mix((a.*field).color, (b.*field).color, t);
    // Halfway from the normal to the high-contrast variant the border is 1 + (1.5 - 1) * 0.5 =
    // 1.25 wide.
    r.fieldBorderWidth = a.fieldBorderWidth + (b.fieldBorderWidth - a.fieldBorderWidth) * t;
    r.fieldFocusedBorderWidth = a.fieldFocusedBorderWidth + (b.fieldFocusedBorderWidth - a.fieldFocusedBorderWidth) * t;
    return r;
}

} // namespace

QStringList arenaFontFamilies() { return VelmoraFonts::families(); }

// A size of 32 with factor 1.05 is 33.6 and gives 34 pixels.
qreal arenaLineHeight(qreal pixelSize, qreal factor) { return std::round(pixelSize * factor); }

qreal ArenaTextStyle::lineHeightPixels() const { return arenaLineHeight(pixelSize, lineHeight); }

QFont ArenaTextStyle::font() const
{
    QFont f;
    f.setFamilies(arenaFontFamilies());
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    // Absolute spacing is added in pixels; the other mode of QFont would read the value as a
    // percentage.
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

ArenaThemeData arenaTheme(bool highContrast)
{
    ArenaThemeData t;
    t.highContrast = highContrast;
    t.primary = QColor(0xFF9BF5D0);
    t.onPrimary = QColor(0xFF080C15);
    t.secondary = QColor(0xFF9B5CFF);
    t.onSecondary = Qt::white;
    t.error = QColor(0xFFFF527B);
    t.onError = Qt::white;
    t.surface = QColor(0xFF111827);
    t.text = QColor(0xFFF7F5FF);
    t.raisedSurface = QColor(0xFF172234);
    t.sheetSurface = QColor(0xFF101624);
    t.line = QColor(0xFF243043);
    t.muted = QColor(0xFF98A5BB);
    t.label = QColor(0xFFB8B8D5);
    t.blue = QColor(0xFF5572FF);
    // Divider, field border and focus ring begin as copies, so the high-contrast part can replace
    // them without touching line and primary themselves.
    t.divider = t.line;
    t.fieldBorder = t.line;
    t.fieldBorderWidth = 1;
    t.fieldFocusedBorderWidth = 1.5;
    t.focusRing = t.primary;

    const QColor ink = t.text;
    t.displayLarge = style(52, 900, -1.6, 0.95, ink);
    // style() has no parameter for this, and the other styles keep the default of false.
    t.displayLarge.tabularFigures = true;
    t.headlineLarge = style(32, 900, -0.7, 1.05, ink);
    t.headlineMedium = style(26, 800, 0, 1.1, ink);
    t.headlineSmall = style(21, 800, 0, 1.15, ink);
    t.titleLarge = style(22, 800, 0, 1.27, ink);
    t.titleMedium = style(16, 700, 0.15, 1.5, ink);
    t.labelLarge = style(14, 800, 0.2, 1.43, ink);
    t.bodyLarge = style(16, 400, 0.5, 1.35, ink);
    t.bodyMedium = style(14, 400, 0.25, 1.32, ink);
    t.bodySmall = style(12, 400, 0.4, 1.35, t.muted);

    // Surfaces and accents stay as they are; only the text styles, divider, field border and focus
    // ring change. The small body text loses its muted colour as well.
    if (highContrast) {
        for (auto field : {&ArenaThemeData::displayLarge, &ArenaThemeData::headlineLarge,
                           &ArenaThemeData::headlineMedium, &ArenaThemeData::headlineSmall,
                           &ArenaThemeData::titleLarge, &ArenaThemeData::titleMedium, &ArenaThemeData::labelLarge,
                           &ArenaThemeData::bodyLarge, &ArenaThemeData::bodyMedium, &ArenaThemeData::bodySmall})
            (t.*field).color = Qt::white;
        QColor white70(Qt::white);
        white70.setAlphaF(0.7);
        t.divider = white70;
        t.fieldBorder = white70;
        t.fieldBorderWidth = 1.5;
        t.fieldFocusedBorderWidth = 2;
        t.focusRing = Qt::white;
    }
    return t;
}

// All three copies start as the normal variant, so a window that is already in high contrast is
// brought over by the call to follow() at the end.
ArenaTheme::ArenaTheme(QObject *parent) : QObject(parent), m_from(arenaTheme(false)), m_target(m_from), m_shown(m_from)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(themeAnimationMs());
    m_animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = blend(m_from, m_target, value.toReal());
        Q_EMIT colorsChanged();
    });
    // Replaces the last blend by the target itself, free of rounding in the mixed channels.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        m_shown = m_target;
        Q_EMIT colorsChanged();
    });
    ArenaWindowMedia *media = ArenaWindowMedia::instance();
    connect(media, &ArenaWindowMedia::changed, this, &ArenaTheme::follow);
    // The signal reports only later changes, so the present state has to be read once here.
    follow();
}

ArenaTheme *ArenaTheme::instance()
{
    static ArenaTheme *theme = new ArenaTheme(QCoreApplication::instance());
    return theme;
}

ArenaTheme *ArenaTheme::create(QQmlEngine *, QJSEngine *)
{
    ArenaTheme *theme = instance();
    // The instance is shared with C++ code, so an engine that is destroyed must not take it along.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

void ArenaTheme::follow()
{
    const ArenaWindowMedia *media = ArenaWindowMedia::instance();
    setHighContrast(media->highContrast(), !media->disableAnimations());
}

void ArenaTheme::setHighContrast(bool highContrast, bool animate)
{
    // Compared with the target and not with what is shown, so repeating the same flag during an
    // animation does not restart it.
    if (highContrast == m_target.highContrast)
        return;
    // An animation stopped early does not emit finished(), so m_shown keeps the blend it had
    // reached. Taking that as the new start lets a reversal halfway continue without a jump.
    m_animation.stop();
    m_from = m_shown;
    m_target = arenaTheme(highContrast);
    // highContrast() and pageBackdrop() read m_target, so it must be set before this signal; they
    // switch at once while the other colours are still moving.
    Q_EMIT highContrastChanged();
    if (animate) {
        m_animation.start();
    } else {
        m_shown = m_target;
        Q_EMIT colorsChanged();
    }
}

QFont ArenaTheme::font(int pixelSize, int weight, qreal letterSpacing) const
{
    // The line height and the empty colour only fill the struct; font() uses neither.
    return ArenaTextStyle{pixelSize, weight, letterSpacing, 1.0, {}}.font();
}

QFont ArenaTheme::launchFont(int pixelSize, int weight, qreal letterSpacing)
{
    QFont f = ArenaTextStyle{pixelSize, weight, letterSpacing, 1.0, {}}.font();
    // Replaces the family chain that font() has set; size, weight and spacing stay.
    f.setFamilies({VelmoraFonts::inter});
    return f;
}

QFont ArenaTheme::launchTextFont(LaunchText text)
{
    switch (text) {
    case LaunchWordmark: return launchFont(44, 800, 3.2);
    case LaunchTagline: return launchFont(11, 700, 1.1);
    case LaunchSlogan: return launchFont(16, 400);
    case LaunchPreparing: return launchFont(14, 400);
    case LaunchVersion: return launchFont(12, 400);
    }
    // Reached only by a value outside the enumerators; it gets the same font as LaunchPreparing.
    return launchFont(14, 400);
}

void ArenaTheme::prepareLaunchTextFonts()
{
    // Every text asks for the default font first, before its own is set.
    QFontInfo(QFont()).weight();
    for (LaunchText text : {LaunchWordmark, LaunchTagline, LaunchSlogan, LaunchPreparing, LaunchVersion}) {
        // What a text asks first when it lays itself out; the engine is then in this thread's cache.
        const QFont font = launchTextFont(text);
        QFontInfo(font).weight();
        QFontMetricsF(font).height();
    }
}

qreal ArenaTheme::lineHeight(const QFont &font, qreal factor)
{
    // pixelSize() is -1 for a font sized in points; QFontInfo then supplies the size it resolves
    // to.
    return arenaLineHeight(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(), factor);
}

qreal ArenaTheme::naturalLineHeight(const QFont &font) { return std::ceil(QFontMetricsF(font).height()); }

QFont ArenaTheme::iconFont(qreal pixelSize)
{
    QFont font(iconFamily());
    // QFont rejects pixel sizes of zero or less, so a size of 0.4, which rounds to 0, is raised to
    // 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

QColor ArenaTheme::withAlpha(const QColor &color, qreal alpha)
{
    QColor tinted = color;
    tinted.setAlphaF(alpha);
    return tinted;
}

// Digits of a proportional font can differ in width, so all ten are measured; a cell as wide as
// the widest holds any of them.
qreal ArenaTheme::tabularDigitWidth(const QFont &font)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

const ArenaTextStyle &ArenaTheme::style(TextStyle which) const
{
    // The TextStyle value is the index, so this order must match the enum: HeadlineSmall is 3 and
    // finds the fourth entry. A new style needs its place in both.
    static constexpr ArenaTextStyle ArenaThemeData::*fields[] = {
        &ArenaThemeData::displayLarge, &ArenaThemeData::headlineLarge, &ArenaThemeData::headlineMedium,
        &ArenaThemeData::headlineSmall, &ArenaThemeData::titleLarge, &ArenaThemeData::titleMedium,
        &ArenaThemeData::labelLarge, &ArenaThemeData::bodyLarge, &ArenaThemeData::bodyMedium,
        &ArenaThemeData::bodySmall};
    // The reference leads into m_shown, whose colours change with each animation step; a caller
    // that wants to keep a style has to copy it.
    return m_shown.*fields[which];
}

// Entry i belongs to the TextStyle of value i, so DisplayLarge and BodySmall must remain the first
// and last enumerators. The property is declared constant, which holds only while both variants
// use the same fonts.
QVariantList ArenaTheme::styleFonts() const
{
    QVariantList fonts;
    for (int i = DisplayLarge; i <= BodySmall; ++i)
        fonts.append(style(TextStyle(i)).font());
    return fonts;
}

// These come from the blended theme, so a list fetched during the animation is out of date at the
// next colorsChanged().
QVariantList ArenaTheme::styleColors() const
{
    QVariantList colors;
    for (int i = DisplayLarge; i <= BodySmall; ++i)
        colors.append(style(TextStyle(i)).color);
    return colors;
}

// DisplayLarge, for instance, gives 52 * 0.95 = 49.4 and so 49 pixels. Like the fonts, these must
// stay equal in both variants, since their property is constant too.
QVariantList ArenaTheme::styleLineHeights() const
{
    QVariantList heights;
    for (int i = DisplayLarge; i <= BodySmall; ++i)
        heights.append(style(TextStyle(i)).lineHeightPixels());
    return heights;
}

// The two navigation labels differ only in weight, 600 against 800, so selecting an entry does not
// change the size of its text.
QFont ArenaTheme::navigationLabel() { return ArenaTextStyle{11, 600, 0, 1, {}}.font(); }
QFont ArenaTheme::navigationSelectedLabel() { return ArenaTextStyle{11, 800, 0, 1, {}}.font(); }
QFont ArenaTheme::tabLabel() { return ArenaTextStyle{14, 800, 0, 1, {}}.font(); }
QFont ArenaTheme::titleBarTitle() { return ArenaTextStyle{21, 900, 0, 1, {}}.font(); }

import QtQuick
import Velmora

// Text in one of the theme's named styles (body medium unless told otherwise), each line as high
// as the size times the style's factor. A text with its own font keeps the style's factor unless
// it gives its own.
Text {
    property int textStyle: ArenaTheme.BodyMedium
    property real lineHeightFactor: ArenaTheme.styleLineHeights[textStyle] / ArenaTheme.styleFonts[textStyle].pixelSize
    font: ArenaTheme.styleFonts[textStyle]
    color: ArenaTheme.styleColors[textStyle]
    lineHeightMode: Text.FixedHeight
    lineHeight: ArenaTheme.lineHeight(font, lineHeightFactor)
    // A line set tighter than the font's own spacing still lets the last line take its natural
    // height; this trims it so that n lines are n line heights high.
    bottomPadding: text === "" ? 0 : Math.min(0, lineHeight - ArenaTheme.naturalLineHeight(font))
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
}

import QtQuick
import Velmora

// Text in the theme's family chain; the body-medium style unless told otherwise.
Text {
    property real lineHeightFactor: 1.32
    font: ArenaTheme.bodyMedium
    color: ArenaTheme.bodyColor
    lineHeight: lineHeightFactor
    lineHeightMode: Text.ProportionalHeight
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
}

import QtQuick
import Velmora

// Figures with tabular digits: every digit stands in a cell of one width, so that a changing
// number does not shift (display large unless told otherwise).
Row {
    id: root
    property string text
    property int textStyle: ArenaTheme.DisplayLarge
    property font font: ArenaTheme.styleFonts[textStyle]
    property color color: ArenaTheme.styleColors[textStyle]
    readonly property real digitCell: ArenaTheme.tabularDigitWidth(font)

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Repeater {
        model: root.text.length
        Text {
            required property int index
            readonly property string character: root.text.charAt(index)
            readonly property bool digit: character >= "0" && character <= "9"
            text: character
            font: root.font
            color: root.color
            width: digit ? root.digitCell + root.font.letterSpacing : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            lineHeightMode: Text.FixedHeight
            lineHeight: ArenaTheme.styleLineHeights[root.textStyle]
            Accessible.ignored: true
        }
    }
}

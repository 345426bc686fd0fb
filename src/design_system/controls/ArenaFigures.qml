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

    function rebuild() {
        for (let i = children.length - 1; i >= 0; --i)
            children[i].destroy()
        for (let i = 0; i < text.length; ++i) {
            const character = text.charAt(i)
            const digit = character >= "0" && character <= "9"
            const cell = glyph.createObject(root, { text: character, font: root.font, color: root.color,
                                                    lineHeight: ArenaTheme.styleLineHeights[root.textStyle] })
            if (digit)
                cell.width = root.digitCell + root.font.letterSpacing
        }
    }
    onTextChanged: rebuild()
    onFontChanged: rebuild()
    onColorChanged: rebuild()
    Component.onCompleted: rebuild()

    Component {
        id: glyph
        Text {
            horizontalAlignment: Text.AlignHCenter
            lineHeightMode: Text.FixedHeight
            Accessible.ignored: true
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Velmora

// One requirement of the child's participation: a mint tick when met, a grey information icon
// otherwise, the title and the text below it.
RowLayout {
    id: root
    // {title, text, met}
    property var check: ({})
    spacing: 14

    ArenaIcon {
        Layout.alignment: Qt.AlignTop
        name: root.check.met === true ? "check_circle" : "info_outline"
        size: 24
        color: root.check.met === true ? R4Layout.mint : ArenaTheme.kitSecondaryText
    }
    Column {
        Layout.fillWidth: true
        spacing: 2
        Text {
            width: parent.width
            text: root.check.title || ""
            font: ArenaTheme.font(16, 800)
            color: ArenaTheme.headlineColor
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: root.objectName + "Text"
            width: parent.width
            text: root.check.text || ""
            font: ArenaTheme.font(14, 500)
            color: ArenaTheme.muted
            wrapMode: Text.WordWrap
        }
    }
}

import QtQuick
import Velmora

// A section heading.
Item {
    id: root
    property string title
    implicitWidth: label.implicitWidth + 4
    implicitHeight: label.implicitHeight + 30

    Text {
        id: label
        x: 2
        y: 20
        width: root.width - 4
        text: root.title
        font: ArenaTheme.font(19, 800, -0.2)
        color: ArenaTheme.headlineColor
        wrapMode: Text.WordWrap
    }
}

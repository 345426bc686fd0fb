import QtQuick
import Velmora

// A pill with an icon and a short label in one colour.
Rectangle {
    id: root
    property string icon
    property string label
    property color tint: ArenaTheme.primary

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 12
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: ArenaTheme.withAlpha(tint, 0.10)
    border.width: 1
    border.color: ArenaTheme.withAlpha(tint, 0.34)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        ArenaIcon {
            visible: root.icon !== ""
            name: root.icon
            size: 14
            color: root.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.label
            font: ArenaTheme.font(11, 800)
            color: root.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}

import QtQuick
import QtQuick.Templates as T
import Velmora

// A 48 by 48 icon button; a click emits triggered(), disabled when not active.
Item {
    id: root
    property string icon
    property color tint: ArenaTheme.text
    property real size: 42
    property bool active: true
    signal triggered()

    implicitWidth: 48
    implicitHeight: 48
    width: 48
    height: 48

    T.ToolButton {
        id: button
        anchors.fill: parent
        enabled: root.active
        onClicked: root.triggered()
        Accessible.name: root.icon

        contentItem: ArenaIcon {
            name: root.icon
            size: 23
            color: button.enabled ? root.tint : ArenaTheme.muted
        }
        background: Rectangle {
            radius: 24
            color: ArenaTheme.primary
            opacity: button.down ? 0.16 : (button.visualFocus ? 0.22 : (button.hovered ? 0.08 : 0))
        }
    }
}

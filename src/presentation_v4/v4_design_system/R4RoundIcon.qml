import QtQuick
import QtQuick.Templates as T
import Velmora

// A 48 by 48 icon button, with an optional tooltip that also names it for accessibility.
Item {
    id: root
    property string icon
    property string tooltip
    property color tint: ArenaTheme.text
    property real size: 42
    property var action: null

    implicitWidth: 48
    implicitHeight: 48
    width: 48
    height: 48

    T.ToolButton {
        id: button
        anchors.fill: parent
        enabled: root.action !== null && root.action !== undefined
        onClicked: root.action()
        Accessible.name: root.tooltip !== "" ? root.tooltip : root.icon

        ArenaToolTip { visible: root.tooltip !== "" && button.hovered; text: root.tooltip }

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

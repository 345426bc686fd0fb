import QtQuick
import QtQuick.Templates as T
import Velmora

// A round icon button with its tooltip, used by the sign-in cards.
T.AbstractButton {
    id: control
    property string iconName
    property string toolTip
    property color iconColor: ArenaTheme.text

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: toolTip

    contentItem: ArenaIcon { name: control.iconName; size: 22; color: control.iconColor }
    background: Rectangle {
        radius: width / 2
        color: ArenaTheme.text
        opacity: control.down ? 0.14 : (control.visualFocus ? 0.18 : (control.hovered ? 0.08 : 0))
    }
    ArenaToolTip {
        objectName: control.objectName + "ToolTip"
        visible: control.hovered || control.visualFocus
        text: control.toolTip
    }
}

import QtQuick
import QtQuick.Templates as T
import Velmora

// The one icon button: a round target with an icon and an optional tooltip (shown on hover and
// on keyboard focus).
T.AbstractButton {
    id: control
    property string iconName
    property string toolTip
    property color iconColor: ArenaTheme.text
    property real iconSize: 22
    // The tint of the hover, press and focus overlay.
    property color overlayColor: ArenaTheme.text
    // Return and Enter press a focused button, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: toolTip !== "" ? toolTip : iconName

    contentItem: ArenaIcon {
        name: control.iconName
        size: control.iconSize
        color: control.enabled ? control.iconColor : ArenaTheme.muted
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: control.overlayColor
            opacity: control.down ? 0.14 : (control.visualFocus ? 0.18 : (control.hovered ? 0.08 : 0))
        }
        ArenaFocusRing { control: control; controlRadius: width / 2 }
    }
    ArenaToolTip {
        objectName: control.objectName + "ToolTip"
        visible: control.toolTip !== "" && (control.hovered || control.visualFocus)
        text: control.toolTip
    }
}

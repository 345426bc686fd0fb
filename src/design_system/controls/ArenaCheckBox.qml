import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's tick box with its label to the right.
T.CheckBox {
    id: control
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 12
    font: ArenaTheme.bodyLarge

    indicator: Rectangle {
        implicitWidth: 22
        implicitHeight: 22
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 6
        color: control.checked ? ArenaTheme.primary : "transparent"
        border.width: control.checked ? 0 : 1.5
        border.color: control.visualFocus ? ArenaTheme.primary : ArenaTheme.muted
        ArenaIcon {
            anchors.centerIn: parent
            name: "check"
            size: 18
            color: ArenaTheme.onPrimary
            visible: control.checked
        }
        ArenaFocusRing { control: control; controlRadius: 6 }
    }

    contentItem: ArenaLabel {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.enabled ? ArenaTheme.text : ArenaTheme.muted
        verticalAlignment: Text.AlignVCenter
    }
}

import QtQuick
import QtQuick.Templates as T
import Velmora

// A list row: a mint leading icon, the title and an optional subtitle, an optional trailing chevron.
T.ItemDelegate {
    id: control
    property string iconName
    property string subtitle
    property bool chevron: false
    // Return and Enter press a focused button, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    implicitWidth: 300
    implicitHeight: Math.max(50, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 14
    rightPadding: 14
    topPadding: 6
    bottomPadding: 6
    font: ArenaTheme.bodyLarge

    contentItem: Row {
        spacing: 14
        ArenaIcon {
            visible: control.iconName !== ""
            name: control.iconName
            size: 22
            color: ArenaTheme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: control.availableWidth - (control.iconName !== "" ? 36 : 0) - (control.chevron ? 32 : 0)
            ArenaLabel { width: parent.width; text: control.text; font: control.font; color: ArenaTheme.text }
            ArenaLabel {
                width: parent.width
                visible: control.subtitle !== ""
                text: control.subtitle
                font: ArenaTheme.bodySmall
                color: ArenaTheme.bodySmallColor
            }
        }
        ArenaIcon {
            visible: control.chevron
            name: "chevron_right"
            size: 20
            color: ArenaTheme.muted
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: ArenaTheme.radiusSmall
            color: ArenaTheme.primary
            opacity: control.down ? 0.12 : (control.visualFocus ? 0.22 : (control.hovered ? 0.05 : 0))
        }
        ArenaFocusRing { control: control; controlRadius: ArenaTheme.radiusSmall }
    }
}

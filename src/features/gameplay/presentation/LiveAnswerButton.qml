import QtQuick
import QtQuick.Templates as T
import Velmora

// One answer option: the letter in a circle, the text, and a padlock or check mark at the end.
T.AbstractButton {
    id: control
    property string letter
    property string optionText
    property bool selected: false
    property bool locked: false
    property bool compact: false
    property string accessibleName

    readonly property color accent: "#9BF5D0"
    readonly property int animationMs: ArenaWindowMedia.disableAnimations ? 0 : 160

    implicitHeight: Math.max(compact ? 39 : 50, implicitContentHeight + 16)
    leftPadding: 12
    rightPadding: 12
    implicitWidth: 320
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: selected

    background: Rectangle {
        radius: 14
        color: control.selected ? Qt.rgba(0x9B / 255, 0xF5 / 255, 0xD0 / 255, 0.14)
                                : (control.hovered && control.enabled ? Qt.rgba(1, 1, 1, 0.05) : ArenaTheme.surface)
        border.width: control.selected ? 2 : 1
        border.color: control.selected ? control.accent : ArenaTheme.line
        Behavior on color { ColorAnimation { duration: control.animationMs } }
        Behavior on border.color { ColorAnimation { duration: control.animationMs } }
    }
    contentItem: Row {
        spacing: 12
        Rectangle {
            width: control.compact ? 23 : 28
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            color: control.selected ? control.accent : "transparent"
            border.width: 1
            border.color: control.selected ? control.accent : ArenaTheme.line
            Behavior on color { ColorAnimation { duration: control.animationMs } }
            Text {
                anchors.centerIn: parent
                text: control.letter
                font: ArenaTheme.font(control.compact ? 12 : 14, 800)
                color: control.selected ? "#04121F" : ArenaTheme.text
            }
        }
        Text {
            width: parent.width - (control.compact ? 23 : 28) - 20 - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: control.optionText
            wrapMode: Text.WordWrap
            font: ArenaTheme.font(control.compact ? 14 : 16, 600)
            color: control.enabled || control.selected ? ArenaTheme.text : ArenaTheme.muted
        }
        ArenaIcon {
            anchors.verticalCenter: parent.verticalCenter
            size: 20
            name: control.locked ? "lock" : "check_circle"
            visible: control.selected
            color: control.accent
        }
    }
}

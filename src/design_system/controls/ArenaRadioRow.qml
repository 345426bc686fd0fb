import QtQuick
import QtQuick.Templates as T
import Velmora

// A radio row: a list-tile-like row with the mark at the start, the title and an optional subtitle.
T.RadioButton {
    id: control
    property string subtitle

    implicitWidth: Math.max(240, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(50, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    spacing: 14
    font: ArenaTheme.bodyLarge

    indicator: Rectangle {
        implicitWidth: 22
        implicitHeight: 22
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 11
        color: "transparent"
        border.width: 2
        border.color: control.checked ? ArenaTheme.primary : ArenaTheme.muted
        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: ArenaTheme.primary
            visible: control.checked
        }
    }

    contentItem: Column {
        leftPadding: control.indicator.width + control.spacing
        spacing: 2
        ArenaLabel {
            width: control.availableWidth - parent.leftPadding
            text: control.text
            font: control.font
            color: control.enabled ? ArenaTheme.text : ArenaTheme.muted
        }
        ArenaLabel {
            width: control.availableWidth - parent.leftPadding
            visible: control.subtitle !== ""
            text: control.subtitle
            font: ArenaTheme.bodySmall
            color: ArenaTheme.bodySmallColor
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

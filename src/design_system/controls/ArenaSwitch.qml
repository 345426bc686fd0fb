import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's switch row: the label first, the switch at the end.
T.Switch {
    id: control
    implicitWidth: Math.max(implicitContentWidth + leftPadding + rightPadding + 64, 200)
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 12
    font: ArenaTheme.bodyLarge

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.width - width - control.rightPadding
        y: (control.height - height) / 2
        radius: 16
        color: control.checked ? ArenaTheme.primary : ArenaTheme.raisedSurface
        opacity: control.enabled ? 1 : 0.5
        Rectangle {
            width: control.checked ? 24 : 18
            height: width
            radius: width / 2
            y: (parent.height - height) / 2
            x: control.checked ? parent.width - width - 4 : 7
            color: control.checked ? ArenaTheme.onPrimary : ArenaTheme.muted
            Behavior on x { enabled: !ArenaWindowMedia.disableAnimations; NumberAnimation { duration: 140 } }
        }
        ArenaFocusRing { control: control; controlRadius: 16 }
    }

    contentItem: ArenaLabel {
        leftPadding: 0
        rightPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.enabled ? ArenaTheme.text : ArenaTheme.muted
        verticalAlignment: Text.AlignVCenter
    }
}

import QtQuick
import QtQuick.Templates as T
import Velmora

// A filter chip: a pill, violet at 30 % when selected.
T.Button {
    id: control
    checkable: true
    // Return and Enter press a focused button, as Space does.
    Keys.onReturnPressed: { toggle(); clicked() }
    Keys.onEnterPressed: { toggle(); clicked() }
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 34
    leftPadding: 14
    rightPadding: 14
    font: ArenaTheme.font(13, 700)

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.checked ? ArenaTheme.text : ArenaTheme.muted
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        radius: height / 2
        ArenaFocusRing { control: control; controlRadius: height / 2 }
        color: control.checked ? ArenaTheme.withAlpha(ArenaTheme.secondary, 0.30) : "transparent"
        border.width: 1
        border.color: control.checked ? ArenaTheme.withAlpha(ArenaTheme.secondary, 0.6) : ArenaTheme.line
    }
}

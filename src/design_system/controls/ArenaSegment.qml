import QtQuick
import QtQuick.Templates as T
import Velmora

// One segment of a segmented choice; put several in a Row with a ButtonGroup.
T.Button {
    id: control
    checkable: true
    // Return and Enter press a focused button, as Space does.
    Keys.onReturnPressed: { toggle(); clicked() }
    Keys.onEnterPressed: { toggle(); clicked() }
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 11
    bottomPadding: 11
    font: ArenaTheme.font(14, 800)

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.checked ? ArenaTheme.text : ArenaTheme.muted
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        radius: ArenaTheme.radiusSmall
        color: control.checked ? Qt.rgba(0x55 / 255, 0x72 / 255, 1, 0.32) : Qt.rgba(0x10 / 255, 0x16 / 255, 0x24 / 255, 0.72)
        border.width: 1
        border.color: control.checked ? Qt.rgba(0x9B / 255, 0xF5 / 255, 0xD0 / 255, 0.72) : ArenaTheme.line
        ArenaFocusRing { control: control; controlRadius: ArenaTheme.radiusSmall }
    }
}

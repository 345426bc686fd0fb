import QtQuick
import QtQuick.Templates as T
import Velmora

// One segment of a segmented choice; put several in a Row with a ButtonGroup.
T.Button {
    id: control
    checkable: true
    // Return and Enter choose a focused one, as Space does (the chosen one stays chosen).
    Keys.onReturnPressed: { if (!checked) toggle(); clicked() }
    Keys.onEnterPressed: { if (!checked) toggle(); clicked() }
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
        color: control.checked ? ArenaTheme.withAlpha(ArenaTheme.blue, 0.32) : ArenaTheme.withAlpha(ArenaTheme.sheetSurface, 0.72)
        border.width: 1
        border.color: control.checked ? ArenaTheme.withAlpha(ArenaTheme.primary, 0.72) : ArenaTheme.line
        ArenaFocusRing { control: control; controlRadius: ArenaTheme.radiusSmall }
    }
}

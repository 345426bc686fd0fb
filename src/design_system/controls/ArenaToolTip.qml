import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's tooltip.
T.ToolTip {
    id: control
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 6
    padding: 8
    leftPadding: 12
    rightPadding: 12
    delay: 500
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        text: control.text
        font: ArenaTheme.font(12, 600)
        color: ArenaTheme.text
    }
    background: Rectangle {
        color: ArenaTheme.raisedSurface
        radius: 10
        border.width: 1
        border.color: ArenaTheme.line
    }
}

import QtQuick
import QtQuick.Templates as T
import Velmora

// A text button of the rating pages: mint text without a frame.
T.Button {
    id: control
    property color textColor: ArenaTheme.primary
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(36, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 8
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8
    contentItem: Text {
        text: control.text
        font: ArenaTheme.font(14, 800)
        color: control.enabled ? control.textColor : ArenaTheme.muted
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: ArenaTheme.radiusSmall
        color: ArenaTheme.primary
        opacity: control.down ? 0.12 : (control.hovered ? 0.06 : 0)
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}

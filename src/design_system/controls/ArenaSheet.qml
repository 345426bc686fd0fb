import QtQuick
import QtQuick.Templates as T
import Velmora

// A bottom sheet: slides up from the bottom edge, top corners of radius 28, a drag handle.
T.Drawer {
    id: control
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 0
    topPadding: 28
    leftPadding: 24
    rightPadding: 24
    bottomPadding: 24
    enter: Transition {
        NumberAnimation { property: "position"; to: 1; duration: ArenaWindowMedia.disableAnimations ? 0 : 240; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "position"; to: 0; duration: ArenaWindowMedia.disableAnimations ? 0 : 200; easing.type: Easing.InCubic }
    }

    background: Item {
        // The square bottom corners: a rounded rectangle whose lower half is covered.
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -ArenaTheme.radiusDialog
            radius: ArenaTheme.radiusDialog
            color: ArenaTheme.sheetSurface
            border.width: 1
            border.color: ArenaTheme.line
        }
        Rectangle {
            width: 36
            height: 4
            radius: 2
            y: 10
            anchors.horizontalCenter: parent.horizontalCenter
            color: ArenaTheme.muted
        }
        clip: true
    }

    T.Overlay.modal: Rectangle { color: ArenaTheme.scrim }
}

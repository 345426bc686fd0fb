import QtQuick
import QtQuick.Templates as T
import Velmora

// A floating snack bar at the bottom of the window, shown for 4 s by show(text).
T.Popup {
    id: control
    property string text

    function show(message) {
        text = message
        open()
        hideTimer.restart()
    }

    parent: T.Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    width: Math.min(560, parent ? parent.width - 32 : 560)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 16
    leftPadding: 18
    rightPadding: 18
    closePolicy: T.Popup.NoAutoClose
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ArenaWindowMedia.disableAnimations ? 0 : 160 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: ArenaWindowMedia.disableAnimations ? 0 : 160 } }

    AppTimer { id: hideTimer; interval: ArenaTheme.snackBarMs; onTriggered: control.close() }

    contentItem: ArenaLabel {
        text: control.text
        font: ArenaTheme.font(14, 500)
        color: ArenaTheme.text
        lineHeightFactor: 1.4
    }

    background: Rectangle {
        color: ArenaTheme.raisedSurface
        radius: ArenaTheme.radiusSmall
        border.width: 1
        border.color: ArenaTheme.line
    }
}

import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's dialog: sheet surface, radius 28, a line border, a 21-px title and label-coloured
// body text; the buttons go into the footer.
T.Dialog {
    id: control
    property string message

    parent: T.Overlay.overlay
    modal: true
    width: Math.min(460, parent ? parent.width - 48 : 460)
    // Centred when it opens, then it keeps its top: content that appears later (an error line,
    // the second step) makes it grow downwards instead of moving its buttons under the pointer.
    x: parent ? Math.round((parent.width - width) / 2) : 0
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    // Where its top was put when it opened; it moves up only when it would leave the window.
    property real placedTop: 24
    y: parent ? Math.max(24, Math.min(placedTop, parent.height - height - 24)) : 0
    function place() {
        if (parent)
            placedTop = Math.max(24, Math.round((parent.height - height) / 2))
    }
    onAboutToShow: place()
    // Until it has opened, its content is still being laid out: it stays centred.
    onHeightChanged: if (!opened) place()
    Connections {
        target: control.parent
        function onHeightChanged() { control.place() }
    }
    padding: 24
    topPadding: 20
    implicitHeight: implicitHeaderHeight + implicitContentHeight + implicitFooterHeight + topPadding + bottomPadding

    background: Rectangle {
        color: ArenaTheme.sheetSurface
        radius: ArenaTheme.radiusDialog
        border.width: 1
        border.color: ArenaTheme.line
    }

    header: ArenaLabel {
        visible: control.title !== ""
        text: control.title
        font: ArenaTheme.font(21, 800)
        color: ArenaTheme.headlineColor
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
    }

    contentItem: ArenaLabel {
        text: control.message
        color: ArenaTheme.dialogBody
        lineHeightFactor: 1.4
    }

    T.Overlay.modal: Rectangle { color: ArenaTheme.scrim }
}

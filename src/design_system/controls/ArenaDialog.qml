import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's dialog: sheet surface, radius 28, a line border, a 21-px title and label-coloured
// body text; the buttons go into the footer.
T.Dialog {
    id: control
    property string message

    anchors.centerIn: T.Overlay.overlay
    modal: true
    width: Math.min(460, parent ? parent.width - 48 : 460)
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
        color: ArenaTheme.highContrast ? "white" : ArenaTheme.label
        lineHeightFactor: 1.4
    }

    T.Overlay.modal: Rectangle { color: "#99000000" }
}

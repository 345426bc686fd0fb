import QtQuick
import QtQuick.Templates as T
import Velmora

// The ring around a control that has the keyboard focus from Tab: drawn just outside the
// control's shape, in mint (white in high contrast).
Rectangle {
    objectName: "focusRing"
    property T.Control control: null
    property real controlRadius: 14
    readonly property real gap: 3
    anchors.fill: parent
    anchors.margins: -gap
    radius: controlRadius + gap
    color: "transparent"
    border.width: ArenaTheme.focusRingWidth
    border.color: ArenaTheme.focusRing
    // Whether to show it: the control's keyboard focus from Tab unless told otherwise.
    property bool shown: control !== null && control.visualFocus === true
    visible: shown
}

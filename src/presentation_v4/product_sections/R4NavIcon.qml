import QtQuick
import Velmora

// A section's icon: the filled glyph when selected, an outlined one otherwise. The icon font has
// outlined forms of some glyphs only; the others are outlined by cutting a smaller copy of the
// glyph out of it in the backdrop's colour.
Item {
    id: root
    property string name
    property string outlinedName
    property bool filled: false
    property real size: 24
    property color tint: ArenaTheme.text
    readonly property bool cutOut: !filled && outlinedName === ""
    width: size
    height: size
    Accessible.ignored: true

    ArenaIcon {
        anchors.centerIn: parent
        name: root.filled || root.outlinedName === "" ? root.name : root.outlinedName
        size: root.size
        color: root.tint
    }
    ArenaIcon {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.size * 0.04
        visible: root.cutOut
        name: root.name
        size: root.size * 0.62
        color: ArenaTheme.flatBackdrop
    }
}

import QtQuick
import Velmora

// A 48 by 48 square holding the theme's icon button, the icon at size 23, with an optional
// tooltip that also names it for accessibility; a click emits triggered(), disabled when not active.
Item {
    id: root
    property string icon
    property string tooltip
    property color tint: ArenaTheme.text
    property real size: 42
    property bool active: true
    signal triggered()

    implicitWidth: 48
    implicitHeight: 48
    width: 48
    height: 48

    ArenaIconButton {
        anchors.fill: parent
        enabled: root.active
        onClicked: root.triggered()
        iconName: root.icon
        iconSize: 23
        iconColor: root.tint
        overlayColor: ArenaTheme.primary
        toolTip: root.tooltip
    }
}

import QtQuick
import Velmora

// A 1-px divider in the line colour (white 70 % in high contrast).
Rectangle {
    implicitWidth: 100
    implicitHeight: 1
    height: 1
    color: ArenaTheme.divider
}

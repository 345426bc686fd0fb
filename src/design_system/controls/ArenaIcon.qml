import QtQuick
import Velmora

// A Material icon by its ligature name ("cloud_off", "arrow_forward").
Text {
    property string name
    property real size: 24
    text: name
    color: ArenaTheme.text
    font: ArenaTheme.iconFont(size)
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}

import QtQuick
import Velmora

// A detail page's title bar: the kit's title bar with the way back to the page before, and
// optional actions at the end.
ArenaTitleBar {
    showsBack: true
    implicitHeight: 64
    onBack: Navigator.pop()
}

import QtQuick
import QtQuick.Templates as T
import Velmora

// The navigation bar: 64 high on the sheet surface at 98 %, no elevation; the destinations
// (ArenaNavigationItem) share its width.
T.TabBar {
    id: control
    implicitWidth: contentWidth
    implicitHeight: ArenaTheme.navigationBarHeight
    spacing: 0

    contentItem: ListView {
        model: control.contentModel
        currentIndex: control.currentIndex
        orientation: ListView.Horizontal
        interactive: false
        spacing: control.spacing
        boundsBehavior: Flickable.StopAtBounds
    }
    background: Rectangle { color: ArenaTheme.navigationBarBackground }
}

import QtQuick
import QtQuick.Templates as T
import Velmora

// The tab bar: the tabs (ArenaTabButton) in a row over a divider in the line colour.
T.TabBar {
    id: control
    implicitWidth: contentWidth
    implicitHeight: 46
    spacing: 0

    contentItem: ListView {
        model: control.contentModel
        currentIndex: control.currentIndex
        orientation: ListView.Horizontal
        interactive: false
        spacing: control.spacing
        boundsBehavior: Flickable.StopAtBounds
    }
    background: Item {
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: ArenaTheme.divider
        }
    }
}

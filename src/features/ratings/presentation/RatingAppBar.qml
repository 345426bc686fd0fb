import QtQuick
import Velmora

// The title bar of a pushed rating page: back, the title and optional icon actions
// ({"icon", "tooltip", "objectName", "action"}).
Item {
    id: root
    property string title
    property var actions: []
    implicitHeight: 64

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        ArenaIcon {
            objectName: "backButton"
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_back"
            size: 26
            color: ArenaTheme.text
            TapHandler { onTapped: Navigator.pop() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        Text {
            objectName: "appBarTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font: ArenaTheme.font(21, 800)
            color: ArenaTheme.headlineColor
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14
        Repeater {
            model: root.actions
            ArenaIcon {
                id: action
                required property var modelData
                objectName: action.modelData.objectName
                name: action.modelData.icon
                size: 26
                color: ArenaTheme.text
                ArenaToolTip { visible: hover.hovered; text: action.modelData.tooltip }
                TapHandler { onTapped: action.modelData.action() }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
            }
        }
    }
}

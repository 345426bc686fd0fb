import QtQuick
import Velmora

// The title bar of the legal pages: an optional back arrow and the title.
Item {
    id: bar
    property string title
    property bool hasBack: false
    signal backRequested()

    implicitHeight: 60
    height: 60

    R4RoundIcon {
        id: backButton
        objectName: "titleBarBack"
        visible: bar.hasBack
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        icon: "arrow_back"
        onTriggered: bar.backRequested()
    }
    Text {
        objectName: "titleBarTitle"
        anchors.left: backButton.visible ? backButton.right : parent.left
        anchors.leftMargin: backButton.visible ? 4 : 20
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        font: ArenaTheme.font(19, 800, -0.2)
        color: ArenaTheme.headlineColor
        elide: Text.ElideRight
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Velmora

// Root of the application: the page stack that every screen moves on.
Item {
    id: root
    anchors.fill: parent

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: Rectangle {
            color: "#080C15"
            Text {
                anchors.centerIn: parent
                text: "Вельмора"
                color: "#F7F5FF"
                font.pixelSize: 32
            }
        }
        Component.onCompleted: Navigator.stack = stack
    }
}

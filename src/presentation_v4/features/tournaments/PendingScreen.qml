import QtQuick
import Velmora

// Stands where a screen opened from the tournament pages goes until it is built (the spectator
// view, the tournament identity page, the profile editor, a result's detail and the
// subscription page): the title and the way back.
R4DetailScaffold {
    id: root
    objectName: "pendingScreen"
    property string title
    // What the screen will be opened with, kept for when it is built.
    property var arguments: ({})

    appBar: Component {
        Item {
            implicitHeight: 56
            R4RoundIcon {
                id: back
                objectName: "pendingBack"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                action: function() { Navigator.pop() }
            }
            Text {
                anchors.left: back.right
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                font: ArenaTheme.font(19, 800, -0.2)
                color: ArenaTheme.headlineColor
            }
        }
    }

    R4State {
        anchors.fill: parent
        icon: "construction"
        title: root.title
        message: "Этот раздел скоро появится."
    }
}
